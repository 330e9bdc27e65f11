// A small floating-point RGBA canvas for drawing the skin pictures.
//
// Shapes are given as signed distance functions (negative inside) and are
// filled with 4x4 supersampling per pixel, so every edge is anti-aliased by a
// box filter over 16 samples. Colours are straight (not premultiplied) when
// passed in and read out; the canvas keeps them premultiplied internally so
// that "over" compositing is a plain multiply-add.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace skin {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// Colour from 8-bit components, with an optional alpha in 0..1.
Rgba rgb(int r, int g, int b, float a = 1.0f);
// Linear blend of two colours, t in 0..1.
Rgba mix(const Rgba &a, const Rgba &b, float t);
// Multiplies the alpha of a colour.
Rgba fade(const Rgba &c, float a);

// A signed distance in pixels at point (x, y); negative inside the shape.
using Shape = std::function<float(float x, float y)>;
// The colour a fill puts at point (x, y).
using Paint = std::function<Rgba(float x, float y)>;
// The colour a field fill puts at point (x, y) whose shape distance is d;
// lets one shape drive halos and glows as well as its solid body.
using FieldPaint = std::function<Rgba(float d, float x, float y)>;

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return w_; }
    int height() const { return h_; }

    // Straight colour of pixel (x, y); out-of-range pixels read transparent.
    Rgba at(int x, int y) const;
    // Replaces pixel (x, y) outright; out-of-range pixels are ignored.
    void set(int x, int y, const Rgba &c);
    // Composites colour c over pixel (x, y) with the given coverage.
    void blend(int x, int y, const Rgba &c, float coverage = 1.0f);

    // Sets every pixel from a per-pixel function of the pixel centre.
    void fill_all(const Paint &paint);
    // Fills a shape with a paint, 4x4 supersampled.
    void fill(const Shape &shape, const Paint &paint);
    void fill(const Shape &shape, const Rgba &colour);
    // Paints every sample from its distance to a shape (halos, glows).
    void fill_field(const Shape &shape, const FieldPaint &paint);

    // Composites another canvas over this one at (dx, dy), each source pixel
    // scaled up to a scale x scale block (nearest neighbour, for previews).
    void draw(const Canvas &src, int dx, int dy, int scale = 1);
    // A canvas a factor smaller, each pixel the box average of a block.
    Canvas downsample(int factor) const;

    // Pixel bytes row by row, RGBA or RGB, rounded to 8 bits per channel.
    std::vector<std::uint8_t> bytes(bool with_alpha) const;

  private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_; // premultiplied r, g, b, a per pixel
};

// Signed distance primitives, in canvas pixel coordinates.
float sd_box(float x, float y, float x0, float y0, float x1, float y1, float radius = 0.0f);
float sd_circle(float x, float y, float cx, float cy, float radius);
// A line segment of the given full thickness with round ends.
float sd_segment(float x, float y, float ax, float ay, float bx, float by, float thickness);
struct Point {
    float x, y;
};
// Any simple polygon, vertices in order.
float sd_polygon(float x, float y, const std::vector<Point> &pts);

// Shape algebra.
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
// Grows a shape by r pixels (shrinks for negative r).
Shape grow(Shape a, float r);
// The band of full width w centred on a shape's edge.
Shape ring(Shape a, float w);

// A vertical gradient from colour top at y0 to colour bottom at y1.
Paint vgradient(float y0, float y1, const Rgba &top, const Rgba &bottom);

// A deterministic hash of integer coordinates into 0..1, used for the faint
// grain of textures; the same inputs give the same value on every run.
float hash01(int x, int y, std::uint32_t seed);

} // namespace skin
