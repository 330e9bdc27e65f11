// Glyphs already blended over a solid background. Text drawn in one colour over pixels that
// all hold one known colour comes out, glyph by glyph, the same every time; so the device
// composites each glyph once over that colour and afterwards copies the result, which is
// several times cheaper than blending its coverage again. Internal to the GDI piece.
#pragma once

#include "gdi/font_cache.h"

#include <cstdint>
#include <pixman.h>

namespace plat::gdi {

// A glyph's pixels in a text colour over a background colour (x8r8g8b8): exactly what
// compositing its mask OVER an image filled with the background leaves, made with that
// same composite. The box is relative to the glyph's pen position on the baseline.
struct blended_glyph {
    pixman_image_t *image;
    int x, y;               // the box's top left from the pen position
    int w, h;               // the box's size
    const uint32_t *pixels; // the image's rows, stride pixels apart
    int stride;
};

// Makes sure the next n glyphs asked for can be kept: what is kept may be let go now, and
// stays until the next call. False when n is more than are ever kept.
bool make_room_for_blended(size_t n);

// The glyph blended, made at its first use; null when it cannot be made or kept. mask is
// the glyph's mask in the frozen glyph cache.
const blended_glyph *blended(const glyph_info &g, const void *mask, COLORREF text,
                             COLORREF background);

} // namespace plat::gdi
