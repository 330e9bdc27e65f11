// Row backgrounds of the two dropdown lists and the shadow under them.
//
// Each row is a vertical gradient with a one-pixel highlight along its top
// and a darker separator along its bottom, so stacked rows read as separate
// bars. The category list (white names) uses dark rows, the unit list
// (black names) light rows; the landscape rows serve both lists and are a
// mid grey chosen to keep black names clearly readable while white names
// stay legible. The pressed rows are blue in every look, with white names.
#include <cmath>

#include "skin.h"

namespace skin {

namespace {

struct RowColours {
    Rgba top, bottom; // gradient from the second row to the last but one
    Rgba highlight;   // the top pixel row
    Rgba separator;   // the bottom pixel row
};

RowColours colours(RowLook look, RowState state) {
    if (state == RowState::Press)
        return {rgb(66, 138, 228), rgb(24, 80, 176), rgb(128, 184, 246), rgb(12, 44, 110)};
    switch (look) {
    case RowLook::Dark:
        return {rgb(60, 60, 65), rgb(34, 34, 38), rgb(88, 88, 95), rgb(12, 12, 14)};
    case RowLook::Light:
        return {rgb(252, 252, 252), rgb(222, 223, 227), rgb(255, 255, 255), rgb(168, 169, 176)};
    case RowLook::Mid:
        // Grey 168 at the top to 120 at the bottom, about 144 where the
        // names sit: black text has a contrast of about 6.5:1 there and
        // never below 4.5:1, white text about 3.2:1, enough for the large
        // 25-pixel category names.
        return {rgb(168, 168, 172), rgb(120, 120, 124), rgb(200, 200, 204), rgb(66, 66, 70)};
    }
    return {};
}

} // namespace

Canvas draw_row(int width, int height, RowLook look, RowState state) {
    const RowColours rc = colours(look, state);
    Canvas c(width, height);
    const Paint body = vgradient(1.0f, height - 1.0f, rc.top, rc.bottom);
    c.fill_all([&](float x, float y) {
        if (y < 1.0f) return rc.highlight;
        if (y > height - 1.0f) return rc.separator;
        return body(x, y);
    });
    if (state == RowState::Focus) {
        // The focused row keeps its look and gains a two-pixel blue inner
        // frame, the usual keyboard-focus cue.
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        Shape frame = [=](float x, float y) {
            float outer = sd_box(x, y, 1, 1, w - 1, h - 1, 3);
            float inner = sd_box(x, y, 3, 3, w - 3, h - 3, 1);
            return std::fmax(outer, -inner);
        };
        c.fill(frame, rgb(70, 150, 240));
    }
    return c;
}

Canvas draw_shadow(int width, int height) {
    // Black fading from 60% on the top row to nothing on the bottom row,
    // eased so the shadow is dense under the list and dissolves softly.
    Canvas c(width, height);
    c.fill_all([&](float, float y) {
        float t = height > 1 ? (y - 0.5f) / (height - 1) : 0.0f;
        float a = 0.6f * (1.0f - t) * (1.0f - t);
        return rgb(0, 0, 0, a);
    });
    return c;
}

} // namespace skin
