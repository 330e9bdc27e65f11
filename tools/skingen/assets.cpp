// The table of every picture: file name, size and how it is drawn.
#include "skin.h"

namespace skin {

namespace {

// Header heights in the two orientations, and where each button sits on
// the screen, so that a button's corners show exactly the header (or the
// near-black band) that lies behind it.
constexpr int kHeaderH = 53;
constexpr int kHeaderHorH = 47;
const Rgba kBand = rgb(4, 0, 0);

Backdrop on_header(int left, int top, int header_h) {
    return [=](int x, int y) { return header_colour(x + left, y + top, header_h); };
}

Backdrop on_band() {
    return [](int, int) { return kBand; };
}

Asset icon(const char *name, Glyph g, bool pressed) {
    return {Folder::Device, name, 50, 50, true, [=] { return draw_glyph(g, pressed); }};
}

Asset row(const char *name, int w, int h, RowLook look, RowState state) {
    return {Folder::Device, name, w, h, true, [=] { return draw_row(w, h, look, state); }};
}

Asset shadow(const char *name, int w, int h) {
    return {Folder::Device, name, w, h, true, [=] { return draw_shadow(w, h); }};
}

Asset bitmap(const char *name, int w, int h, std::function<Canvas()> draw) {
    return {Folder::App, name, w, h, false, std::move(draw)};
}

Asset button(const char *name, int w, bool open, Backdrop backdrop) {
    return bitmap(name, w, 41, [=] { return draw_button(w, 41, open, backdrop); });
}

Asset solid(const char *name, int w, int h, Rgba colour) {
    return bitmap(name, w, h, [=] { return draw_solid(w, h, colour); });
}

} // namespace

std::vector<Asset> all_assets() {
    using G = Glyph;
    using L = RowLook;
    using S = RowState;
    const Rgba thumb = rgb(74, 76, 74);
    const Rgba black = rgb(0, 0, 0);
    return {
        // The device's \Windows folder.
        icon("unit_length.png", G::Length, false),
        icon("unit_weight.png", G::Weight, false),
        icon("unit_area.png", G::Area, false),
        icon("unit_volume.png", G::Volume, false),
        icon("unit_temperature.png", G::Temperature, false),
        icon("unit_length_press.png", G::Length, true),
        icon("unit_weight_press.png", G::Weight, true),
        icon("unit_area_press.png", G::Area, true),
        icon("unit_volume_press.png", G::Volume, true),
        icon("unit_temperature_press.png", G::Temperature, true),
        row("dropdown_list.png", 235, 42, L::Dark, S::Normal),
        row("dropdown_list_focus.png", 235, 42, L::Dark, S::Focus),
        row("dropdown_list_press.png", 235, 42, L::Dark, S::Press),
        shadow("dropdown_shadow.png", 232, 8),
        row("dropdown_list2.png", 155, 42, L::Light, S::Normal),
        row("dropdown_list2_focus.png", 155, 42, L::Light, S::Focus),
        row("dropdown_list2_press.png", 155, 42, L::Light, S::Press),
        shadow("dropdown_shadow2.png", 155, 8),
        row("dropdown_list_hor.png", 184, 35, L::Mid, S::Normal),
        row("dropdown_list_hor_focus.png", 184, 35, L::Mid, S::Focus),
        row("dropdown_list_hor_press.png", 184, 35, L::Mid, S::Press),
        shadow("dropdown_shadow_hor.png", 180, 8),

        // The program's bitmap resources and icon.
        bitmap("bitmap_200.png", 240, kHeaderH, [] { return draw_header(240, kHeaderH); }),
        bitmap("bitmap_210.png", 400, kHeaderHorH, [] { return draw_header(400, kHeaderHorH); }),
        button("bitmap_201.png", 235, false, on_header(2, 6, kHeaderH)),
        button("bitmap_211.png", 70, false, on_header(8, 3, kHeaderHorH)),
        button("bitmap_204.png", 235, true, on_header(2, 6, kHeaderH)),
        button("bitmap_214.png", 70, true, on_header(8, 3, kHeaderHorH)),
        button("bitmap_202.png", 95, false, on_band()),
        button("bitmap_212.png", 113, false, on_header(283, 3, kHeaderHorH)),
        button("bitmap_205.png", 95, true, on_band()),
        button("bitmap_215.png", 113, true, on_header(283, 3, kHeaderHorH)),
        solid("bitmap_206.png", 7, 248, black),
        solid("bitmap_216.png", 7, 141, black),
        solid("bitmap_207.png", 4, 1, thumb),
        solid("bitmap_208.png", 7, 209, black),
        solid("bitmap_218.png", 7, 139, black),
        solid("bitmap_209.png", 4, 1, thumb),
        bitmap("bitmap_203.png", 135, 34, [] { return draw_entry_frame(135, 34, on_band()); }),
        bitmap("bitmap_213.png", 186, 34,
               [] { return draw_entry_frame(186, 34, on_header(92, 5, kHeaderHorH)); }),
        bitmap("icon_101_43.png", 43, 43, [] { return draw_app_icon(43); }),
        bitmap("icon_101_21.png", 21, 21, [] { return draw_app_icon(21); }),
    };
}

} // namespace skin
