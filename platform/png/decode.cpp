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
//
// png_sure_to_decode tells that a file will decode without decoding it, so that a picture
// loaded but not yet shown costs no decoding while its loader still learns at once whether
// it is usable. It accepts only plain files: not interlaced; IHDR first with valid fields
// and a size within the bounds; then at most a palette (palette pictures only, which need
// one) and a transparency chunk in the one form each colour type allows; then consecutive
// IDAT chunks, within the image-data bound. Every chunk up to the end of the image data
// must be whole with a matching CRC, and the image data must inflate exactly to the rows the
// header promises, zlib's checksum included, each row opening with a valid filter type.
// Anything else answers "not sure" and is left to the decoder. Inflating is much of the cost
// of decoding, but none of the unfiltering, converting and storing of pixels is done.
#include "png/decode.h"

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <memory>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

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

// Whether the file's image data stays within what rows inflating to needed bytes can take:
// stored blocks add 5 bytes to each 64 KB and zlib 6 to the stream; an eighth more leaves
// every encoder room.
bool image_data_within_bound(const uint8_t *data, size_t size, uint64_t needed) {
    return image_data_bytes(data, size) <= needed + needed / 8 + 1024;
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

// Chunks longer than this are left to the decoder by png_sure_to_decode.
constexpr uint32_t sure_chunk_max_bytes = 1u << 20;

bool is_letter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Samples per pixel of a colour type with a valid bit depth; 0 for an invalid pair.
int channels_of(int color_type, int depth) {
    switch (color_type) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? 1 : 0;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0;
    case 2:
        return depth == 8 || depth == 16 ? 3 : 0;
    case 4:
        return depth == 8 || depth == 16 ? 2 : 0;
    case 6:
        return depth == 8 || depth == 16 ? 4 : 0;
    default:
        return 0;
    }
}

// Inflates the image data into a buffer of exactly the expected size: true when the zlib
// stream ends, checksum and all, exactly there and with no input left over.
bool inflates_to(const std::string &compressed, size_t expected, uint8_t *out) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    z.avail_in = (uInt)compressed.size();
    z.next_out = out;
    z.avail_out = (uInt)expected;
    int ret = inflate(&z, Z_FINISH);
    bool ok = ret == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
    inflateEnd(&z);
    return ok;
}

} // namespace

bool decode_png(const uint8_t *data, size_t size, decoded_png *out, png_alpha alpha,
                bool pixels_taken) {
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
    if (w == 0 || h == 0 || w > image_max_side || h > image_max_side || pixels > picture_max_pixels)
        png_error(png, "too large");
    int bits_per_pixel = png_get_bit_depth(png, info) * png_get_channels(png, info);
    uint64_t needed = inflated_bytes(w, h, bits_per_pixel,
                                     png_get_interlace_type(png, info) != PNG_INTERLACE_NONE);
    if (!image_data_within_bound(data, size, needed)) png_error(png, "too much data");

    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (size_t)w * 4) png_error(png, "unexpected layout");

    if (!pixels_taken && !take_pixels(pixels)) png_error(png, "too many pictures");
    bool premultiplied = alpha == png_alpha::premultiplied && has_alpha;
    image = pixman_image_create_bits(premultiplied ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, (int)w,
                                     (int)h, nullptr, 0);
    if (!image) {
        if (!pixels_taken) pixels_alive -= pixels;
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

bool read_png_file(const std::string &host_path, std::vector<uint8_t> *bytes) {
    FILE *f = std::fopen(host_path.c_str(), "rb");
    if (!f) return false;
    bytes->resize(8);
    struct stat st;
    bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) &&
              std::fread(bytes->data(), 1, 8, f) == 8 && png_sig_cmp(bytes->data(), 0, 8) == 0 &&
              st.st_size <= (off_t)png_file_max_bytes;
    if (ok) {
        bytes->resize((size_t)st.st_size);
        ok = std::fread(bytes->data() + 8, 1, bytes->size() - 8, f) == bytes->size() - 8;
    }
    std::fclose(f);
    return ok;
}

bool png_sure_to_decode(const uint8_t *data, size_t size, png_header *out) {
    if (!data || !out || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;

    uint32_t width = 0, height = 0;
    uint64_t needed = 0; // the bytes the rows inflate to
    int depth = 0, color_type = 0, channels = 0;
    uint32_t palette_entries = 0;
    bool transparency = false, image_data = false;
    std::string compressed; // the image data, gathered from the consecutive IDAT chunks
    size_t pos = 8;
    for (int index = 0;; index++) {
        if (size - pos < 12) {
            if (image_data) break; // the file ends after its image data
            return false;
        }
        uint32_t length = be32(data + pos);
        const uint8_t *type = data + pos + 4;
        if (length > sure_chunk_max_bytes || size - pos - 12 < length) return false;
        for (int i = 0; i < 4; i++)
            if (!is_letter(type[i])) return false;
        const uint8_t *body = type + 4;
        if (crc32(crc32(0, nullptr, 0), type, length + 4) != be32(body + length)) return false;
        pos += 12 + (size_t)length;
        std::string name(reinterpret_cast<const char *>(type), 4);

        if (index == 0) {
            if (name != "IHDR" || length != 13) return false;
            width = be32(body);
            height = be32(body + 4);
            depth = body[8];
            color_type = body[9];
            channels = channels_of(color_type, depth);
            // Compression, filter and interlace methods: only 0 (no interlacing) is plain.
            if (width == 0 || height == 0 || width > image_max_side || height > image_max_side ||
                (uint64_t)width * height > picture_max_pixels || channels == 0 || body[10] != 0 ||
                body[11] != 0 || body[12] != 0)
                return false;
            needed = inflated_bytes(width, height, channels * depth, false);
            if (!image_data_within_bound(data, size, needed)) return false;
        } else if (name == "IDAT") {
            compressed.append(reinterpret_cast<const char *>(body), length);
            image_data = true;
        } else if (image_data) {
            break; // the image data ended with the chunk before; the decoder reads no further
        } else if (name == "PLTE") {
            if (color_type != 3 || palette_entries != 0 || length == 0 || length % 3 != 0 ||
                length / 3 > (1u << depth))
                return false;
            palette_entries = length / 3;
        } else if (name == "tRNS") {
            bool valid = (color_type == 0 && length == 2) || (color_type == 2 && length == 6) ||
                         (color_type == 3 && length >= 1 && length <= palette_entries);
            if (transparency || !valid) return false;
            transparency = true;
        } else {
            return false;
        }
    }
    if (color_type == 3 && palette_entries == 0) return false;

    std::unique_ptr<uint8_t[]> raw(new uint8_t[needed]);
    if (!inflates_to(compressed, (size_t)needed, raw.get())) return false;
    uint64_t row_bytes = needed / height;
    for (uint64_t y = 0; y < height; y++)
        if (raw[y * row_bytes] > 4) return false;
    if (!take_pixels((uint64_t)width * height)) return false;

    out->width = width;
    out->height = height;
    out->has_alpha = (color_type & 4) != 0 || transparency;
    return true;
}

void give_back_pixels(const png_header &header) {
    pixels_alive -= (uint64_t)header.width * header.height;
}

uint64_t decoded_pixels_alive() {
    return pixels_alive.load();
}

} // namespace plat
