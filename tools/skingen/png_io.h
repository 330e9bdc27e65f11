// Writing the pictures as PNG files with libpng, and reading back the
// header of a written file for the size check.
#pragma once

#include <string>

#include "canvas.h"

namespace skin {

// How the rows are filtered before compression: libpng's choice per row gives the
// smallest file; no filter gives a file a little larger that decodes in two thirds of
// the time, for the pictures decoded at every start.
enum class RowFilter { Adaptive, None };

// Writes the canvas to path as 8-bit RGBA (with_alpha) or RGB. The output
// has no time or text chunks and a fixed zlib level, so the same canvas
// always gives the same bytes. Returns false and fills error on failure.
bool write_png(const std::string &path, const Canvas &canvas, bool with_alpha, std::string &error,
               RowFilter filter = RowFilter::Adaptive);

struct PngHeader {
    int width = 0;
    int height = 0;
    bool has_alpha = false; // colour type RGBA (true) or RGB (false)
    bool rgb8 = false;      // 8 bits per channel, RGB or RGBA colour type
};

// Reads the header of a PNG file. Returns false and fills error when the
// file is missing or is not a PNG that libpng can read.
bool read_png_header(const std::string &path, PngHeader &header, std::string &error);

} // namespace skin
