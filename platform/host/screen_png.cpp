// Screenshots of the device screen for the hosts that write them: 8-bit RGB PNG through
// libpng, with a fixed compression level and filter and no time chunk, so the same screen
// always gives the same bytes.
#include "plat/script.h"

#include "plat/host.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pixman.h>
#include <png.h>
#include <unistd.h>
#include <vector>

namespace plat::script {

bool write_screen_png(const std::string &path, std::string &error) {
    pixman_image_t *screen = plat::screen_image();
    int w = pixman_image_get_width(screen), h = pixman_image_get_height(screen);
    const uint32_t *pixels = pixman_image_get_data(screen);
    int stride = pixman_image_get_stride(screen) / 4;

    // Opened without blocking, so that a FIFO nobody reads is an error rather than a wait;
    // the writes then block as usual.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    FILE *f = nullptr;
    if (fd >= 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
        f = ::fdopen(fd, "wb");
    if (!f) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row((size_t)w * 3);
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png))) {
        ok = false;
    } else if (ok) {
        png_init_io(png, f);
        png_set_compression_level(png, 6);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) {
            const uint32_t *src = pixels + (size_t)y * stride;
            for (int x = 0; x < w; ++x) {
                row[x * 3] = (png_byte)(src[x] >> 16);
                row[x * 3 + 1] = (png_byte)(src[x] >> 8);
                row[x * 3 + 2] = (png_byte)src[x];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(f) != 0) ok = false;
    if (!ok) error = "cannot write \"" + path + "\"";
    return ok;
}

} // namespace plat::script
