// Bitmaps and their pixels. Stands in for CreateCompatibleBitmap (always 32 bits a pixel,
// x8r8g8b8, like the device screen) and LoadBitmapW (an RT_BITMAP resource holds a PNG,
// read by the device's PNG decoder). Each resource is decoded once per process; every
// handle for it shares that store until something draws into it, which copies the pixels for that
// handle alone. So loading and deleting the same bitmaps at every paint costs a table
// lookup, not a decode. Also here: the fill and copy loops the drawing calls share, which
// report what they write into the screen as its damage.
#include "gdi/pixels.h"
#include "device/device.h"
#include "png/decode.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#endif
#include <cwchar>
#include <unordered_map>

namespace plat::gdi {

namespace {
// Larger bitmaps are refused: nothing on a 400-pixel screen needs them, and a bad size
// must fail cleanly rather than exhaust memory.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 1ll << 26;

bool size_ok(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && (long long)w * h <= kMaxPixels;
}
} // namespace

pixel_store *new_store(int width, int height) {
    if (!size_ok(width, height)) return nullptr;
    // pixman allocates cleared pixels when it is given none: a new bitmap is black.
    pixman_image_t *img = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, nullptr, 0);
    if (!img) return nullptr;
    return new pixel_store{1, img, width, height, {}};
}

void retain(pixel_store *store) {
    if (store) ++store->refs;
}

void release(pixel_store *store) {
    if (store && --store->refs == 0) {
        drop_pending(store);
        pixman_image_unref(store->image);
        delete store;
    }
}

pixman_image_t *writable_pixels(bitmap_data &bm) {
    pixel_store *s = bm.pixels;
    if (!s) return nullptr;
    if (s->refs > 1) {
        int w = pixman_image_get_width(s->image), h = pixman_image_get_height(s->image);
        pixel_store *copy = new_store(w, h);
        if (!copy) return nullptr;
        settle_all(s);
        std::memcpy(pixman_image_get_data(copy->image), pixman_image_get_data(s->image),
                    (size_t)pixman_image_get_stride(s->image) * h);
        release(s);
        bm.pixels = copy;
    }
    return bm.pixels->image;
}

bool dc_target(object &dc, bool for_write, target *out, bool deferred) {
    if (dc.dc.memory) {
        object *bm = lookup(dc.dc.bitmap, kind::bitmap);
        if (!bm || !bm->bitmap.pixels) return false;
        // The stock 1 x 1 bitmap is shared by every fresh memory DC and is not copied.
        out->image =
            for_write && !bm->stock ? writable_pixels(bm->bitmap) : bm->bitmap.pixels->image;
        out->origin_x = out->origin_y = 0;
        out->clip = nullptr;
        out->store = bm->bitmap.pixels;
        if (out->image && !deferred) settle_all(out->store);
        return out->image != nullptr;
    }
    if (!dc.dc.target) return false;
    out->image = dc.dc.target;
    out->origin_x = dc.dc.origin_x;
    out->origin_y = dc.dc.origin_y;
    out->clip = &dc.dc.clip;
    out->store = nullptr;
    return true;
}

clip_scope::clip_scope(pixman_image_t *image, const pixman_region32_t *clip)
    : image_(image), set_(clip != nullptr) {
    if (set_) pixman_image_set_clip_region32(image_, const_cast<pixman_region32_t *>(clip));
}

clip_scope::~clip_scope() {
    if (set_) pixman_image_set_clip_region32(image_, nullptr);
}

void clip_to_rect(const target &t, int x1, int y1, int x2, int y2, pixman_region32_t *out) {
    int w = pixman_image_get_width(t.image), h = pixman_image_get_height(t.image);
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > w) x2 = w;
    if (y2 > h) y2 = h;
    if (x2 <= x1 || y2 <= y1) {
        pixman_region32_init(out);
        return;
    }
    if (t.clip) {
        pixman_region32_init(out);
        pixman_region32_intersect_rect(out, const_cast<pixman_region32_t *>(t.clip), x1, y1,
                                       (unsigned)(x2 - x1), (unsigned)(y2 - y1));
    } else {
        pixman_region32_init_rect(out, x1, y1, (unsigned)(x2 - x1), (unsigned)(y2 - y1));
    }
}

