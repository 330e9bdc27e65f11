// The header strip, the rounded button bars, the entry frames and the plain
// scroll-bar pieces.
#include <cmath>

#include "skin.h"

namespace skin {

namespace {

Rgba add(const Rgba &c, float v) {
    return {c.r + v / 255.0f, c.g + v / 255.0f, c.b + v / 255.0f, c.a};
}

struct ButtonColours {
    Rgba fill_top, fill_bottom;     // body gradient
    Rgba border_top, border_bottom; // one-pixel rim
};

ButtonColours button_colours(bool open) {
    if (open) return {rgb(60, 130, 220), rgb(20, 70, 160), rgb(150, 198, 252), rgb(52, 104, 196)};
    return {rgb(70, 70, 74), rgb(30, 30, 32), rgb(150, 150, 158), rgb(84, 84, 90)};
}

} // namespace

Rgba header_colour(int x, int y, int h) {
    // Fine diagonal hatch along x + y: one lighter line every three pixels.
    Rgba c = (x + y) % 3 == 0 ? rgb(40, 40, 44) : rgb(28, 28, 30);
    // A faint glow towards the top and a little grain give it depth.
    float glow = 10.0f * std::fmax(0.0f, 1.0f - y / (h * 0.6f));
    float grain = (hash01(x, y, 200u) - 0.5f) * 3.0f;
    c = add(c, glow + grain);
    // A lit top edge and a dark line along the bottom.
    if (y == 0) return rgb(82, 82, 88);
    if (y == 1) return mix(c, rgb(60, 60, 66), 0.6f);
    if (y == h - 2) return mix(c, rgb(14, 14, 16), 0.6f);
    if (y == h - 1) return rgb(4, 4, 6);
    return c;
}

Canvas draw_header(int width, int height) {
    Canvas c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            c.set(x, y, header_colour(x, y, height));
    return c;
}

Canvas draw_button(int width, int height, bool open, const Backdrop &backdrop) {
    const ButtonColours bc = button_colours(open);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float radius = 6.0f;

    Canvas c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            c.set(x, y, backdrop(x, y));

    Shape outer = [=](float x, float y) { return sd_box(x, y, 0, 0, w, h, radius); };
    Shape inner = grow(outer, -1.0f);
    c.fill(outer, vgradient(0, h, bc.border_top, bc.border_bottom));
    c.fill(inner, vgradient(1, h - 1, bc.fill_top, bc.fill_bottom));

    // A soft gloss over the upper half and a bright line just inside the
    // top rim make the bar look raised.
    Shape upper = intersect(inner, [=](float, float y) { return y - h * 0.5f; });
    c.fill(upper, [=](float, float y) {
        return rgb(255, 255, 255, 0.08f * (1.0f - y / (h * 0.5f)) + 0.02f);
    });
    c.fill(intersect(inner, [](float, float y) { return y - 2.0f; }), rgb(255, 255, 255, 0.14f));

    // The white down-pointing triangle: 12 wide, 7 high, centred vertically,
    // its right corner 10 pixels from the right edge, over a faint shadow.
    const float cy = std::floor(h * 0.5f);
    const float tx = w - 22.0f, ty = cy - 3.0f;
    auto triangle = [=](float ox, float oy) -> Shape {
        std::vector<Point> pts{
            {tx + ox, ty + oy}, {tx + 12 + ox, ty + oy}, {tx + 6 + ox, ty + 7 + oy}};
        return [pts](float x, float y) { return sd_polygon(x, y, pts); };
    };
    c.fill(triangle(0, 1), rgb(0, 0, 0, 0.45f));
    c.fill(triangle(0, 0), rgb(255, 255, 255));
    return c;
}

Canvas draw_solid(int width, int height, const Rgba &colour) {
    return Canvas(width, height, colour);
}

Canvas draw_entry_frame(int width, int height, const Backdrop &backdrop) {
    // A grey frame with a fine diagonal texture around a light field; its
    // corners show what lies behind the entry field.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Canvas c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            c.set(x, y, backdrop(x, y));
    Shape outer = [=](float x, float y) { return sd_box(x, y, 0, 0, w, h, 4); };
    Shape field = [=](float x, float y) { return sd_box(x, y, 4, 4, w - 4, h - 4, 1); };
    c.fill(outer, [](float x, float y) {
        int k = static_cast<int>(std::floor(x + y));
        Rgba base = k % 3 == 0 ? rgb(168, 168, 172) : rgb(142, 142, 146);
        return mix(base, rgb(96, 96, 100), y / 34.0f);
    });
    c.fill(grow(field, 1.0f), rgb(62, 62, 66));
    c.fill(field, vgradient(4, h - 4, rgb(236, 236, 238), rgb(252, 252, 252)));
    return c;
}

} // namespace skin
