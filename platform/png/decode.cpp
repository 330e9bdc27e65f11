// PNG decoding with libpng for the Imaging API. Every colour type is brought to 8-bit RGBA
// by libpng's own transforms (palette and low-depth grey expanded, transparency chunks made
// alpha, 16-bit scaled down, grey made RGB, interlacing undone), then premultiplied into the
// pixel format pixman composites. Errors inside libpng come back through setjmp/longjmp;
// only plain data lives in the function that calls setjmp, so no destructor is skipped.
#include "png/decode.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <png.h>

namespace plat {
namespace {

struct memory_reader {
    const uint8_t *data;
    size_t size;
    size_t pos;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
    memory_reader *r = static_cast<memory_reader *>(png_get_io_ptr(png));
    if (length > r->size - r->pos) png_error(png, "truncated data");
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
}

void on_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Turns the RGBA bytes of each row, in place, into native 32-bit pixels.
void to_native_pixels(pixman_image_t *image, bool premultiply) {
    int w = pixman_image_get_width(image), h = pixman_image_get_height(image);
    int stride = pixman_image_get_stride(image);
    uint8_t *base = reinterpret_cast<uint8_t *>(pixman_image_get_data(image));
    for (int y = 0; y < h; y++) {
        uint8_t *row = base + (size_t)y * stride;
        uint32_t *px = reinterpret_cast<uint32_t *>(row);
        for (int x = 0; x < w; x++) {
            uint32_t r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2], a = row[4 * x + 3];
            if (premultiply) {
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            } else {
                a = 255;
            }
            px[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}

} // namespace

bool decode_png(const uint8_t *data, size_t size, decoded_png *out) {
    if (!data || !out || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    memory_reader reader = {data, size, 0};
    pixman_image_t *volatile image = nullptr;
    png_bytep *volatile rows = nullptr;
    volatile bool has_alpha = false;

    if (setjmp(png_jmpbuf(png))) {
        if (image) pixman_image_unref(image);
        std::free(rows);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, read_from_memory);
    png_set_user_limits(png, image_max_side, image_max_side);
    // Only the chunks that make the pixels are read (IHDR, PLTE, tRNS, IDAT, IEND); every
    // other chunk is skipped unread. libpng would otherwise allocate a buffer of the length
    // an ancillary chunk claims before finding the data short, so a file of a hundred bytes
    // could ask for gigabytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int color_type = png_get_color_type(png, info);
    has_alpha = (color_type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);

    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (w == 0 || h == 0 || w > image_max_side || h > image_max_side ||
        png_get_rowbytes(png, info) != (size_t)w * 4)
        png_error(png, "unexpected layout");

    image = pixman_image_create_bits(has_alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, (int)w, (int)h,
                                     nullptr, 0);
    rows = static_cast<png_bytep *>(std::malloc(sizeof(png_bytep) * h));
    if (!image || !rows) png_error(png, "out of memory");
    uint8_t *base = reinterpret_cast<uint8_t *>(pixman_image_get_data(image));
    int stride = pixman_image_get_stride(image);
    for (png_uint_32 y = 0; y < h; y++)
        rows[y] = base + (size_t)y * stride;
    png_read_image(png, rows);
    // The chunks after the image data (and the end marker) are not needed for the pixels,
    // so a file cut short after its last image row still shows.

    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    to_native_pixels(image, has_alpha);
    out->pixels = image;
    out->has_alpha = has_alpha;
    return true;
}

} // namespace plat