namespace {
// The wide-character fill writes 32-bit units: pixels, on this platform.
static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wmemset must fill 32-bit units");

bool is_argb32(pixman_format_code_t f) {
    return f == PIXMAN_x8r8g8b8 || f == PIXMAN_a8r8g8b8;
}
} // namespace

void fill_boxes(pixman_image_t *image, const pixman_box32_t *boxes, int n, COLORREF color) {
    if (n <= 0) return;
    if (!is_argb32(pixman_image_get_format(image))) {
        pixman_color_t pc = to_pixman_color(color);
        pixman_image_fill_boxes(PIXMAN_OP_SRC, image, &pc, n, const_cast<pixman_box32_t *>(boxes));
        return;
    }
    // The pixel pixman's SRC fill writes for an opaque colour in either format.
    wchar_t pixel = (wchar_t)to_pixel(color);
    char *base = (char *)pixman_image_get_data(image);
    int stride = pixman_image_get_stride(image);
    int width = pixman_image_get_width(image);
    for (int i = 0; i < n; ++i) {
        const pixman_box32_t &b = boxes[i];
        int w = b.x2 - b.x1;
        if (w <= 0 || b.y2 <= b.y1) continue;
        wchar_t *row = (wchar_t *)(base + (ptrdiff_t)b.y1 * stride) + b.x1;
        if (b.x1 == 0 && w == width && stride == width * 4) {
            // Whole rows back to back: one fill for the block.
            std::wmemset(row, pixel, (size_t)w * (size_t)(b.y2 - b.y1));
            continue;
        }
        for (int y = b.y1; y < b.y2; ++y) {
            std::wmemset(row, pixel, (size_t)w);
            row = (wchar_t *)((char *)row + stride);
        }
    }
    plat::screen_written(image, boxes, n);
}

