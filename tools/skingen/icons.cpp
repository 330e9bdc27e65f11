// The five category glyphs: a ruler, a weight, a gridded square, a cube and
// a thermometer. They are drawn on a 50 x 50 grid and shown at 25 x 25, so
// every straight edge sits on an even coordinate and stays sharp when the
// picture is halved. A soft dark halo around each glyph keeps it readable on
// the mid-grey landscape rows as well as on the dark ones.
#include <cmath>
#include <vector>

#include "skin.h"

namespace skin {

namespace {

constexpr int kSize = 50;

// One part of a glyph: its shape, a brightness and an opacity.
struct Layer {
    Shape shape;
    float shade = 1.0f;
    float alpha = 1.0f;
};

Shape box(float x0, float y0, float x1, float y1, float r = 0.0f) {
    return [=](float x, float y) { return sd_box(x, y, x0, y0, x1, y1, r); };
}

Shape circle(float cx, float cy, float r) {
    return [=](float x, float y) { return sd_circle(x, y, cx, cy, r); };
}

Shape segment(float ax, float ay, float bx, float by, float th) {
    return [=](float x, float y) { return sd_segment(x, y, ax, ay, bx, by, th); };
}

Shape polygon(std::vector<Point> pts) {
    return [pts = std::move(pts)](float x, float y) { return sd_polygon(x, y, pts); };
}

// A ruler lying flat, with long and short notches cut into its top edge,
// under a double arrow spanning its length.
std::vector<Layer> ruler() {
    Shape body = box(2, 24, 48, 44, 3);
    for (int k = 0; k < 7; ++k) {
        float x0 = 6.0f + 6.0f * k;
        float depth = (k % 2 == 0) ? 10.0f : 6.0f;
        body = subtract(body, box(x0, 20, x0 + 2, 24 + depth));
    }
    Shape arrow = unite(box(10, 10, 40, 14), unite(polygon({{2, 12}, {12, 4}, {12, 20}}),
                                                   polygon({{48, 12}, {38, 4}, {38, 20}})));
    return {{unite(body, arrow)}};
}

// A kettle weight: a rounded trapezoid with a ring handle on top.
std::vector<Layer> weight() {
    Shape handle = subtract(circle(25, 14, 11), circle(25, 14, 5.5f));
    Shape body = grow(polygon({{15, 23}, {35, 23}, {43, 43}, {7, 43}}), 3);
    return {{unite(handle, body)}};
}

// A square plot divided into a 3 x 3 grid, its cells lightly filled.
std::vector<Layer> area() {
    Shape frame = subtract(box(4, 4, 46, 46, 2), box(8, 8, 42, 42));
    Shape grid = unite(unite(box(18, 8, 20, 42), box(30, 8, 32, 42)),
                       unite(box(8, 18, 42, 20), box(8, 30, 42, 32)));
    return {{box(8, 8, 42, 42), 1.0f, 0.35f}, {unite(frame, grid)}};
}

// A cube seen from above a corner: three faces of three brightnesses with
// thin gaps along the edges between them.
std::vector<Layer> cube() {
    const float c = 25, r = 21;
    const float dx = r * std::sqrt(3.0f) * 0.5f;
    const Point top{c, c - r}, ur{c + dx, c - r / 2}, lr{c + dx, c + r / 2}, bottom{c, c + r},
        ll{c - dx, c + r / 2}, ul{c - dx, c - r / 2}, mid{c, c};
    const float gap = -0.9f;
    return {{grow(polygon({top, ur, mid, ul}), gap), 1.0f},
            {grow(polygon({ul, mid, bottom, ll}), gap), 0.78f},
            {grow(polygon({mid, ur, lr, bottom}), gap), 0.58f}};
}

// A thermometer: an outlined tube and bulb, the mercury filling the bulb and
// the lower half of the tube, and a scale of three ticks beside it.
std::vector<Layer> thermometer() {
    Shape outer = unite(segment(20, 9, 20, 32, 14), circle(20, 37, 10));
    Shape tube = subtract(outer, grow(outer, -3.5f));
    Shape mercury = intersect(grow(outer, -6.0f), box(0, 21, 50, 50));
    Shape ticks = unite(unite(box(33, 8, 43, 12), box(33, 16, 39, 20)), box(33, 24, 43, 28));
    return {{unite(unite(tube, mercury), ticks)}};
}

std::vector<Layer> layers(Glyph glyph) {
    switch (glyph) {
    case Glyph::Length:
        return ruler();
    case Glyph::Weight:
        return weight();
    case Glyph::Area:
        return area();
    case Glyph::Volume:
        return cube();
    case Glyph::Temperature:
        return thermometer();
    }
    return {};
}

float smoothstep(float e0, float e1, float v) {
    float t = std::fmin(1.0f, std::fmax(0.0f, (v - e0) / (e1 - e0)));
    return t * t * (3 - 2 * t);
}

} // namespace

Canvas draw_glyph(Glyph glyph, bool pressed) {
    // The plain look is a neutral white fading to a cool light grey; the
    // pressed look is brighter and tinted blue, with a deep blue halo, so it
    // stands apart on the blue pressed row and open button.
    const Rgba top = rgb(255, 255, 255);
    const Rgba bottom = pressed ? rgb(150, 208, 255) : rgb(200, 204, 212);
    const Rgba halo = pressed ? rgb(0, 26, 84, 0.75f) : rgb(0, 0, 0, 0.6f);
    const float halo_width = 4.0f;

    const std::vector<Layer> parts = layers(glyph);
    Shape all = parts.front().shape;
    for (size_t i = 1; i < parts.size(); ++i)
        all = unite(all, parts[i].shape);

    Canvas c(kSize, kSize);
    c.fill_field(all, [&](float d, float, float) {
        float a = d <= 0 ? 1.0f : 1.0f - smoothstep(0.0f, halo_width, d);
        return fade(halo, a);
    });
    for (const Layer &part : parts) {
        c.fill(part.shape, [&](float, float y) {
            Rgba col = mix(top, bottom, (y - 4.0f) / 42.0f);
            col = {col.r * part.shade, col.g * part.shade, col.b * part.shade, part.alpha};
            return col;
        });
    }
    return c;
}

} // namespace skin
