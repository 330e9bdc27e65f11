/*
 * Rasterises shapes given as distance functions into a float pixel buffer and converts that buffer
 * to bytes. Straight colours are multiplied by alpha on their way into px_ and divided by it again
 * in at(), so code that touches px_ directly, as fill_field and downsample do, has to work in
 * premultiplied values. Both fill overloads end in fill_field, which passes the shape's distance
 * at each sample to the paint. The shape operators return closures that own their operands, so
 * results can be nested freely.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace skin {

namespace {

// Fill cost grows with the square of this: at 4, each canvas pixel takes 16 shape and paint calls,
// even where the shape is absent.
constexpr int kSamples = 4; // samples per pixel along each axis

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

} // namespace

Rgba rgb(int r, int g, int b, float a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

Rgba mix(const Rgba &a, const Rgba &b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The product is not clamped here; set, blend and fill_field clamp alpha when the colour is used.
Rgba fade(const Rgba &c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            set(x, y, fill);
}

Rgba Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
    const float *p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    // With no alpha the original colour cannot be recovered, and the division below would be by
    // zero.
    if (p[3] <= 0.0f) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::set(int x, int y, const Rgba &c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float *p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    float a = clamp01(c.a);
    p[0] = c.r * a;
    p[1] = c.g * a;
    p[2] = c.b * a;
    p[3] = a;
}

// White at coverage 0.5 over opaque black gives 0.5 + 0 * 0.5 = 0.5 per colour channel and alpha
// 0.5 + 1 * 0.5 = 1.
void Canvas::blend(int x, int y, const Rgba &c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = clamp01(c.a) * clamp01(coverage);
    float *p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

// Goes through set, so a translucent paint replaces the old pixel instead of compositing over it.
void Canvas::fill_all(const Paint &paint) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            set(x, y, paint(x + 0.5f, y + 0.5f));
}

void Canvas::fill_field(const Shape &shape, const FieldPaint &paint) {
    const float n = kSamples * kSamples;
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            // Average the premultiplied samples, then composite the average:
            // this is the box filter of a 4x finer drawing.
            float sr = 0, sg = 0, sb = 0, sa = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    // Samples sit at the centres of the sub-cells: offsets 0.125, 0.375, 0.625 and
                    // 0.875 within the pixel.
                    float fx = x + (i + 0.5f) / kSamples;
                    float fy = y + (j + 0.5f) / kSamples;
                    Rgba c = paint(shape(fx, fy), fx, fy);
                    float a = clamp01(c.a);
                    sr += c.r * a;
                    sg += c.g * a;
                    sb += c.b * a;
                    sa += a;
                }
            }
            if (sa <= 0.0f) continue;
            float a = sa / n;
            float *p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
            // The sums already carry their alpha, so they are not multiplied by a again. With 8 of
            // 16 samples opaque white, sr / n and a are both 0.5.
            p[0] = sr / n + p[0] * (1 - a);
            p[1] = sg / n + p[1] * (1 - a);
            p[2] = sb / n + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
    }
}

void Canvas::fill(const Shape &shape, const Paint &paint) {
    fill_field(shape, [&](float d, float x, float y) {
        // The test is hard, with d equal to 0 counting as outside; soft edges come only from
        // averaging the samples in fill_field.
        return d < 0.0f ? paint(x, y) : Rgba{0, 0, 0, 0};
    });
}

void Canvas::fill(const Shape &shape, const Rgba &colour) {
    fill(shape, [colour](float, float) { return colour; });
}

void Canvas::draw(const Canvas &src, int dx, int dy, int scale) {
    // Integer division repeats source pixels: at scale 3, columns 0 to 2 read source column 0.
    // Blend drops what falls off the canvas, so dx and dy may be negative.
    for (int y = 0; y < src.h_ * scale; ++y)
        for (int x = 0; x < src.w_ * scale; ++x)
            blend(dx + x, dy + y, src.at(x / scale, y / scale));
}

Canvas Canvas::downsample(int factor) const {
    // The factor must not be zero. Remainders are dropped: a width of 50 at factor 4 gives 12, and
    // the last two columns are not read.
    Canvas out(w_ / factor, h_ / factor);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.h_; ++y) {
        for (int x = 0; x < out.w_; ++x) {
            float s[4] = {0, 0, 0, 0};
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    // Averaging the premultiplied values keeps transparent pixels from tinting the
                    // result.
                    const float *p =
                        &px_[(static_cast<size_t>(y * factor + j) * w_ + x * factor + i) * 4];
                    for (int k = 0; k < 4; ++k)
                        s[k] += p[k];
                }
            float *q = &out.px_[(static_cast<size_t>(y) * out.w_ + x) * 4];
            for (int k = 0; k < 4; ++k)
                q[k] = s[k] / n;
        }
    }
    return out;
}

std::vector<std::uint8_t> Canvas::bytes(bool with_alpha) const {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<size_t>(w_) * h_ * (with_alpha ? 4 : 3));
    // Clamping first keeps out-of-range channels from wrapping in the cast; 0.5 becomes 127.5 and
    // rounds to 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            Rgba c = at(x, y);
            if (!with_alpha) {
                // Opaque pictures are flattened onto black.
                c = {c.r * c.a, c.g * c.a, c.b * c.a, 1.0f};
            }
            out.push_back(byte(c.r));
            out.push_back(byte(c.g));
            out.push_back(byte(c.b));
            if (with_alpha) out.push_back(byte(c.a));
        }
    }
    return out;
}

// Measures against the box shrunk by radius, then subtracts radius to round the corners. For a box
// from 0 to 10 with radius 2, point (10, 5) gives qx = 2 and qy = -3, so 2 + 0 - 2 = 0, on the
// edge; corner (10, 10) gives about 0.83, outside.
float sd_box(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    float qx = std::fabs(x - cx) - ((x1 - x0) * 0.5f - radius);
    float qy = std::fabs(y - cy) - ((y1 - y0) * 0.5f - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sd_circle(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

float sd_segment(float x, float y, float ax, float ay, float bx, float by, float thickness) {
    float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    float len2 = vx * vx + vy * vy;
    // Clamping the projection to the segment gives the round ends; a zero-length segment becomes a
    // disc.
    float t = len2 > 0 ? clamp01((px * vx + py * vy) / len2) : 0.0f;
    return std::hypot(px - vx * t, py - vy * t) - thickness * 0.5f;
}

float sd_polygon(float x, float y, const std::vector<Point> &pts) {
    // Exact distance to the nearest edge, signed by the crossing parity.
    float d2 = 1e30f;
    bool inside = false;
    // Starting j at the last vertex includes the closing edge. With no vertices the loop is
    // skipped and the point counts as far outside.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point &a = pts[j];
        const Point &b = pts[i];
        float ex = b.x - a.x, ey = b.y - a.y;
        float wx = x - a.x, wy = y - a.y;
        float len2 = ex * ex + ey * ey;
        float t = len2 > 0 ? clamp01((wx * ex + wy * ey) / len2) : 0.0f;
        float dx = wx - ex * t, dy = wy - ey * t;
        d2 = std::min(d2, dx * dx + dy * dy);
        // Toggles for each edge crossed to the right of the point. A horizontal edge fails the
        // first test, so ey is never zero in the division.
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) inside = !inside;
    }
    float d = std::sqrt(d2);
    return inside ? -d : d;
}

Shape unite(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::min(a(x, y), b(x, y));
    };
}

// Negating b swaps its inside and outside. As with the other min and max operators, the sign is
// right, but away from the edge the value can understate the true distance, which affects a later
// grow or ring.
Shape subtract(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::max(a(x, y), -b(x, y));
    };
}

Shape intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::max(a(x, y), b(x, y));
    };
}

Shape grow(Shape a, float r) {
    return [a = std::move(a), r](float x, float y) { return a(x, y) - r; };
}

Shape ring(Shape a, float w) {
    return [a = std::move(a), w](float x, float y) { return std::fabs(a(x, y)) - w * 0.5f; };
}

Paint vgradient(float y0, float y1, const Rgba &top, const Rgba &bottom) {
    // Heights beyond either end keep the end colour because mix clamps t; y0 and y1 must differ.
    return [=](float, float y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}

float hash01(int x, int y, std::uint32_t seed) {
    // A small integer mixer (multiply-xorshift rounds); fixed, portable.
    std::uint32_t h = seed ^ 0x9e3779b9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bu;
    h = (h ^ (h >> 13)) * 0xc2b2ae35u;
    h ^= static_cast<std::uint32_t>(y) * 0x27d4eb2fu;
    h = (h ^ (h >> 15)) * 0x165667b1u;
    h ^= h >> 16;
    // A float holds 24-bit integers exactly, so the result spans 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffffu);
}

} // namespace skin
