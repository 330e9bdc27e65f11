// Pixel stores behind bitmaps, and where a DC's drawing lands. A store is a pixman image
// (x8r8g8b8) with a reference count: the handles LoadBitmapW hands out for one resource all
// share the store decoded once, and the first drawing into one of them gives that handle a
// private copy. A store may also owe solid fills not yet written (deferred_fill.cpp).
// Internal to the GDI piece.
#pragma once

#include "gdi/objects.h"

#include <cstdint>
#include <pixman.h>
#include <vector>

namespace plat::gdi {

// Solid fills made into a store but not yet written (see fill_area). The rows are cut into
// bands, each owing one colour in the columns a bit mask marks, in every row it spans: bit
// y of starts says a band starts at row y (row 0 always does), and bands[y] is the band
// starting there. The tables are made with the first deferred fill and kept for the store's
// life, so a repaint's clear allocates nothing. Only stores at most kOwedWidth pixels wide
// keep fills owed.
constexpr int kOwedWords = 8;
constexpr int kOwedWidth = kOwedWords * 64;
struct owed_band {
    COLORREF color;
    uint64_t cols[kOwedWords]; // bit x % 64 of word x / 64: column x owes
};
struct owed_fill {
    std::vector<uint64_t> starts;
    std::vector<owed_band> bands;
    int owing = 0; // bands that owe some column
};

struct pixel_store {
    int refs;
    pixman_image_t *image;
    int width, height; // the image's, kept at hand for the owed fills' bookkeeping
    owed_fill pending;
};

// A new black store of w x h, one reference; null when it cannot be made.
pixel_store *new_store(int width, int height);
void retain(pixel_store *store);
void release(pixel_store *store);

// The bitmap's pixels ready to be drawn into: copied first when another holder shares them.
pixman_image_t *writable_pixels(bitmap_data &bm);

// Where a DC draws: an image, the image position of the DC's (0, 0) and the clip in image
// coordinates (null: the whole image); for a memory DC also the store behind the image.
struct target {
    pixman_image_t *image;
    int origin_x, origin_y;
    const pixman_region32_t *clip;
    pixel_store *store; // null for a surface DC
};
// False for a DC that has nothing to draw on. With for_write the pixels are made private.
// The image then holds every fill made into it, unless the caller asks for them to stay
// deferred: it must then call settle (or discard_pending) for what it is about to touch.
bool dc_target(object &dc, bool for_write, target *out, bool deferred = false);

// A solid fill into a bitmap may be deferred: a full repaint fills its back buffer and then
// draws over most of it, and pixels covered before anyone looks at them, or never looked at,
// need not be written. Drawing calls settle what is owed under the pixels they read or
// blend with, and a later fill or an opaque copy takes back what it covers without writing
// it.

// Fills an area (image coordinates, inside the image) of the target with a colour; on a
// bitmap the writing of a rectangle may wait until its pixels are used.
void fill_area(const target &t, const pixman_region32_t *area, COLORREF color);
// Writes the fill the target's store owes if it reaches into the box (image coordinates).
// With solid, also says whether the box lay inside the image and every pixel of it was owed
// one colour, which then goes into *solid: what those pixels now hold is known without
// reading them.
bool settle(const target &t, int x1, int y1, int x2, int y2, COLORREF *solid = nullptr);
// Writes the fill a store owes, if any.
void settle_all(pixel_store *store);
// Takes back what is owed inside an area the caller is about to overwrite entirely.
void discard_pending(const target &t, const pixman_region32_t *area);
// Forgets the owed fill, when the store goes away.
void drop_pending(pixel_store *store);

// Limits the drawing of pixman calls on an image to a region for the life of the scope;
// the image is left without a clip afterwards, as other platform code expects it.
class clip_scope {
  public:
    clip_scope(pixman_image_t *image, const pixman_region32_t *clip);
    ~clip_scope();
    clip_scope(const clip_scope &) = delete;
    clip_scope &operator=(const clip_scope &) = delete;

  private:
    pixman_image_t *image_;
    bool set_;
};

// The target clip (or the image's bounds) intersected with a rectangle in image
// coordinates, into an initialised region the caller finishes.
void clip_to_rect(const target &t, int x1, int y1, int x2, int y2, pixman_region32_t *out);

// Fills boxes of an image (already clipped to it) with a colour, as a SRC fill would. The
// 32-bit formats are filled a row at a time with the C library's wide fill, which is
// quicker than pixman's own fill for the long rows of a full repaint.
void fill_boxes(pixman_image_t *image, const pixman_box32_t *boxes, int n, COLORREF color);

// Copies a w x h block from (sx, sy) of src to (dx, dy) of dst, both already clipped to
// their images, as a SRC composite would: a plain copy of rows when both images hold the
// same 32-bit format, a pixman composite otherwise. src and dst must be different images.
void copy_block(pixman_image_t *src, int sx, int sy, pixman_image_t *dst, int dx, int dy, int w,
                int h);

// Reports that the box (image coordinates) of the target may have been written, as far as
// the target's clip lets it: the screen keeps it as damage for its host. fill_boxes and
// copy_block report their own writes; the drawing calls that write through pixman or
// pixel by pixel call this.
void note_written(const target &t, int x1, int y1, int x2, int y2);

// A COLORREF as pixman colour and as an x8r8g8b8 pixel.
pixman_color_t to_pixman_color(COLORREF c);
inline uint32_t to_pixel(COLORREF c) {
    return 0xff000000u | (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
}

} // namespace plat::gdi
