// The table of every picture: which picture of the lists it is, its size and how it is drawn.
#include "skin.h"

namespace skin {

namespace {

// Header heights in the two orientations, and where each button sits on
// the screen, so that a button's corners show exactly the header (or the
// near-black band) that lies behind it.
constexpr int kHeaderH = 53;
constexpr int kHeaderHorH = 47;
const Rgba kBand = rgb(4, 0, 0);

// Turns a picture's own pixel into a header pixel, so hatch and grain run on unbroken behind the
// corners. For a button at (2, 6), pixel (0, 0) asks for (2, 6), where 8 % 3 = 2 gives the dark
// hatch; without the shift it would get the lit top edge. header_h must be the height the header
// itself is drawn with, since the glow and bottom lines depend on it.
Backdrop on_header(int left, int top, int header_h) {
    return [=](int x, int y) { return header_colour(x + left, y + top, header_h); };
}

// One flat colour, so no position is needed.
Backdrop on_band() {
    return [](int, int) { return kBand; };
}

// The size is not passed to draw_glyph: changing 50 here alters the table's entry, not the
// drawing.
Asset icon(Picture p, Glyph g, bool pressed) {
    return {p, 50, 50, [=] { return draw_glyph(g, pressed); }};
}

// The same w and h go into the entry and the drawing call, so the two can't disagree. The lambda
// copies its arguments, as it runs after this function has returned.
Asset row(Picture p, int w, int h, RowLook look, RowState state) {
    return {p, w, h, [=] { return draw_row(w, h, look, state); }};
}

Asset shadow(Picture p, int w, int h) {
    return {p, w, h, [=] { return draw_shadow(w, h); }};
}

// For drawings with their own arguments. The size in the entry and the size inside draw are given
// separately, and the caller has to keep them equal.
Asset bitmap(Picture p, int w, int h, std::function<Canvas()> draw) {
    return {p, w, h, std::move(draw)};
}

// At 41 high, a button at top 6 ends after row 46 of the 53-row header, and one at top 3 after row
// 43 of 47, so neither reaches the dark lines at the header's bottom.
Asset button(Picture p, int w, bool open, Backdrop backdrop) {
    return bitmap(p, w, 41, [=] { return draw_button(w, 41, open, backdrop); });
}

Asset solid(Picture p, int w, int h, Rgba colour) {
    return bitmap(p, w, h, [=] { return draw_solid(w, h, colour); });
}

} // namespace

// Builds the table without drawing anything; each picture is made when its entry's function is
// called.
std::vector<Asset> all_assets() {
    using G = Glyph;
    using L = RowLook;
    using S = RowState;
    using P = Picture;
    // Passed to solid() by value, so the entries keep their colour after these locals are gone.
    const Rgba thumb = rgb(74, 76, 74);
    const Rgba black = rgb(0, 0, 0);
    // A button's open and closed pictures must share one position, or the corners would change
    // when it opens. In landscape the category button, entry frame and unit button lie side by
    // side on the 400-wide header: 8 to 78, 92 to 278 and 283 to 396. In portrait the unit button
    // and entry frame lie on the band instead.
    return {
        // The device's \Windows folder.
        icon(P::unit_length, G::Length, false),
        icon(P::unit_weight, G::Weight, false),
        icon(P::unit_area, G::Area, false),
        icon(P::unit_volume, G::Volume, false),
        icon(P::unit_temperature, G::Temperature, false),
        icon(P::unit_length_press, G::Length, true),
        icon(P::unit_weight_press, G::Weight, true),
        icon(P::unit_area_press, G::Area, true),
        icon(P::unit_volume_press, G::Volume, true),
        icon(P::unit_temperature_press, G::Temperature, true),
        row(P::dropdown_list, 235, 42, L::Dark, S::Normal),
        row(P::dropdown_list_focus, 235, 42, L::Dark, S::Focus),
        row(P::dropdown_list_press, 235, 42, L::Dark, S::Press),
        shadow(P::dropdown_shadow, 232, 8),
        row(P::dropdown_list2, 155, 42, L::Light, S::Normal),
        row(P::dropdown_list2_focus, 155, 42, L::Light, S::Focus),
        row(P::dropdown_list2_press, 155, 42, L::Light, S::Press),
        shadow(P::dropdown_shadow2, 155, 8),
        row(P::dropdown_list_hor, 184, 35, L::Mid, S::Normal),
        row(P::dropdown_list_hor_focus, 184, 35, L::Mid, S::Focus),
        row(P::dropdown_list_hor_press, 184, 35, L::Mid, S::Press),
        shadow(P::dropdown_shadow_hor, 180, 8),

        // The program's bitmap resources and icon.
        bitmap(P::IDB_HEADER, 240, kHeaderH, [] { return draw_header(240, kHeaderH); }),
        bitmap(P::IDB_HEADER_HOR, 400, kHeaderHorH, [] { return draw_header(400, kHeaderHorH); }),
        button(P::IDB_CATEGORY_BUTTON, 235, false, on_header(2, 6, kHeaderH)),
        button(P::IDB_CATEGORY_BUTTON_HOR, 70, false, on_header(8, 3, kHeaderHorH)),
        button(P::IDB_CATEGORY_BUTTON_OPEN, 235, true, on_header(2, 6, kHeaderH)),
        button(P::IDB_CATEGORY_BUTTON_OPEN_HOR, 70, true, on_header(8, 3, kHeaderHorH)),
        button(P::IDB_UNIT_BUTTON, 95, false, on_band()),
        button(P::IDB_UNIT_BUTTON_HOR, 113, false, on_header(283, 3, kHeaderHorH)),
        button(P::IDB_UNIT_BUTTON_OPEN, 95, true, on_band()),
        button(P::IDB_UNIT_BUTTON_OPEN_HOR, 113, true, on_header(283, 3, kHeaderHorH)),
        solid(P::IDB_RESULT_TRACK, 7, 248, black),
        solid(P::IDB_RESULT_TRACK_HOR, 7, 141, black),
        solid(P::IDB_RESULT_THUMB, 4, 1, thumb),
        solid(P::IDB_LIST_TRACK, 7, 209, black),
        solid(P::IDB_LIST_TRACK_HOR, 7, 139, black),
        solid(P::IDB_LIST_THUMB, 4, 1, thumb),
        bitmap(P::IDB_ENTRY_FRAME, 135, 34, [] { return draw_entry_frame(135, 34, on_band()); }),
        bitmap(P::IDB_ENTRY_FRAME_HOR, 186, 34,
               [] { return draw_entry_frame(186, 34, on_header(92, 5, kHeaderHorH)); }),
        bitmap(P::IDI_APP_43, 43, 43, [] { return draw_app_icon(43); }),
        bitmap(P::IDI_APP_21, 21, 21, [] { return draw_app_icon(21); }),
    };
}

} // namespace skin
