// Pixel work of the interactive host: scale choice, point mapping, damage rectangles and
// the nearest-neighbour enlargement of the device screen into the window's buffer. Only
// whole scales are supported, so every device pixel becomes a square of window pixels:
// each screen row is widened once and its copies are plain memory copies, which measured
// several times faster than pixman's or SDL's general nearest-neighbour scalers.
#include "frame.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavorin_sdl {

int choose_scale(int screen_w, int screen_h, int avail_w, int avail_h) {
    if (screen_w <= 0 || screen_h <= 0) return 1;
    int s = std::min(avail_w / screen_w, avail_h / screen_h);
    return std::max(1, s);
}

int window_to_screen(int window_coord, int scale) {
    if (scale <= 1) return window_coord;
    int q = window_coord / scale;
    if (window_coord % scale != 0 && window_coord < 0) --q;
    return q;
}

screen_rect clip(const screen_rect &r, int w, int h) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min<long long>((long long)r.x + r.w, w);
    int y1 = std::min<long long>((long long)r.y + r.h, h);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool is_empty(const screen_rect &r) {
    return r.w <= 0 || r.h <= 0;
}

namespace {

bool contains(const screen_rect &outer, const screen_rect &inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

screen_rect bounding(const screen_rect &a, const screen_rect &b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

void dirty_region::add(const screen_rect &r) {
    if (is_empty(r)) return;
    for (const screen_rect &have : rects_)
        if (contains(have, r)) return;
    // A new rectangle may swallow earlier ones (a full repaint after small ones).
    rects_.erase(std::remove_if(rects_.begin(), rects_.end(),
                                [&](const screen_rect &have) { return contains(r, have); }),
                 rects_.end());
    rects_.push_back(r);
    if ((int)rects_.size() > max_rects) {
        screen_rect box = rects_.front();
        for (const screen_rect &have : rects_)
            box = bounding(box, have);
        rects_.assign(1, box);
    }
}

std::vector<screen_rect> dirty_region::take() {
    std::vector<screen_rect> out;
    out.swap(rects_);
    return out;
}

namespace {

// One screen row enlarged across: every pixel repeated S times. A constant S lets the
// compiler turn the inner loop into a few vector shuffles and stores, so a row costs about
// what writing it does.
template <int S> void widen_row(uint32_t *out, const uint32_t *in, int n) {
    for (int i = 0; i < n; ++i) {
        uint32_t p = in[i];
        for (int k = 0; k < S; ++k)
            out[i * S + k] = p;
    }
}

// Scale 2, both window rows of a screen row in one pass: four screen pixels are loaded at
// once and each is written twice across and twice down, so the second row is not copied
// from the first.
void widen_pair_2(uint32_t *out0, uint32_t *out1, const uint32_t *in, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128((const __m128i *)(in + i));
        __m128i lo = _mm_unpacklo_epi32(p, p), hi = _mm_unpackhi_epi32(p, p);
        _mm_storeu_si128((__m128i *)(out0 + 2 * i), lo);
        _mm_storeu_si128((__m128i *)(out0 + 2 * i + 4), hi);
        _mm_storeu_si128((__m128i *)(out1 + 2 * i), lo);
        _mm_storeu_si128((__m128i *)(out1 + 2 * i + 4), hi);
    }
#endif
    for (; i < n; ++i)
        out0[2 * i] = out0[2 * i + 1] = out1[2 * i] = out1[2 * i + 1] = in[i];
}

void widen_row_any(uint32_t *out, const uint32_t *in, int n, int scale) {
    for (int i = 0; i < n; ++i)
        std::fill_n(out + (size_t)i * scale, scale, in[i]);
}

// Writes `width` window pixels of one enlarged row starting at a block's left edge; the
// last block may be cut short by the window's edge.
void widen(uint32_t *out, const uint32_t *in, int width, int scale) {
    int whole = width / scale, rest = width % scale;
    switch (scale) {
    case 1:
        std::memcpy(out, in, (size_t)width * 4);
        return;
    case 2:
        widen_row<2>(out, in, whole);
        break;
    case 3:
        widen_row<3>(out, in, whole);
        break;
    case 4:
        widen_row<4>(out, in, whole);
        break;
    default:
        widen_row_any(out, in, whole, scale);
        break;
    }
    if (rest) std::fill_n(out + (size_t)whole * scale, rest, in[whole]);
}

} // namespace

screen_rect scale_copy(const uint32_t *src, int src_w, int src_h, int src_stride,
                       const screen_rect &r, int scale, const pixels32 &dst) {
    if (scale < 1) return {0, 0, 0, 0};
    screen_rect s = clip(r, src_w, src_h);
    if (is_empty(s)) return s;
    // The window rectangle the screen rectangle covers, cut to the window buffer. Its left
    // and top edges lie on block edges (s.x, s.y >= 0); the right and bottom may cut a block.
    screen_rect w =
        clip({s.x * scale, s.y * scale, s.w * scale, s.h * scale}, dst.width, dst.height);
    if (is_empty(w)) return w;
    const size_t row_bytes = (size_t)w.w * 4;
    int wy = w.y, sy = s.y;
    if (scale == 2 && w.w % 2 == 0) {
        // Whole blocks across: the common window scale takes its rows two at a time.
        for (; wy + 2 <= w.y + w.h; wy += 2, ++sy) {
            uint32_t *first = dst.data + (size_t)wy * dst.stride + w.x;
            widen_pair_2(first, first + dst.stride, src + (size_t)sy * src_stride + s.x, w.w / 2);
        }
    }
    while (wy < w.y + w.h) {
        uint32_t *first = dst.data + (size_t)wy * dst.stride + w.x;
        widen(first, src + (size_t)sy * src_stride + s.x, w.w, scale);
        // The block's other rows repeat its first.
        int rows = std::min(scale, w.y + w.h - wy);
        for (int k = 1; k < rows; ++k)
            std::memcpy(first + (size_t)k * dst.stride, first, row_bytes);
        wy += rows;
        ++sy;
    }
    return w;
}

} // namespace tavorin_sdl
