// The application icon: a rounded dark-blue tile with a white double arrow
// over a ruler. The small sizes are laid out on a grid of their own rather
// than scaled down from the large one, so their strokes stay whole pixels
// wide at the resource's 21 x 21. Each layout is drawn at its base size and
// scaled to the sizes near it; the large one is also written as SVG. The
// maskable icon fills its whole square with the tile's face and keeps the
// motif inside the circle that every launcher's mask leaves whole.
#include <cmath>
#include <cstdio>
#include <string>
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
    float unit; // one pixel of the base size: rims, overlaps, the shadow's offset
    float size;
};

constexpr int kSmallBase = 21;
constexpr int kLargeBase = 43;

Layout layout(int size) {
    const bool small = size < 32;
    Layout L = small
                   ? Layout{4, 7, 3, 18, 2, 4, 3.5f, 4, 11, 17, 17, 1, 3, 3, 2, 1, kSmallBase}
                   : Layout{9, 15.5f, 7, 36, 3, 7, 6, 8, 23, 35, 34, 2, 5, 6, 3.5f, 1, kLargeBase};
    const float k = static_cast<float>(size) / (small ? kSmallBase : kLargeBase);
    for (float *f : {&L.radius, &L.arrow_y, &L.arrow_x0, &L.arrow_x1, &L.shaft, &L.head_len,
                     &L.head_half, &L.ruler_x0, &L.ruler_y0, &L.ruler_x1, &L.ruler_y1, &L.tick_w,
                     &L.tick_step, &L.tick_long, &L.tick_short, &L.unit, &L.size})
        *f *= k;
    return L;
}

// The tile's rim and face gradients, the gloss and the motif's colours.
const Rgba kRimTop = rgb(124, 174, 244), kRimBottom = rgb(24, 60, 140);
const Rgba kFaceTop = rgb(46, 110, 208), kFaceBottom = rgb(12, 40, 112);
const Rgba kGloss = rgb(255, 255, 255, 0.10f);
const float kGlossBottom = 0.45f; // the gloss covers the tile above this fraction of its height
const Rgba kShadow = rgb(0, 12, 48, 0.5f);
const Rgba kMotif = rgb(255, 255, 255);
// The maskable icon's motif is drawn as on a tile this fraction of the square wide.
const float kMaskableTile = 0.8f;

struct Tick {
    float x, depth;
};

// The notches along the ruler's top edge, left to right.
std::vector<Tick> ticks(const Layout &L) {
    std::vector<Tick> out;
    for (int k = 0;; ++k) {
        float tx = L.ruler_x0 + L.tick_step * (k + 0.5f) - L.tick_w / 2;
        if (tx + L.tick_w > L.ruler_x1 - L.unit) break;
        out.push_back({tx, k % 2 == 0 ? L.tick_long : L.tick_short});
    }
    return out;
}

// The double arrow over the ruler, with its top left corner of the tile at (ox, oy).
Shape motif_of(const Layout &L, float ox, float oy) {
    const float u = L.unit;
    // Double arrow: a shaft between two arrowheads.
    std::vector<Point> left{{L.arrow_x0, L.arrow_y},
                            {L.arrow_x0 + L.head_len, L.arrow_y - L.head_half},
                            {L.arrow_x0 + L.head_len, L.arrow_y + L.head_half}};
    std::vector<Point> right{{L.arrow_x1, L.arrow_y},
                             {L.arrow_x1 - L.head_len, L.arrow_y - L.head_half},
                             {L.arrow_x1 - L.head_len, L.arrow_y + L.head_half}};
    Shape arrow = [=](float x, float y) {
        float shaft = sd_box(x, y, L.arrow_x0 + L.head_len - u, L.arrow_y - L.shaft / 2,
                             L.arrow_x1 - L.head_len + u, L.arrow_y + L.shaft / 2);
        return std::fmin(shaft, std::fmin(sd_polygon(x, y, left), sd_polygon(x, y, right)));
    };
    // Ruler with notches along its top edge.
    const std::vector<Tick> notches = ticks(L);
    Shape ruler = [=](float x, float y) {
        float d = sd_box(x, y, L.ruler_x0, L.ruler_y0, L.ruler_x1, L.ruler_y1, u);
        for (const Tick &t : notches)
            d = std::fmax(d,
                          -sd_box(x, y, t.x, L.ruler_y0 - u, t.x + L.tick_w, L.ruler_y0 + t.depth));
        return d;
    };
    Shape motif = unite(arrow, ruler);
    return [=](float x, float y) { return motif(x - ox, y - oy); };
}

// A slight shadow under the motif lifts it off the tile.
void draw_motif(Canvas &c, const Shape &motif, float u) {
    c.fill([=](float x, float y) { return motif(x, y - u); }, kShadow);
    c.fill(motif, kMotif);
}

} // namespace

Canvas draw_app_icon(int size, bool on_black) {
    const Layout L = layout(size);
    const float s = static_cast<float>(size);
    const float u = L.unit;
    Canvas c(size, size, on_black ? rgb(0, 0, 0) : Rgba{0, 0, 0, 0});

    Shape tile = [=](float x, float y) { return sd_box(x, y, 0, 0, s, s, L.radius); };
    c.fill(tile, vgradient(0, s, kRimTop, kRimBottom));
    c.fill(grow(tile, -u), vgradient(u, s - u, kFaceTop, kFaceBottom));
    c.fill(intersect(grow(tile, -u), [=](float, float y) { return y - s * kGlossBottom; }), kGloss);

    draw_motif(c, motif_of(L, 0, 0), u);
    return c;
}

