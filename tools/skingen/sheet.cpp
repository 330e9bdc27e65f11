// A preview sheet for judging the pictures by eye: every picture at twice
// its size on a checkerboard (so transparency shows), then mock-ups of the
// screen in both orientations with the dropdowns open, built from the same
// pictures at the positions the program draws them, shown at 1x and 2x.
#include <algorithm>
#include <map>

#include "sheet.h"

namespace skin {

namespace {

using Pictures = std::map<std::string, Canvas>;

// The lookup uses at(), which throws std::out_of_range for an unknown name, so a picture renamed
// in the asset table stops the sheet instead of leaving a gap in a mock-up.
const Canvas &pic(const Pictures &p, const std::string &name) {
    return p.at(name);
}

// Icons are drawn into 25 x 25 rectangles: halve them with a box filter.
Canvas icon25(const Pictures &p, const std::string &name) {
    return pic(p, name).downsample(2);
}

// Draws from x0 up to but not including x1, so a full-width line in portrait is 0 to 240. With x1
// at or below x0 nothing is drawn.
void hline(Canvas &c, int x0, int x1, int y, const Rgba &col) {
    for (int x = x0; x < x1; ++x)
        c.set(x, y, col);
}

// Both far edges are exclusive, as in hline: rows 53 to 99 fill 53 through 98.
void fill_rect(Canvas &c, int x0, int y0, int x1, int y1, const Rgba &col) {
    for (int y = y0; y < y1; ++y)
        hline(c, x0, x1, y, col);
}

// The closed main screen parts shared by every mock-up.
void base_screen(Canvas &c, const Pictures &p, bool portrait, bool cat_open, bool unit_open) {
    // The order of the draws matters from here on: later pictures cover earlier ones, so
    // background comes first, then the buttons, then the icon on its button.
    const Rgba sep = rgb(30, 30, 30);
    if (portrait) {
        // Nine separators 31 pixels apart, from row 99 to row 347.
        for (int i = 0; i < 9; ++i)
            hline(c, 0, 240, 99 + 31 * i, sep);
        c.draw(pic(p, "bitmap_200.png"), 0, 0);
        c.draw(pic(p, cat_open ? "bitmap_204.png" : "bitmap_201.png"), 2, 6);
        // The band ends just above the first separator at row 99, and must be filled before the
        // two pictures that sit in it at rows 58 and 56.
        fill_rect(c, 0, 53, 240, 99, rgb(4, 0, 0));
        c.draw(pic(p, "bitmap_203.png"), 4, 58);
        c.draw(pic(p, unit_open ? "bitmap_205.png" : "bitmap_202.png"), 143, 56);
        c.draw(icon25(p, cat_open ? "unit_length_press.png" : "unit_length.png"), 14, 12);
    } else {
        // Seven separators 28 pixels apart, from row 46 to row 214.
        for (int i = 0; i < 7; ++i)
            hline(c, 0, 400, 46 + 28 * i, sep);
        c.draw(pic(p, "bitmap_210.png"), 0, 0);
        c.draw(pic(p, cat_open ? "bitmap_214.png" : "bitmap_211.png"), 8, 3);
        c.draw(pic(p, "bitmap_213.png"), 92, 5);
        c.draw(pic(p, unit_open ? "bitmap_215.png" : "bitmap_212.png"), 283, 3);
        c.draw(icon25(p, cat_open ? "unit_length_press.png" : "unit_length.png"), 22, 10);
    }
}

// The order is the row order of the category list. The landscape mock-up has four rows, so the
// fifth icon shows only in portrait.
const char *kIcons[] = {"unit_length", "unit_weight", "unit_area", "unit_volume",
                        "unit_temperature"};

// The index is not checked: i must be 0 to 4.
std::string icon_name(int i, bool pressed) {
    return std::string(kIcons[i]) + (pressed ? "_press.png" : ".png");
}

Canvas mock_category(const Pictures &p, bool portrait) {
    Canvas c(portrait ? 240 : 400, portrait ? 400 : 240, rgb(0, 0, 0));
    base_screen(c, p, portrait, true, false);
    const Rgba line = rgb(107, 105, 107);
    // The pitch is the distance from one row's top to the next. In portrait the rows start at 44,
    // 86, 128, 170 and 212, and the shadow follows at 44 + 42 * 5 = 254.
    const int rows = portrait ? 5 : 4, pitch = portrait ? 42 : 35;
    const int left = portrait ? 3 : 8, top = portrait ? 44 : 40;
    const std::string row = portrait ? "dropdown_list.png" : "dropdown_list_hor.png";
    const std::string press = portrait ? "dropdown_list_press.png" : "dropdown_list_hor_press.png";
    hline(c, portrait ? 5 : 10, portrait ? 234 : 188, top - 1, line);
    for (int r = 0; r < rows; ++r) {
        // The third row stands for a touched one, with both the pressed background and the pressed
        // icon.
        bool pressed = r == 2;
        c.draw(pic(p, pressed ? press : row), left, top + pitch * r);
        c.draw(icon25(p, icon_name(r, pressed)), portrait ? 19 : 22,
               top + pitch * r + (portrait ? 8 : 5));
    }
    c.draw(pic(p, portrait ? "dropdown_shadow.png" : "dropdown_shadow_hor.png"), left,
           top + pitch * rows);
    return c;
}

Canvas mock_unit(const Pictures &p, bool portrait) {
    Canvas c(portrait ? 240 : 400, portrait ? 400 : 240, rgb(0, 0, 0));
    base_screen(c, p, portrait, false, true);
    const int rows = portrait ? 5 : 4, pitch = portrait ? 42 : 35;
    // This list opens on the right, under its own button. In landscape it has the same top, pitch
    // and row pictures as the category list; only its left edge differs.
    const int left = portrait ? 84 : 212, top = portrait ? 94 : 40;
    const std::string row = portrait ? "dropdown_list2.png" : "dropdown_list_hor.png";
    const std::string press = portrait ? "dropdown_list2_press.png" : "dropdown_list_hor_press.png";
    hline(c, portrait ? 86 : 214, portrait ? 235 : 392, top - 1, rgb(107, 105, 107));
    for (int r = 0; r < rows; ++r)
        c.draw(pic(p, r == 1 ? press : row), left, top + pitch * r);
    c.draw(pic(p, portrait ? "dropdown_shadow2.png" : "dropdown_shadow_hor.png"), left,
           top + pitch * rows);
    c.draw(pic(p, portrait ? "bitmap_208.png" : "bitmap_218.png"), portrait ? 227 : 384, top);
    // A strip 4 pixels wide and 100 high, inset two pixels from the left of the picture just
    // drawn. Both overlap the rows, so they come after them.
    fill_rect(c, portrait ? 229 : 386, top, portrait ? 233 : 390, top + 100, rgb(74, 76, 74));
    return c;
}

Canvas checkerboard(int w, int h) {
    Canvas c(w, h);
    c.fill_all([](float x, float y) {
        // Squares of 8 pixels: at (12, 3) the sum is 1 + 0, odd, which gives the darker grey; at
        // (20, 5) it is 2 + 0, the lighter one.
        bool odd = (static_cast<int>(x) / 8 + static_cast<int>(y) / 8) % 2;
        return odd ? rgb(96, 96, 104) : rgb(120, 120, 128);
    });
    return c;
}

} // namespace

Canvas draw_sheet(const std::vector<Asset> &assets) {
    // Each picture is drawn once and reused by the mock-ups and the overview. The key is the name
    // without its folder, so of two assets with the same name the later one stays.
    Pictures p;
    for (const Asset &a : assets)
        p[a.name()] = a.draw();

    // Mock-ups: the four open-dropdown screens and the closed portrait one.
    std::vector<Canvas> mocks;
    Canvas closed(240, 400, rgb(0, 0, 0));
    base_screen(closed, p, true, false, false);
    // The order is relied on below: indexes 0 to 2 are the portrait screens, 3 and 4 the landscape
    // ones.
    mocks.push_back(closed);
    mocks.push_back(mock_category(p, true));
    mocks.push_back(mock_unit(p, true));
    mocks.push_back(mock_category(p, false));
    mocks.push_back(mock_unit(p, false));

    // The portrait mock-ups need most of this width: three at 2x and three at 1x with their gaps
    // end at 2232.
    const int width = 2250, gap = 12;
    // First pass lays out the pictures at 2x in rows, wrapping at the width.
    int x = gap, y = gap, row_h = 0;
    // One position per asset, in the same order. The positions are needed first because the
    // sheet's height depends on how many rows they take.
    std::vector<std::pair<int, int>> spots;
    for (const Asset &a : assets) {
        int w = a.width * 2, h = std::max(a.height * 2, 2);
        // A picture 240 wide takes 480 here, so it wraps once x is beyond 1758.
        if (x + w + gap > width) {
            x = gap;
            y += row_h + gap;
            row_h = 0;
        }
        spots.emplace_back(x, y);
        x += w + gap;
        row_h = std::max(row_h, h);
    }
    // The loop adds a row's height to y only when it wraps, so the last row is added here.
    int mocks_top = y + row_h + 3 * gap;
    int height = mocks_top + 800 + 480 + 3 * gap;

    Canvas sheet(width, height, rgb(60, 60, 66));
    for (size_t i = 0; i < assets.size(); ++i) {
        const Canvas &c = p[assets[i].name()];
        Canvas back = checkerboard(c.width() * 2, c.height() * 2);
        // The checkerboard goes down first so that it shows through the transparent parts of the
        // picture.
        sheet.draw(back, spots[i].first, spots[i].second);
        sheet.draw(c, spots[i].first, spots[i].second, 2);
    }
    // Portrait mock-ups at 2x, then the landscape ones at 2x, then all at 1x.
    x = gap;
    for (int i = 0; i < 3; ++i) {
        sheet.draw(mocks[i], x, mocks_top, 2);
        x += 480 + gap;
    }
    // x carries on from the loop above, placing the 1x copies to the right of the 2x ones.
    for (int i = 0; i < 3; ++i) {
        sheet.draw(mocks[i], x, mocks_top);
        x += 240 + gap;
    }
    x = gap;
    int ly = mocks_top + 800 + gap;
    for (int i = 3; i < 5; ++i) {
        sheet.draw(mocks[i], x, ly, 2);
        x += 800 + gap;
    }
    for (int i = 3; i < 5; ++i)
        sheet.draw(mocks[i], x, ly + (i - 3) * 250);
    return sheet;
}

} // namespace skin
