// Faces, sizes and glyphs for the text calls, cached for the life of the process: the
// FreeType library and every face are opened once; a LOGFONTW face name (with its weight)
// gives a family once, the device font files that draw it in the device table's ranking;
// each height of a family is a sized font whose glyphs (coverage masks and advances) are
// rasterised once and kept, the masks in pixman's glyph cache. Internal to the GDI piece.
#pragma once

#include "windows.h"

#include <cstdint>
#include <pixman.h>

namespace plat::gdi {

struct sized_face;

// One character of a sized font: which face and glyph draw it, and how far it advances.
struct glyph_info {
    sized_face *face; // null: nothing to draw (a control character, or no face at all)
    uint32_t index;   // glyph index in that face
    int advance;      // whole pixels
    bool has_image;   // false for blank glyphs such as the space
};

struct font_metrics {
    int ascent, descent; // ascent + descent is the cell height
    int internal_leading, external_leading;
    int ave_char_width, max_char_width;
};

struct sized_font;

// The sized font for a LOGFONTW: positive lfHeight is the cell height, negative the em
// height, 0 a cell of 16 pixels. Never null.
sized_font *resolve_font(const LOGFONTW &lf);
const font_metrics &metrics(const sized_font *font);

// The glyph of a code point, rasterised at first use. Code points no face of the family has
// come out as the first face's missing-glyph shape.
const glyph_info &glyph_for(sized_font *font, uint32_t code_point);

// The mask of a glyph with has_image, for pixman_composite_glyphs; the cache must be frozen
// (pixman_glyph_cache_freeze) while the result is in use. Null when it cannot be made.
pixman_glyph_cache_t *glyph_cache();
const void *glyph_mask(const glyph_info &g);

} // namespace plat::gdi
