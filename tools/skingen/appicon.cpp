// The application icon: a rounded dark-blue tile with a white double arrow
// over a ruler. The small size is laid out on its own pixel grid rather than
// scaled down from the large one, so its strokes stay whole pixels wide.
#include <cmath>
#include <vector>

#include "skin.h"

namespace skin {

namespace {

// Geometry of the motif for one icon size, in pixels.
struct Layout {
    float radius;                      // tile corner radius
    float arrow_y, arrow_x0, arrow_x1; // arrow centre line and tips
    float shaft, head_len, head_half;  // shaft thickness, arrowhead size
    float ruler_x0, ruler_y0, ruler_x1, ruler_y1;
    float tick_w, tick_step, tick_long, tick_short;
};

Layout layout(int size) {
    if (size < 32) return {4, 7, 3, 18, 2, 4, 3.5f, 4, 11, 17, 17, 1, 3, 3, 2};
    Layout l{9, 15.5f, 7, 36, 3, 7, 6, 8, 23, 35, 34, 2, 5, 6, 3.5f};
    // Larger icons (a web page's, an installer's) are the 43-pixel motif scaled up.
    if (size > 43) {
        float k = size / 43.0f;
        for (float *f : {&l.radius, &l.arrow_y, &l.arrow_x0, &l.arrow_x1, &l.shaft, &l.head_len,
                         &l.head_half, &l.ruler_x0, &l.ruler_y0, &l.ruler_x1, &l.ruler_y1,
                         &l.tick_w, &l.tick_step, &l.tick_long, &l.tick_short})
            *f *= k;
    }
    return l;
}

} // namespace

Canvas draw_app_icon(int size) {
    const Layout L = layout(size);
    const float s = static_cast<float>(size);
    Canvas c(size, size, rgb(0, 0, 0));

    Shape tile = [=](float x, float y) { return sd_box(x, y, 0, 0, s, s, L.radius); };
    c.fill(tile, vgradient(0, s, rgb(124, 174, 244), rgb(24, 60, 140)));
    c.fill(grow(tile, -1.0f), vgradient(1, s - 1, rgb(46, 110, 208), rgb(12, 40, 112)));
    // Gloss over the upper half of the tile.
    c.fill(intersect(grow(tile, -1.0f), [=](float, float y) { return y - s * 0.45f; }),
           rgb(255, 255, 255, 0.10f));

    const Rgba white = rgb(255, 255, 255);
    // Double arrow: a shaft between two arrowheads.
    std::vector<Point> left{{L.arrow_x0, L.arrow_y},
                            {L.arrow_x0 + L.head_len, L.arrow_y - L.head_half},
                            {L.arrow_x0 + L.head_len, L.arrow_y + L.head_half}};
    std::vector<Point> right{{L.arrow_x1, L.arrow_y},
                             {L.arrow_x1 - L.head_len, L.arrow_y - L.head_half},
                             {L.arrow_x1 - L.head_len, L.arrow_y + L.head_half}};
    Shape arrow = [=](float x, float y) {
        float shaft = sd_box(x, y, L.arrow_x0 + L.head_len - 1, L.arrow_y - L.shaft / 2,
                             L.arrow_x1 - L.head_len + 1, L.arrow_y + L.shaft / 2);
        return std::fmin(shaft, std::fmin(sd_polygon(x, y, left), sd_polygon(x, y, right)));
    };
    // Ruler with notches along its top edge.
    Shape ruler = [=](float x, float y) {
        float d = sd_box(x, y, L.ruler_x0, L.ruler_y0, L.ruler_x1, L.ruler_y1, 1);
        for (int k = 0;; ++k) {
            float tx = L.ruler_x0 + L.tick_step * (k + 0.5f) - L.tick_w / 2;
            if (tx + L.tick_w > L.ruler_x1 - 1) break;
            float depth = k % 2 == 0 ? L.tick_long : L.tick_short;
            d = std::fmax(d, -sd_box(x, y, tx, L.ruler_y0 - 1, tx + L.tick_w, L.ruler_y0 + depth));
        }
        return d;
    };
    // A slight shadow under the motif lifts it off the tile.
    Shape motif = unite(arrow, ruler);
    c.fill([=](float x, float y) { return motif(x, y - 1); }, rgb(0, 12, 48, 0.5f));
    c.fill(motif, white);
    return c;
}

} // namespace skin
