/*
 * Writes a Canvas as an 8-bit PNG through libpng, and reads back only the header of an existing
 * file. Both functions return false with a message starting with the path on failure, and leave
 * error untouched on success. Since libpng reports its errors by longjmp, each function arms
 * setjmp once its structs exist and frees them in that branch as well as on the normal path.
 */
#include "png_io.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace skin {

namespace {

// A unique_ptr skips its deleter when null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

bool write_png(const std::string &path, const Canvas &canvas, bool with_alpha, std::string &error,
               RowFilter filter) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, since info stays null when png is null.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = path + ": out of memory";
        return false;
    }
    // The row data must outlive the longjmp target, so it is built first.
    const std::vector<std::uint8_t> data = canvas.bytes(with_alpha);
    // Must match the packing of bytes(), which has no row padding: 50 pixels take 200 bytes with
    // alpha, 150 without.
    const size_t stride = static_cast<size_t>(canvas.width()) * (with_alpha ? 4 : 3);
    std::vector<png_bytep> rows(canvas.height());
    for (int y = 0; y < canvas.height(); ++y)
        rows[y] = const_cast<png_bytep>(data.data() + stride * y);

    // Errors in the calls below land here. Do not create objects with destructors after this
    // point, because the jump would skip them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = path + ": libpng could not write the file";
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    if (filter == RowFilter::None) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, canvas.width(), canvas.height(), 8,
                 with_alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // Pushes out buffered data so that a late write error, such as a full disk, is reported;
    // FileCloser ignores the result of fclose.
    if (std::fflush(file.get()) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool read_png_header(const std::string &path, PngHeader &header, std::string &error) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    png_byte sig[8];
    if (std::fread(sig, 1, sizeof sig, file.get()) != sizeof sig ||
        png_sig_cmp(sig, 0, sizeof sig) != 0) {
        error = path + ": not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = path + ": out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = path + ": damaged PNG header";
        return false;
    }
    png_init_io(png, file.get());
    // The signature has already been read from the stream, so libpng must be told not to expect it
    // again.
    png_set_sig_bytes(png, sizeof sig);
    // Stops before the image data, so no pixels are decoded.
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    header.width = static_cast<int>(png_get_image_width(png, info));
    header.height = static_cast<int>(png_get_image_height(png, info));
    header.has_alpha = type == PNG_COLOR_TYPE_RGBA;
    // Palette, grey and 16-bit files still return true from this function, but with rgb8 false.
    header.rgb8 = png_get_bit_depth(png, info) == 8 &&
                  (type == PNG_COLOR_TYPE_RGBA || type == PNG_COLOR_TYPE_RGB);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace skin
