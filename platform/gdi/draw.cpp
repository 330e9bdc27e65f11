// Filling, lines, blits and single pixels. Stands in for FillRect (right and bottom edge
// excluded), MoveToEx/LineTo with solid pens of any width (the end point is not drawn;
// horizontal and vertical lines are exact boxes, others follow Bresenham's rounding),
// BitBlt and StretchBlt with SRCCOPY only (StretchBlt samples the nearest source pixel),
// GetPixel and SetPixel. Everything respects the DC's clip and the target's bounds; other
// raster operations are refused. Fills into bitmaps may be written late (deferred_fill.cpp),
// so each call first settles what it reads or blends with and takes back what it overwrites.
#include "gdi/objects.h"
#include "gdi/pixels.h"
#include "gdi/text_runs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat::gdi {

namespace {

// Coordinates far outside any surface are pulled in so sums with origins cannot overflow.
constexpr long long kFar = 1 << 28;
int clamp_far(long long v) {
    return (int)std::max(-kFar, std::min(kFar, v));
}

void fill_box(const target &t, int x1, int y1, int x2, int y2, COLORREF color) {
    if (x2 <= x1 || y2 <= y1) return;
    pixman_region32_t r;
    clip_to_rect(t, x1, y1, x2, y2, &r);
    fill_area(t, &r, color);
    pixman_region32_fini(&r);
}

bool is_32bpp(pixman_image_t *img) {
    return PIXMAN_FORMAT_BPP(pixman_image_get_format(img)) == 32;
}

// The address of pixel (x, y) of the target image when it lies inside bounds and clip.
uint32_t *pixel_at(const target &t, int x, int y) {
    if (x < 0 || y < 0 || x >= pixman_image_get_width(t.image) ||
        y >= pixman_image_get_height(t.image))
        return nullptr;
    if (t.clip &&
        !pixman_region32_contains_point(const_cast<pixman_region32_t *>(t.clip), x, y, nullptr))
        return nullptr;
    if (!is_32bpp(t.image)) return nullptr;
    char *row =
        (char *)pixman_image_get_data(t.image) + (ptrdiff_t)y * pixman_image_get_stride(t.image);
    return (uint32_t *)row + x;
}

// A line from (x0, y0) to (x1, y1) in image coordinates, the end point left out.
void draw_line(const target &t, int x0, int y0, int x1, int y1, const pen_data &pen) {
    int w = pen.width;
    int a = (w - 1) / 2; // a wide pen is centred on the line
    if (y0 == y1) {
        if (x1 > x0)
            fill_box(t, x0, y0 - a, x1, y0 - a + w, pen.color);
        else if (x1 < x0)
            fill_box(t, x1 + 1, y0 - a, x0 + 1, y0 - a + w, pen.color);
        return;
    }
    if (x0 == x1) {
        if (y1 > y0)
            fill_box(t, x0 - a, y0, x0 - a + w, y1, pen.color);
        else
            fill_box(t, x0 - a, y1 + 1, x0 - a + w, y0 + 1, pen.color);
        return;
    }
    // Bresenham's choice of the minor coordinate (halves round towards the start), computed
    // per step so only the steps that can land on the image are visited.
    long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    long long adx = std::llabs(dx), ady = std::llabs(dy);
    bool x_major = adx >= ady;
    long long steps = x_major ? adx : ady, minor_len = x_major ? ady : adx;
    int major_sign = (x_major ? dx : dy) > 0 ? 1 : -1;
    int minor_sign = (x_major ? dy : dx) > 0 ? 1 : -1;
    long long major0 = x_major ? x0 : y0, minor0 = x_major ? y0 : x0;
    long long limit = x_major ? pixman_image_get_width(t.image) : pixman_image_get_height(t.image);
    // Steps i with major0 + major_sign * i inside [-w, limit + w).
    long long lo, hi;
    if (major_sign > 0) {
        lo = -w - major0;
        hi = limit + w - major0;
    } else {
        lo = major0 - (limit + w) + 1;
        hi = major0 + w + 1;
    }
    lo = std::max(lo, 0ll);
    hi = std::min(hi, steps);
    if (w == 1) {
        // Single pixels are written straight into the image: the fills owed under the
        // line's box must be there first.
        settle(t, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
    }
    uint32_t pixel = to_pixel(pen.color);
    for (long long i = lo; i < hi; ++i) {
        long long minor = minor0 + minor_sign * ((2 * i * minor_len + steps - 1) / (2 * steps));
        long long major = major0 + major_sign * i;
        int px = (int)(x_major ? major : minor), py = (int)(x_major ? minor : major);
        if (w == 1) {
            if (uint32_t *p = pixel_at(t, px, py))
                *p = pixel;
            else if (!is_32bpp(t.image))
                fill_box(t, px, py, px + 1, py + 1, pen.color);
        } else {
            fill_box(t, px - a, py - a, px - a + w, py - a + w, pen.color);
        }
    }
}

// The source part of a blit: an image and a rectangle on it, copied aside first when it is
// also the destination, so overlapping copies read what was there before.
struct blit_source {
    pixman_image_t *image = nullptr;
    bool owned = false;
    int x = 0, y = 0;
    ~blit_source() {
        if (owned) pixman_image_unref(image);
    }
};

bool prepare_source(pixman_image_t *src, pixman_image_t *dst, int x, int y, int w, int h,
                    blit_source *out) {
    if (src != dst) {
        out->image = src;
        out->x = x;
        out->y = y;
        return true;
    }
    pixman_image_t *copy = pixman_image_create_bits(pixman_image_get_format(src), w, h, nullptr, 0);
    if (!copy) return false;
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, copy, x, y, 0, 0, 0, 0, w, h);
    out->image = copy;
    out->owned = true;
    out->x = out->y = 0;
    return true;
}

// A single source row stretched only downwards (a scroll thumb, a gradient strip): every
// destination row samples that row at the same columns, so each is a copy of it. Declines
// (false) what the general nearest sampling must handle: other scalings, a source row or
// columns off the source image, one image as both, heights where pixman's 16.16 step
// would round a top row onto the row above.
bool stretch_one_row(const target &dt, const target &st, int dx, int dy, int w, int h, int sx,
                     int sy, int w_src, int h_src) {
    if (h_src != 1 || w_src != w || h > 32768 || st.image == dt.image) return false;
    if (sx < 0 || sy < 0 || (long long)sx + w > pixman_image_get_width(st.image) ||
        sy >= pixman_image_get_height(st.image))
        return false;
    pixman_format_code_t f = pixman_image_get_format(st.image);
    bool same_32 = f == pixman_image_get_format(dt.image) && PIXMAN_FORMAT_BPP(f) == 32;
    const char *src_row = (const char *)pixman_image_get_data(st.image) +
                          (ptrdiff_t)sy * pixman_image_get_stride(st.image);
    char *dst_base = (char *)pixman_image_get_data(dt.image);
    int dst_stride = pixman_image_get_stride(dt.image);
    pixman_region32_t parts;
    clip_to_rect(dt, dx, dy, clamp_far((long long)dx + w), clamp_far((long long)dy + h), &parts);
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&parts, &n);
    for (int i = 0; i < n; ++i) {
        const pixman_box32_t &b = boxes[i];
        int from = sx + (b.x1 - dx), width = b.x2 - b.x1;
        for (int y = b.y1; y < b.y2; ++y) {
            // The rows are short (a thumb is 4 pixels wide): a plain copy of each beats a
            // blit call per row.
            if (same_32)
                std::memcpy(dst_base + (ptrdiff_t)y * dst_stride + (ptrdiff_t)b.x1 * 4,
                            src_row + (ptrdiff_t)from * 4, (size_t)width * 4);
            else
                copy_block(st.image, from, sy, dt.image, b.x1, y, width, 1);
        }
    }
    pixman_region32_fini(&parts);
    return true;
}

} // namespace

} // namespace plat::gdi

