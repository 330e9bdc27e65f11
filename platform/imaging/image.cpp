// The Imaging API's image object for decoded PNGs. Stands in for IImage: reference counts,
// GetImageInfo, GetPhysicalDimension (in 0.01 mm at 96 dpi) and Draw, which composites the
// image (or the part srcRect names, in 0.01 mm as the API measures it) scaled into a
// rectangle of a device context, blended over what is there. Scaling is bilinear when
// enlarging and area-averaging (pixman's separable box convolution) when reducing, so small
// icons stay crisp. The scaled pixels are kept per source part and destination size, so
// drawing the same image at the same size again is one plain composite; a picture whose
// alpha is full everywhere (most skin pictures) is copied rather than blended, which gives
// the same pixels. An image made from PNG data the factory found sure to decode keeps the
// data and decodes it at the first Draw, so images that are never drawn cost no decoding.
// SetImageFlags, PushIntoSink and GetThumbnail are not offered (E_NOTIMPL).
#include "imaging/com_object.h"
#include "imaging/objects.h"

#include "device/device.h"
#include "gdi/surface.h"
#include "gdi/text_runs.h"

#include <cstdlib>
#include <vector>

namespace plat {
namespace {

// {B96B3CAF-0728-11D3-9D7B-0000F81EF32E}: the raw data format of PNG images.
const GUID png_format = {
    0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

constexpr double dpi = 96.0;
constexpr double himetric_per_inch = 2540.0;
// Scaled copies larger than this are not kept: they are drawn straight from the source.
constexpr int cache_max_side = 4096;
// How many scaled copies an image keeps; the least recently used one goes first.
constexpr size_t cache_entries = 8;
// The largest destination side Draw accepts.
constexpr int64_t max_side = 32767;

int himetric_to_pixels(LONG v) {
    return (int)((double)v * dpi / himetric_per_inch + 0.5);
}

struct part {
    int x, y, w, h;
    bool operator==(const part &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

struct scaled_copy {
    part source;
    int width, height;
    pixman_image_t *pixels;
    bool opaque; // every pixel has full alpha
};

// True when every pixel of an a8r8g8b8 image has full alpha. Blending such pixels over
// anything gives the pixels themselves, so they can be copied instead.
bool fully_opaque(pixman_image_t *image) {
    if (pixman_image_get_format(image) != PIXMAN_a8r8g8b8) return false;
    int w = pixman_image_get_width(image), h = pixman_image_get_height(image);
    int stride = pixman_image_get_stride(image);
    const uint8_t *base = reinterpret_cast<const uint8_t *>(pixman_image_get_data(image));
    for (int y = 0; y < h; y++) {
        const uint32_t *row = reinterpret_cast<const uint32_t *>(base + (size_t)y * stride);
        uint32_t all = 0xff000000u;
        for (int x = 0; x < w; x++)
            all &= row[x];
        if (all != 0xff000000u) return false;
    }
    return true;
}

// Composites w x h of source at (sx, sy) over dst at (dx, dy). An opaque source over a
// 32-bit destination of the same channel order is a plain copy of rows (blending gives
// exactly the source pixels there, alpha included), which pixman's blit does fastest.
void draw_over(pixman_image_t *source, bool opaque, int sx, int sy, pixman_image_t *dst, int dx,
               int dy, int w, int h) {
    pixman_format_code_t df = pixman_image_get_format(dst);
    if (opaque && (df == PIXMAN_x8r8g8b8 || df == PIXMAN_a8r8g8b8) &&
        pixman_blt(pixman_image_get_data(source), pixman_image_get_data(dst),
                   pixman_image_get_stride(source) / 4, pixman_image_get_stride(dst) / 4, 32, 32,
                   sx, sy, dx, dy, w, h))
        return;
    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, dst, sx, sy, 0, 0, dx, dy, w, h);
}

// The reconstruction kernel for reducing by a factor: at a whole factor each destination
// pixel covers whole source pixels, so sampling them directly is the exact average (the box
// kernel would let a sliver of the neighbours in through pixman's quantised phases); at
// other factors the box kernel averages the partly covered pixels by area.
pixman_kernel_t reconstruction_for(double factor) {
    return factor == (double)(long)factor ? PIXMAN_KERNEL_IMPULSE : PIXMAN_KERNEL_BOX;
}

// Sets the filter and transform that map a dst_w x dst_h destination onto the whole of
// source, with the destination's (0, 0) at source pixel (offset_x, offset_y) scaled.
void set_scaling(pixman_image_t *source, int src_w, int src_h, int dst_w, int dst_h,
                 int offset_x = 0, int offset_y = 0) {
    double sx = (double)src_w / dst_w, sy = (double)src_h / dst_h;
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    t.matrix[0][2] = pixman_double_to_fixed(offset_x * sx);
    t.matrix[1][2] = pixman_double_to_fixed(offset_y * sy);
    pixman_image_set_transform(source, &t);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    if (sx > 1.0 || sy > 1.0) {
        // Reducing: each destination pixel averages the source area it covers (box
        // sampling), never narrower than one source pixel in a direction that grows.
        double fx = sx > 1.0 ? sx : 1.0, fy = sy > 1.0 ? sy : 1.0;
        int n = 0;
        pixman_fixed_t *params = pixman_filter_create_separable_convolution(
            &n, pixman_double_to_fixed(fx), pixman_double_to_fixed(fy), reconstruction_for(fx),
            reconstruction_for(fy), PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
        if (params) {
            pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
            std::free(params);
            return;
        }
    }
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}

class png_image final : public com_object<IImage> {
  public:
    explicit png_image(const decoded_png &png)
        : com_object(IID_IImage), width_(pixman_image_get_width(png.pixels)),
          height_(pixman_image_get_height(png.pixels)), has_alpha_(png.has_alpha) {
        adopt_pixels(png.pixels);
    }

    png_image(const png_header &header, std::vector<uint8_t> data)
        : com_object(IID_IImage), width_((int)header.width), height_((int)header.height),
          has_alpha_(header.has_alpha), encoded_(std::move(data)) {}

    ~png_image() {
        for (scaled_copy &c : cache_)
            pixman_image_unref(c.pixels);
        if (pixels_)
            pixman_image_unref(pixels_);
        else if (!encoded_.empty())
            give_back_pixels(header());
    }

    HRESULT GetPhysicalDimension(SIZE *size) override {
        if (!size) return E_POINTER;
        size->cx = (LONG)(width() * himetric_per_inch / dpi + 0.5);
        size->cy = (LONG)(height() * himetric_per_inch / dpi + 0.5);
        return S_OK;
    }

    HRESULT GetImageInfo(ImageInfo *info) override {
        if (!info) return E_POINTER;
        info->RawDataFormat = png_format;
        info->PixelFormat = has_alpha_ ? PixelFormat32bppARGB : PixelFormat24bppRGB;
        info->Width = (UINT)width();
        info->Height = (UINT)height();
        info->TileWidth = (UINT)width();
        info->TileHeight = (UINT)height();
        info->Xdpi = dpi;
        info->Ydpi = dpi;
        info->Flags = has_alpha_ ? ImageFlagsHasAlpha : 0;
        return S_OK;
    }

    HRESULT SetImageFlags(UINT) override { return E_NOTIMPL; }
    HRESULT PushIntoSink(IImageSink *) override { return E_NOTIMPL; }
    HRESULT GetThumbnail(UINT, UINT, IImage **thumb) override {
        if (thumb) *thumb = nullptr;
        return E_NOTIMPL;
    }

    HRESULT Draw(HDC hdc, const RECT *dstRect, const RECT *srcRect) override;

    size_t cached_copies() const { return cache_.size(); }
    void set_label(std::u16string label) { label_ = std::move(label); }

  private:
    std::u16string label_;
    int width() const { return width_; }
    int height() const { return height_; }

    void adopt_pixels(pixman_image_t *pixels) {
        pixels_ = pixels;
        opaque_ = fully_opaque(pixels);
    }

    png_header header() const {
        png_header h;
        h.width = (uint32_t)width_;
        h.height = (uint32_t)height_;
        h.has_alpha = has_alpha_;
        return h;
    }

    // The pixels, decoded from the kept data the first time they are needed (with the share
    // of the pixel bound the check took); null when that fails, which the check rules out.
    pixman_image_t *pixels() {
        if (!pixels_ && !encoded_.empty()) {
            decoded_png png;
            if (decode_png(encoded_.data(), encoded_.size(), &png, png_alpha::premultiplied, true))
                adopt_pixels(png.pixels);
            else
                give_back_pixels(header());
            std::vector<uint8_t>().swap(encoded_);
        }
        return pixels_;
    }

    // A view of part of the pixels (no copy), to be unreferenced by the caller.
    pixman_image_t *view(const part &p) const {
        uint8_t *base = reinterpret_cast<uint8_t *>(pixman_image_get_data(pixels_));
        int stride = pixman_image_get_stride(pixels_);
        return pixman_image_create_bits(
            pixman_image_get_format(pixels_), p.w, p.h,
            reinterpret_cast<uint32_t *>(base + (size_t)p.y * stride + (size_t)p.x * 4), stride);
    }

    // The part of the image scaled to w x h, from the cache or made now; null when it is
    // too large to keep. *opaque tells whether every scaled pixel has full alpha.
    pixman_image_t *scaled(const part &p, int w, int h, bool *opaque) {
        for (size_t i = 0; i < cache_.size(); i++) {
            if (cache_[i].source == p && cache_[i].width == w && cache_[i].height == h) {
                scaled_copy hit = cache_[i];
                if (i != 0) {
                    cache_.erase(cache_.begin() + (long)i);
                    cache_.insert(cache_.begin(), hit);
                }
                *opaque = hit.opaque;
                return hit.pixels;
            }
        }
        if (w > cache_max_side || h > cache_max_side) return nullptr;
        pixman_image_t *out =
            pixman_image_create_bits(pixman_image_get_format(pixels_), w, h, nullptr, 0);
        pixman_image_t *src = view(p);
        if (!out || !src) {
            if (out) pixman_image_unref(out);
            if (src) pixman_image_unref(src);
            return nullptr;
        }
        set_scaling(src, p.w, p.h, w, h);
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, out, 0, 0, 0, 0, 0, 0, w, h);
        pixman_image_unref(src);
        if (cache_.size() >= cache_entries) {
            pixman_image_unref(cache_.back().pixels);
            cache_.pop_back();
        }
        *opaque = fully_opaque(out);
        cache_.insert(cache_.begin(), scaled_copy{p, w, h, out, *opaque});
        return out;
    }

    int width_, height_;
    bool has_alpha_;
    std::vector<uint8_t> encoded_;     // PNG data not decoded yet
    pixman_image_t *pixels_ = nullptr; // null until decoded
    bool opaque_ = false;              // every pixel has full alpha, so drawing copies
    std::vector<scaled_copy> cache_;
};

HRESULT png_image::Draw(HDC hdc, const RECT *dstRect, const RECT *srcRect) {
    if (!dstRect) return E_INVALIDARG;
    // The 64-bit sizes keep a rectangle spanning the whole 32-bit range from overflowing.
    int64_t dw64 = (int64_t)dstRect->right - dstRect->left;
    int64_t dh64 = (int64_t)dstRect->bottom - dstRect->top;
    if (dw64 <= 0 || dh64 <= 0) return S_OK; // nothing to draw
    // pixman's coordinates are 16.16 fixed point: larger sides cannot be scaled into.
    if (dw64 > max_side || dh64 > max_side) return E_INVALIDARG;
    int dw = (int)dw64, dh = (int)dh64;
    if (!pixels()) return E_FAIL;

    part p = {0, 0, width(), height()};
    if (srcRect) {
        int x1 = himetric_to_pixels(srcRect->left), y1 = himetric_to_pixels(srcRect->top);
        int x2 = himetric_to_pixels(srcRect->right), y2 = himetric_to_pixels(srcRect->bottom);
        if (x1 < 0 || y1 < 0 || x2 > width() || y2 > height() || x2 <= x1 || y2 <= y1)
            return E_INVALIDARG;
        p = {x1, y1, x2 - x1, y2 - y1};
    }

    // The surface with the solid fills it owes left pending: only the drawn area needs them.
    dc_surface surface;
    if (!get_dc_surface_deferred(hdc, &surface)) return E_INVALIDARG;
    HRESULT hr = S_OK;
    if (surface.image) {
        int64_t tx = (int64_t)surface.origin_x + dstRect->left;
        int64_t ty = (int64_t)surface.origin_y + dstRect->top;
        // Only what lies inside the DC's clip and the target's bounds is drawn.
        pixman_region32_t area;
        pixman_box32_t target_box = {0, 0, pixman_image_get_width(surface.image),
                                     pixman_image_get_height(surface.image)};
        int64_t x1 = tx > target_box.x1 ? tx : target_box.x1;
        int64_t y1 = ty > target_box.y1 ? ty : target_box.y1;
        int64_t x2 = tx + dw < target_box.x2 ? tx + dw : target_box.x2;
        int64_t y2 = ty + dh < target_box.y2 ? ty + dh : target_box.y2;
        pixman_region32_init(&area);
        if (x1 < x2 && y1 < y2) {
            pixman_region32_t box;
            pixman_region32_init_rect(&box, (int)x1, (int)y1, (unsigned)(x2 - x1),
                                      (unsigned)(y2 - y1));
            pixman_region32_intersect(&area, &box, &surface.clip);
            pixman_region32_fini(&box);
        }
        int nboxes = 0;
        pixman_box32_t *boxes = pixman_region32_rectangles(&area, &nboxes);
        if (nboxes > 0) {
            pixman_image_t *source = nullptr;
            bool own_source = false, direct = false, opaque = false;
            int offset_x = 0, offset_y = 0; // where the drawn part starts on source
            if (p.w == dw && p.h == dh) {
                // At its own size the part is drawn straight from the pixels.
                source = pixels_;
                offset_x = p.x;
                offset_y = p.y;
                opaque = opaque_;
            } else if (!(source = scaled(p, dw, dh, &opaque))) {
                // Too large to keep: scale straight from the pixels, box by box.
                source = view(p);
                own_source = direct = true;
                opaque = false;
            }
            if (source) {
                // An opaque picture replaces every pixel it covers; a blended one needs the
                // fills under it written first.
                prepare_dc_area(hdc, &area, opaque);
                for (int i = 0; i < nboxes; i++) {
                    const pixman_box32_t &b = boxes[i];
                    int sx = (int)(b.x1 - tx) + offset_x, sy = (int)(b.y1 - ty) + offset_y;
                    if (direct) {
                        // The box's offset goes into the transform, not the source position.
                        set_scaling(source, p.w, p.h, dw, dh, sx, sy);
                        sx = sy = 0;
                    }
                    draw_over(source, opaque, sx, sy, surface.image, b.x1, b.y1, b.x2 - b.x1,
                              b.y2 - b.y1);
                }
                if (own_source) pixman_image_unref(source);
                if (!label_.empty() && keeping_text_runs()) {
                    text_run r;
                    r.text = label_;
                    r.box = *pixman_region32_extents(&area);
                    r.layout = {(int32_t)tx, (int32_t)ty, (int32_t)(tx + dw), (int32_t)(ty + dh)};
                    r.height = 0;
                    r.color = r.background = CLR_INVALID;
                    r.picture = true;
                    gdi::runs_drawn(surface.image, &area, std::move(r));
                }
                if (surface.image == screen()) {
                    const pixman_box32_t *e = pixman_region32_extents(&area);
                    screen_damage(RECT{e->x1, e->y1, e->x2, e->y2});
                }
            } else {
                hr = E_OUTOFMEMORY;
            }
        }
        pixman_region32_fini(&area);
    }
    pixman_region32_fini(&surface.clip);
    return hr;
}

} // namespace

IImage *new_png_image(const decoded_png &png) {
    return new png_image(png);
}

IImage *new_deferred_png_image(const png_header &header, std::vector<uint8_t> data) {
    return new png_image(header, std::move(data));
}

void set_image_label(IImage *image, std::u16string label) {
    if (png_image *p = dynamic_cast<png_image *>(image)) p->set_label(std::move(label));
}

std::u16string device_picture_label(const WCHAR *device_path) {
    std::u16string path;
    for (const WCHAR *c = device_path; c && *c; ++c)
        path += *c >= u'A' && *c <= u'Z' ? (char16_t)(*c + 32) : *c;
#define PICTURE_LABEL(name, label)                                                                 \
    if (path == u"\\windows\\" #name ".png") return label;
#include "imaging/picture_labels.inc"
#undef PICTURE_LABEL
    return std::u16string();
}

size_t imaging_cached_copies(IImage *image) {
    png_image *p = dynamic_cast<png_image *>(image);
    return p ? p->cached_copies() : 0;
}

} // namespace plat