Canvas draw_maskable_icon(int size) {
    const float s = static_cast<float>(size);
    Canvas c(size, size, rgb(0, 0, 0));
    c.fill_all(vgradient(0, s, kFaceTop, kFaceBottom));
    c.fill([=](float, float y) { return y - s * kGlossBottom; }, kGloss);
    // The motif of a tile kMaskableTile of the square wide, centred: its farthest corner
    // then lies well inside the safe circle of radius 0.4 of the square.
    const int tile = (int)std::lround(s * kMaskableTile);
    const Layout L = layout(tile);
    const float o = (s - tile) / 2;
    draw_motif(c, motif_of(L, o, o), L.unit);
    return c;
}

namespace {

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string colour(const Rgba &c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", (int)std::lround(c.r * 255),
                  (int)std::lround(c.g * 255), (int)std::lround(c.b * 255));
    return buf;
}

std::string gradient(const char *id, float y0, float y1, const Rgba &top, const Rgba &bottom) {
    return "    <linearGradient id=\"" + std::string(id) +
           "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + num(y0) + "\" x2=\"0\" y2=\"" +
           num(y1) + "\">\n      <stop offset=\"0\" stop-color=\"" + colour(top) +
           "\"/>\n      <stop offset=\"1\" stop-color=\"" + colour(bottom) +
           "\"/>\n    </linearGradient>\n";
}

std::string rect(float x0, float y0, float x1, float y1, float r, const std::string &attrs) {
    std::string out = "<rect x=\"" + num(x0) + "\" y=\"" + num(y0) + "\" width=\"" + num(x1 - x0) +
                      "\" height=\"" + num(y1 - y0) + "\"";
    if (r > 0) out += " rx=\"" + num(r) + "\"";
    return out + (attrs.empty() ? "" : " " + attrs) + "/>";
}

std::string polygon(const std::vector<Point> &pts) {
    std::string out = "<polygon points=\"";
    for (size_t i = 0; i < pts.size(); ++i)
        out += (i ? " " : "") + num(pts[i].x) + "," + num(pts[i].y);
    return out + "\"/>";
}

} // namespace

std::string app_icon_svg() {
    const Layout L = layout(kLargeBase);
    const float s = L.size, u = L.unit;
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           " width=\"" +
           num(s) + "\" height=\"" + num(s) + "\" viewBox=\"0 0 " + num(s) + " " + num(s) + "\">\n";
    svg += "  <defs>\n";
    svg += gradient("rim", 0, s, kRimTop, kRimBottom);
    svg += gradient("face", u, s - u, kFaceTop, kFaceBottom);
    svg += "    <clipPath id=\"upper\">" + rect(0, 0, s, s * kGlossBottom, 0, "") + "</clipPath>\n";
    svg += "    <mask id=\"notches\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"" +
           num(s) + "\" height=\"" + num(s) + "\">\n      " + rect(0, 0, s, s, 0, "fill=\"#fff\"") +
           "\n";
    for (const Tick &t : ticks(L))
        svg += "      " +
               rect(t.x, L.ruler_y0 - u, t.x + L.tick_w, L.ruler_y0 + t.depth, 0, "fill=\"#000\"") +
               "\n";
    svg += "    </mask>\n";
    svg += "    <g id=\"motif\">\n";
    svg += "      " +
           rect(L.arrow_x0 + L.head_len - u, L.arrow_y - L.shaft / 2, L.arrow_x1 - L.head_len + u,
                L.arrow_y + L.shaft / 2, 0, "") +
           "\n";
    svg += "      " +
           polygon({{L.arrow_x0, L.arrow_y},
                    {L.arrow_x0 + L.head_len, L.arrow_y - L.head_half},
                    {L.arrow_x0 + L.head_len, L.arrow_y + L.head_half}}) +
           "\n";
    svg += "      " +
           polygon({{L.arrow_x1, L.arrow_y},
                    {L.arrow_x1 - L.head_len, L.arrow_y - L.head_half},
                    {L.arrow_x1 - L.head_len, L.arrow_y + L.head_half}}) +
           "\n";
    svg += "      " +
           rect(L.ruler_x0, L.ruler_y0, L.ruler_x1, L.ruler_y1, u, "mask=\"url(#notches)\"") + "\n";
    svg += "    </g>\n";
    svg += "  </defs>\n";
    svg += "  " + rect(0, 0, s, s, L.radius, "fill=\"url(#rim)\"") + "\n";
    svg += "  " + rect(u, u, s - u, s - u, L.radius - u, "fill=\"url(#face)\"") + "\n";
    svg += "  " +
           rect(u, u, s - u, s - u, L.radius - u,
                "fill=\"" + colour(kGloss) + "\" fill-opacity=\"" + num(kGloss.a) +
                    "\" clip-path=\"url(#upper)\"") +
           "\n";
    svg += "  <use xlink:href=\"#motif\" transform=\"translate(0 " + num(u) + ")\" fill=\"" +
           colour(kShadow) + "\" fill-opacity=\"" + num(kShadow.a) + "\"/>\n";
    svg += "  <use xlink:href=\"#motif\" fill=\"" + colour(kMotif) + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace skin