using namespace plat::gdi;

int FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr) {
    object *dc = lookup(hDC, kind::dc);
    object *br = lookup(hbr, kind::brush);
    if (!dc || !lprc || !br) return 0;
    if (br->brush.style == brush_null) return 1;
    target t;
    if (!dc_target(*dc, true, &t, true)) return 0;
    fill_box(t, clamp_far((long long)lprc->left + t.origin_x),
             clamp_far((long long)lprc->top + t.origin_y),
             clamp_far((long long)lprc->right + t.origin_x),
             clamp_far((long long)lprc->bottom + t.origin_y), br->brush.color);
    return 1;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    object *dc = lookup(hdc, kind::dc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->dc.pos;
    dc->dc.pos = {x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    object *dc = lookup(hdc, kind::dc);
    if (!dc) return FALSE;
    POINT from = dc->dc.pos;
    dc->dc.pos = {x, y};
    object *pen = lookup(dc->dc.pen, kind::pen);
    if (!pen || pen->pen.style == PS_NULL) return TRUE;
    target t;
    if (!dc_target(*dc, true, &t, true)) return FALSE;
    draw_line(t, clamp_far((long long)from.x + t.origin_x),
              clamp_far((long long)from.y + t.origin_y), clamp_far((long long)x + t.origin_x),
              clamp_far((long long)y + t.origin_y), pen->pen);
    return TRUE;
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    object *dst_dc = lookup(hdc, kind::dc);
    object *src_dc = lookup(hdcSrc, kind::dc);
    if (!dst_dc || !src_dc || rop != SRCCOPY) return FALSE;
    if (cx <= 0 || cy <= 0) return TRUE;
    // The destination first: making its pixels private must happen before the source is
    // read, in case both are the same DC.
    target dt, st;
    if (!dc_target(*dst_dc, true, &dt, true) || !dc_target(*src_dc, false, &st, true)) return FALSE;
    long long dx = (long long)x + dt.origin_x, dy = (long long)y + dt.origin_y;
    long long sx = (long long)x1 + st.origin_x, sy = (long long)y1 + st.origin_y;
    long long w = cx, h = cy;
    // Cuts a span [a, a + length) to [0, limit), moving its partner start b along with it.
    auto clip = [](long long &a, long long &b, long long &length, long long limit) {
        if (a < 0) {
            b -= a;
            length += a;
            a = 0;
        }
        length = std::min(length, limit - a);
    };
    // Only the part of the source rectangle that lies on the source image is copied, and
    // only the part of that which lands on the destination image.
    clip(sx, dx, w, pixman_image_get_width(st.image));
    clip(sy, dy, h, pixman_image_get_height(st.image));
    clip(dx, sx, w, pixman_image_get_width(dt.image));
    clip(dy, sy, h, pixman_image_get_height(dt.image));
    if (w <= 0 || h <= 0) return TRUE;
    // The source pixels read must hold the fills made into them.
    settle(st, (int)sx, (int)sy, (int)(sx + w), (int)(sy + h));
    blit_source src;
    if (!prepare_source(st.image, dt.image, (int)sx, (int)sy, (int)w, (int)h, &src)) return FALSE;
    // Each part of the destination rectangle inside the clip is copied on its own; fills
    // still owed there are overwritten, so they need not be written at all.
    pixman_region32_t parts;
    clip_to_rect(dt, (int)dx, (int)dy, (int)(dx + w), (int)(dy + h), &parts);
    discard_pending(dt, &parts);
    if (plat::keeping_text_runs())
        runs_copied(st.image, (int)sx, (int)sy, (int)w, (int)h, dt.image, (int)dx, (int)dy, (int)w,
                    (int)h, &parts);
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&parts, &n);
    for (int i = 0; i < n; ++i) {
        const pixman_box32_t &b = boxes[i];
        copy_block(src.image, src.x + (int)(b.x1 - dx), src.y + (int)(b.y1 - dy), dt.image, b.x1,
                   b.y1, b.x2 - b.x1, b.y2 - b.y1);
    }
    pixman_region32_fini(&parts);
    return TRUE;
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop) {
    object *dst_dc = lookup(hdcDest, kind::dc);
    object *src_dc = lookup(hdcSrc, kind::dc);
    if (!dst_dc || !src_dc || rop != SRCCOPY) return FALSE;
    if (wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0) return TRUE;
    if (wDest == wSrc && hDest == hSrc)
        return BitBlt(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, rop);
    target dt, st;
    if (!dc_target(*dst_dc, true, &dt, true) || !dc_target(*src_dc, false, &st)) return FALSE;
    int dx = clamp_far((long long)xDest + dt.origin_x),
        dy = clamp_far((long long)yDest + dt.origin_y);
    int sx = clamp_far((long long)xSrc + st.origin_x),
        sy = clamp_far((long long)ySrc + st.origin_y);
    // Nothing of the destination rectangle on the image: nothing to sample.
    if ((long long)dx + wDest <= 0 || (long long)dy + hDest <= 0 ||
        dx >= pixman_image_get_width(dt.image) || dy >= pixman_image_get_height(dt.image))
        return TRUE;
    settle(dt, dx, dy, clamp_far((long long)dx + wDest), clamp_far((long long)dy + hDest));
    if (plat::keeping_text_runs()) {
        pixman_region32_t area;
        clip_to_rect(dt, dx, dy, clamp_far((long long)dx + wDest), clamp_far((long long)dy + hDest),
                     &area);
        runs_copied(st.image, sx, sy, wSrc, hSrc, dt.image, dx, dy, wDest, hDest, &area);
        pixman_region32_fini(&area);
    }
    if (stretch_one_row(dt, st, dx, dy, wDest, hDest, sx, sy, wSrc, hSrc)) return TRUE;
    blit_source src;
    if (st.image == dt.image) {
        // Sample from a copy of the whole source image: the copy keeps coordinates unchanged.
        if (!prepare_source(st.image, dt.image, 0, 0, pixman_image_get_width(st.image),
                            pixman_image_get_height(st.image), &src))
            return FALSE;
    } else {
        src.image = st.image;
    }
    // Destination pixel i samples source sx + (i + 0.5) * wSrc / wDest: the nearest pixel.
    pixman_transform_t tr;
    pixman_transform_init_identity(&tr);
    tr.matrix[0][0] = pixman_double_to_fixed((double)wSrc / wDest);
    tr.matrix[1][1] = pixman_double_to_fixed((double)hSrc / hDest);
    tr.matrix[0][2] = pixman_int_to_fixed(sx);
    tr.matrix[1][2] = pixman_int_to_fixed(sy);
    pixman_image_set_transform(src.image, &tr);
    pixman_image_set_filter(src.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    {
        clip_scope clip(dt.image, dt.clip);
        pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dt.image, 0, 0, 0, 0, dx, dy,
                                 wDest, hDest);
    }
    pixman_image_set_transform(src.image, nullptr);
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    object *dc = lookup(hdc, kind::dc);
    target t;
    if (!dc || !dc_target(*dc, false, &t)) return CLR_INVALID;
    uint32_t *p =
        pixel_at(t, clamp_far((long long)x + t.origin_x), clamp_far((long long)y + t.origin_y));
    if (!p) return CLR_INVALID;
    return RGB((*p >> 16) & 0xff, (*p >> 8) & 0xff, *p & 0xff);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    object *dc = lookup(hdc, kind::dc);
    target t;
    if (!dc || !dc_target(*dc, true, &t)) return CLR_INVALID;
    uint32_t *p =
        pixel_at(t, clamp_far((long long)x + t.origin_x), clamp_far((long long)y + t.origin_y));
    if (!p) return CLR_INVALID;
    *p = to_pixel(color);
    return color & 0xffffff;
}