namespace {

// Unchanged rows that end a band of changed ones; fewer stay inside the band.
constexpr int kBandGap = 8;

#if defined(__SSE2__)
// For four pixels from a and b: a bit for each byte that is equal.
inline int equal_bytes(const uint32_t *a, const uint32_t *b) {
    __m128i x = _mm_loadu_si128((const __m128i *)a), y = _mm_loadu_si128((const __m128i *)b);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(x, y));
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define TAVORIN_AVX2_SPAN 1
// changed_span with eight pixels to a compare, for processors that have AVX2: the build
// targets the baseline x86-64, and a changed row of a repaint is mostly scanned, not copied.
__attribute__((target("avx2"))) bool changed_span_avx2(const uint32_t *a, const uint32_t *b, int n,
                                                       int *left, int *right) {
    auto equal_8 = [](const uint32_t *x, const uint32_t *y) __attribute__((target("avx2"))) {
        return (unsigned)_mm256_movemask_epi8(_mm256_cmpeq_epi32(
            _mm256_loadu_si256((const __m256i *)x), _mm256_loadu_si256((const __m256i *)y)));
    };
    auto equal_32 = [](const uint32_t *x, const uint32_t *y) __attribute__((target("avx2"))) {
        __m256i e = _mm256_cmpeq_epi32(_mm256_loadu_si256((const __m256i *)x),
                                       _mm256_loadu_si256((const __m256i *)y));
        for (int i = 8; i < 32; i += 8)
            e = _mm256_and_si256(e,
                                 _mm256_cmpeq_epi32(_mm256_loadu_si256((const __m256i *)(x + i)),
                                                    _mm256_loadu_si256((const __m256i *)(y + i))));
        return (unsigned)_mm256_movemask_epi8(e) == 0xffffffffu;
    };
    int l = 0, r = n;
    while (l + 32 <= n && equal_32(a + l, b + l))
        l += 32;
    for (; l + 8 <= n; l += 8) {
        unsigned eq = equal_8(a + l, b + l);
        if (eq != 0xffffffffu) {
            l += __builtin_ctz(~eq) / 4;
            break;
        }
    }
    while (l < n && a[l] == b[l])
        ++l;
    if (l == n) return false;
    while (r - 32 > l && equal_32(a + r - 32, b + r - 32))
        r -= 32;
    for (; r - 8 > l; r -= 8) {
        unsigned eq = equal_8(a + r - 8, b + r - 8);
        if (eq != 0xffffffffu) {
            // The last differing pixel of the eight ends the span.
            r = r - 8 + (31 - __builtin_clz(~eq)) / 4 + 1;
            break;
        }
    }
    while (a[r - 1] == b[r - 1])
        --r;
    *left = l;
    *right = r;
    return true;
}
#endif

// The span [*left, *right) of the n pixels of a and b that differ; false when none does.
// Most rows of a repaint are unchanged: the C library's compare, with the machine's widest
// loads, tells those apart first. In a changed row four pixels are compared at once from
// either end, the rest one by one.
bool changed_span(const uint32_t *a, const uint32_t *b, int n, int *left, int *right) {
    if (std::memcmp(a, b, (size_t)n * 4) == 0) return false;
#if defined(TAVORIN_AVX2_SPAN)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return changed_span_avx2(a, b, n, left, right);
#endif
    int l = 0, r = n;
#if defined(__SSE2__)
    for (; l + 4 <= n; l += 4) {
        int eq = equal_bytes(a + l, b + l);
        if (eq != 0xffff) {
            l += __builtin_ctz(~eq & 0xffff) / 4;
            break;
        }
    }
#endif
    while (l < n && a[l] == b[l])
        ++l;
    if (l == n) return false;
#if defined(__SSE2__)
    for (; r - 4 > l; r -= 4) {
        int eq = equal_bytes(a + r - 4, b + r - 4);
        if (eq != 0xffff) {
            // The last differing pixel of the four ends the span.
            r = r - 4 + (31 - __builtin_clz(~eq & 0xffff)) / 4 + 1;
            break;
        }
    }
#endif
    while (a[r - 1] == b[r - 1])
        --r;
    *left = l;
    *right = r;
    return true;
}

// A copy into the screen writes only the pixels that differ and reports their bands as
// damage: a program that repaints a whole window for a small change then costs the host
// only the change, and the rows that did not change are read, not written.
void copy_changed(const char *from, int ss, char *to, int ds, int dx, int dy, int w, int h) {
    pixman_box32_t band{0, 0, 0, 0};
    bool open = false;
    int quiet = 0;
    for (int y = 0; y < h; ++y, from += ss, to += ds) {
        int l, r;
        if (!changed_span((const uint32_t *)from, (const uint32_t *)to, w, &l, &r)) {
            if (open && ++quiet >= kBandGap) {
                plat::screen_written(plat::screen(), &band, 1);
                open = false;
            }
            continue;
        }
        std::memcpy(to + l * 4, from + l * 4, (size_t)(r - l) * 4);
        quiet = 0;
        if (!open) {
            band = {dx + l, dy + y, dx + r, dy + y + 1};
            open = true;
        } else {
            band = {std::min(band.x1, dx + l), band.y1, std::max(band.x2, dx + r), dy + y + 1};
        }
    }
    if (open) plat::screen_written(plat::screen(), &band, 1);
}

} // namespace

