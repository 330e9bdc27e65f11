// Writes PNGs for the imaging tests with libpng and binds the device to a temporary folder.
#include "png_writer.h"

#include "windows.h"

#include <cstdio>
#include <fstream>
#include <png.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace test {
namespace {

// Encodes pictures to PNG bytes through libpng and keeps the files of a temporary device folder.
// libpng hands its output piece by piece to a callback that appends to the string given as its io
// pointer. The device folder lives as long as its object, which records each path it writes so
// that the destructor can delete it.
void append(png_structp png, png_bytep data, png_size_t length) {
    std::string *out = static_cast<std::string *>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char *>(data), length);
}

// Nothing is buffered here, but passing no flush function would make libpng use its default, which
// takes the io pointer for a FILE.
void flush(png_structp) {}

int channels(int color_type) {
    switch (color_type) {
    case PNG_COLOR_TYPE_GRAY:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1; // palette
    }
}

} // namespace

std::string encode_png(const png_picture &picture) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, where the structs are freed before the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write the test PNG");
    }
    png_set_write_fn(png, &out, append, flush);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bit_depth, picture.color_type,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Only whole r, g, b triples count: 7 bytes give two entries.
    for (size_t i = 0; i + 2 < picture.palette.size(); i += 3)
        palette.push_back({picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), (int)palette.size());
    if (!picture.palette_alpha.empty())
        png_set_tRNS(png, info, picture.palette_alpha.data(), (int)picture.palette_alpha.size(),
                     nullptr);
    png_write_info(png, info);
    if (picture.bit_depth == 16)
        png_set_swap(png); // the samples below are little-endian 16-bit words
    // Rows are padded to whole bytes: five 1-bit grey pixels take (5 + 7) / 8 = 1 byte. The
    // samples must hold height times this many bytes.
    size_t row_bytes =
        ((size_t)picture.width * channels(picture.color_type) * picture.bit_depth + 7) / 8;
    std::vector<png_bytep> rows;
    for (int y = 0; y < picture.height; y++)
        rows.push_back(const_cast<png_bytep>(picture.samples.data() + y * row_bytes));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

device_files::device_files() {
    // A writable array, since mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/test_imaging_XXXXXX";
    if (!mkdtemp(dir)) throw std::runtime_error("no temporary folder");
    dir_ = dir;
    mkdir((dir_ + "/Windows").c_str(), 0700);
    plat::device_options options;
    options.files_dir = dir_;
    plat::device_init(host_, options);
}

// rmdir removes only empty folders, so the files go first, then Windows, then its parent.
device_files::~device_files() {
    for (const std::string &f : written_)
        std::remove(f.c_str());
    rmdir((dir_ + "/Windows").c_str());
    rmdir(dir_.c_str());
}

std::string device_files::write(const std::string &name, const std::string &bytes) {
    std::string path = dir_ + "/Windows/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    written_.push_back(path);
    return path;
}

} // namespace test
