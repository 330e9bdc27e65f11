// PNG decoding with libpng for every picture of the device. Every colour type is brought
// to 8-bit RGBA by libpng's own transforms (palette and low-depth grey expanded,
// transparency chunks made alpha, 16-bit scaled down, grey made RGB, interlacing undone),
// then turned into the pixel format pixman composites. Errors inside libpng come back
// through setjmp/longjmp; only plain data lives in the function that calls setjmp, so no
// destructor is skipped.
//
// Before anything is allocated for the pixels, the header's size is held against the
// per-picture and the all-pictures pixel bounds, and the image data in the file against
// what those rows can take: no more than the rows stored uncompressed, so a small picture
// cannot hide a stream that inflates to gigabytes. libpng inflates only as far as the rows
// need.
#include "png/decode.h"

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <sys/stat.h>
#include <vector>

namespace plat {
namespace {

std::atomic<uint64_t> pixels_alive{0};

void forget_pixels(pixman_image_t *, void *pixels) {
    pixels_alive -= (uint64_t)(uintptr_t)pixels;
}

// Takes pixels from the all-pictures bound; false when they do not fit.
bool take_pixels(uint64_t n) {
    uint64_t now = pixels_alive.load();
    do {
        if (n > pictures_max_pixels - now) return false;
    } while (!pixels_alive.compare_exchange_weak(now, now + n));
    return true;
}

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

uint32_t be32(const uint8_t *p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// The bytes of image data (IDAT) the file carries, found by walking its chunk headers; a
// chunk cut short counts what is there.
uint64_t image_data_bytes(const uint8_t *data, size_t size) {
    uint64_t total = 0;
    size_t pos = 8;
    while (size - pos >= 8) {
        uint64_t length = be32(data + pos);
        if (std::memcmp(data + pos + 4, "IDAT", 4) == 0)
            total += length < size - pos - 8 ? length : size - pos - 8;
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0 || length + 12 > size - pos) break;
        pos += (size_t)length + 12;
    }
    return total;
}

// The bytes the rows of a w x h picture inflate to: a filter byte and the packed samples
// per row, per pass when interlaced.
uint64_t inflated_bytes(uint32_t w, uint32_t h, int bits_per_pixel, bool interlaced) {
    auto rows = [bits_per_pixel](uint64_t pw, uint64_t ph) {
        return pw && ph ? ph * (1 + (pw * bits_per_pixel + 7) / 8) : 0;
    };
    if (!interlaced) return rows(w, h);
    uint64_t total = 0;
    for (int pass = 0; pass < 7; pass++)
        total += rows(PNG_PASS_COLS(w, pass), PNG_PASS_ROWS(h, pass));
    return total;
}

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
            }
            px[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}

} // namespace

bool decode_png(const uint8_t *data, size_t size, decoded_png *out, png_alpha alpha) {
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
    uint64_t pixels = (uint64_t)w * h;
    if (w == 0 || h == 0 || w > image_max_side || h > image_max_side ||
        pixels > picture_max_pixels)
        png_error(png, "too large");
    int bits_per_pixel = png_get_bit_depth(png, info) * png_get_channels(png, info);
    uint64_t needed = inflated_bytes(w, h, bits_per_pixel,
                                     png_get_interlace_type(png, info) != PNG_INTERLACE_NONE);
    // Stored blocks add 5 bytes to each 64 KB and zlib 6 to the stream; an eighth more
    // leaves every encoder room.
    if (image_data_bytes(data, size) > needed + needed / 8 + 1024) png_error(png, "too much data");

    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (size_t)w * 4) png_error(png, "unexpected layout");

    if (!take_pixels(pixels)) png_error(png, "too many pictures");
    bool premultiplied = alpha == png_alpha::premultiplied && has_alpha;
    image = pixman_image_create_bits(premultiplied ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, (int)w,
                                     (int)h, nullptr, 0);
    if (!image) {
        pixels_alive -= pixels;
        png_error(png, "out of memory");
    }
    pixman_image_set_destroy_function(image, forget_pixels, (void *)(uintptr_t)pixels);
    rows = static_cast<png_bytep *>(std::malloc(sizeof(png_bytep) * h));
    if (!rows) png_error(png, "out of memory");
    uint8_t *base = reinterpret_cast<uint8_t *>(pixman_image_get_data(image));
    int stride = pixman_image_get_stride(image);
    for (png_uint_32 y = 0; y < h; y++)
        rows[y] = base + (size_t)y * stride;
    png_read_image(png, rows);
    // The chunks after the image data (and the end marker) are not needed for the pixels,
    // so a file cut short after its last image row still shows.

    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    to_native_pixels(image, premultiplied);
    out->pixels = image;
    out->has_alpha = has_alpha;
    return true;
}

bool decode_png_file(const std::string &host_path, decoded_png *out) {
    FILE *f = std::fopen(host_path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> bytes(8);
    struct stat st;
    bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) &&
              std::fread(bytes.data(), 1, 8, f) == 8 && png_sig_cmp(bytes.data(), 0, 8) == 0 &&
              st.st_size <= (off_t)png_file_max_bytes;
    if (ok) {
        bytes.resize((size_t)st.st_size);
        ok = std::fread(bytes.data() + 8, 1, bytes.size() - 8, f) == bytes.size() - 8;
    }
    std::fclose(f);
    return ok && decode_png(bytes.data(), bytes.size(), out);
}

uint64_t decoded_pixels_alive() {
    return pixels_alive.load();
}

} // namespace plat