void copy_block(pixman_image_t *src, int sx, int sy, pixman_image_t *dst, int dx, int dy, int w,
                int h) {
    if (w <= 0 || h <= 0) return;
    pixman_format_code_t f = pixman_image_get_format(src);
    if (f == pixman_image_get_format(dst) && is_argb32(f)) {
        // The C library's copy moves each row with the machine's widest loads and stores,
        // in fewer instructions than pixman's blit for the row lengths of a screen.
        int ss = pixman_image_get_stride(src), ds = pixman_image_get_stride(dst);
        const char *from = (const char *)pixman_image_get_data(src) + (ptrdiff_t)sy * ss + sx * 4;
        char *to = (char *)pixman_image_get_data(dst) + (ptrdiff_t)dy * ds + dx * 4;
        if (dst == plat::screen()) {
            copy_changed(from, ss, to, ds, dx, dy, w, h);
            return;
        }
        for (int y = 0; y < h; ++y, from += ss, to += ds)
            std::memcpy(to, from, (size_t)w * 4);
        return;
    }
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, sx, sy, 0, 0, dx, dy, w, h);
    pixman_box32_t box{dx, dy, dx + w, dy + h};
    plat::screen_written(dst, &box, 1);
}

void note_written(const target &t, int x1, int y1, int x2, int y2) {
    if (t.image != plat::screen()) return;
    pixman_box32_t box{x1, y1, x2, y2};
    if (t.clip) {
        const pixman_box32_t *c = pixman_region32_extents(const_cast<pixman_region32_t *>(t.clip));
        box = {std::max(x1, c->x1), std::max(y1, c->y1), std::min(x2, c->x2), std::min(y2, c->y2)};
    }
    plat::screen_written(t.image, &box, 1);
}

pixman_color_t to_pixman_color(COLORREF c) {
    pixman_color_t pc;
    pc.red = (uint16_t)(GetRValue(c) * 257);
    pc.green = (uint16_t)(GetGValue(c) * 257);
    pc.blue = (uint16_t)(GetBValue(c) * 257);
    pc.alpha = 0xffff;
    return pc;
}

namespace {

struct decoded {
    pixel_store *store; // the cache's own reference; null when the PNG could not be read
    int bits_pixel;
};

// Decodes a PNG into a new store (its pixels keep their straight alpha in the unused top
// byte), or null when the decoder refuses the bytes.
decoded decode_resource(const void *data, DWORD size) {
    plat::decoded_png png;
    if (!plat::decode_png(static_cast<const uint8_t *>(data), size, &png,
                          plat::png_alpha::straight))
        return {nullptr, 0};
    return {new pixel_store{1,
                            png.pixels,
                            pixman_image_get_width(png.pixels),
                            pixman_image_get_height(png.pixels),
                            {}},
            png.has_alpha ? 32 : 24};
}

std::unordered_map<const void *, decoded> &decoded_resources() {
    // Kept for the life of the process, never destroyed: handles may outlive static data.
    static auto &cache = *new std::unordered_map<const void *, decoded>;
    return cache;
}

HBITMAP new_bitmap(pixel_store *store, int bits_pixel) {
    object *o;
    HGDIOBJ h = create(kind::bitmap, &o);
    if (!h) {
        release(store);
        return nullptr;
    }
    o->bitmap = {store, bits_pixel, nullptr};
    return (HBITMAP)h;
}

} // namespace

} // namespace plat::gdi

using namespace plat::gdi;

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    // Any DC, memory DCs included, is compatible with the 32-bit screen.
    if (hdc && !lookup(hdc, kind::dc)) return nullptr;
    pixel_store *store = new_store(cx, cy);
    if (!store) return nullptr;
    return new_bitmap(store, 32);
}

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    const void *data = nullptr;
    DWORD size = 0;
    if (!lpBitmapName || !plat::find_resource(hInstance, RT_BITMAP, lpBitmapName, &data, &size))
        return nullptr;
    auto &cache = decoded_resources();
    auto it = cache.find(data);
    if (it == cache.end()) it = cache.emplace(data, decode_resource(data, size)).first;
    if (!it->second.store) return nullptr;
    retain(it->second.store);
    return new_bitmap(it->second.store, it->second.bits_pixel);
}
