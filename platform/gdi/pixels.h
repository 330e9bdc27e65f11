// Pixel stores behind bitmaps, and where a DC's drawing lands. A store is a pixman image
// (x8r8g8b8) with a reference count: the handles LoadBitmapW hands out for one resource all
// share the store decoded once, and the first drawing into one of them gives that handle a
// private copy. Internal to the GDI piece.
#pragma once

#include "gdi/objects.h"

#include <pixman.h>

namespace plat::gdi {

struct pixel_store {
    int refs;
    pixman_image_t *image;
};

// A new black store of w x h, one reference; null when it cannot be made.
pixel_store *new_store(int width, int height);
void retain(pixel_store *store);
void release(pixel_store *store);

// The bitmap's pixels ready to be drawn into: copied first when another holder shares them.
pixman_image_t *writable_pixels(bitmap_data &bm);

// Where a DC draws: an image, the image position of the DC's (0, 0) and the clip in image
// coordinates (null: the whole image).
struct target {
    pixman_image_t *image;
    int origin_x, origin_y;
    const pixman_region32_t *clip;
};
// False for a DC that has nothing to draw on. With for_write the pixels are made private.
bool dc_target(object &dc, bool for_write, target *out);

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

// A COLORREF as pixman colour and as an x8r8g8b8 pixel.
pixman_color_t to_pixman_color(COLORREF c);
inline uint32_t to_pixel(COLORREF c)
{
    return 0xff000000u | (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
}

} // namespace plat::gdi
