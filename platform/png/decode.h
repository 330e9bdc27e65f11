// The device's one PNG decoder, for every picture it shows: the Imaging API's images and
// the bitmaps and icons of a program's resources. Pictures come from device files anyone
// may replace, so the decoder bounds what a file can cost before it spends it: the file's
// size, the image data against what the header's size needs, the pixels of one picture and
// of all decoded pictures alive together. What it refuses fails as a corrupt file does.
// Internal to the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <pixman.h>
#include <string>
#include <vector>

namespace plat {

// The largest width and height the device decodes.
constexpr uint32_t image_max_side = 4096;
// The most pixels one picture may have: all a 400 x 400 screen can show at once.
constexpr uint64_t picture_max_pixels = 400 * 400;
// The most pixels all decoded pictures alive together may have: eight screens' worth, room
// for any skin (the program's 22 skin pictures and its bitmaps hold 1.2 screens' worth)
// in 5 MB.
constexpr uint64_t pictures_max_pixels = 8 * picture_max_pixels;
// The largest picture file read: well above the largest picture decoded, stored without
// compression at 16 bits a sample (1.3 MB).
constexpr size_t png_file_max_bytes = 4 * 1024 * 1024;

struct decoded_png {
    pixman_image_t *pixels = nullptr;
    bool has_alpha = false; // the file has an alpha channel or transparency
};

// How the pixels come out. premultiplied: a8r8g8b8 premultiplied when the file has alpha,
// x8r8g8b8 when opaque, ready for pixman to composite. straight: always x8r8g8b8, its top
// byte holding the straight alpha (255 when opaque), as GDI bitmaps and icons keep it.
enum class png_alpha { premultiplied, straight };

// Decodes a PNG of any colour type, depth and interlacing. False (and no image) for data
// that is not a complete, valid PNG or that exceeds the bounds above. With pixels_taken the
// caller already holds the picture's share of the all-pictures bound (from
// png_sure_to_decode); the pixels made hold it from then on, and on failure it stays the
// caller's.
bool decode_png(const uint8_t *data, size_t size, decoded_png *out,
                png_alpha alpha = png_alpha::premultiplied, bool pixels_taken = false);

// Reads the regular file at a host path whole: the signature is checked before the rest is
// read, and a file larger than png_file_max_bytes is not read at all.
bool read_png_file(const std::string &host_path, std::vector<uint8_t> *bytes);

// What a PNG's header says of the picture.
struct png_header {
    uint32_t width = 0, height = 0;
    bool has_alpha = false; // the file has an alpha channel or transparency
};

// Tells, without decoding the pixels, that decode_png will decode the data; only plain
// files qualify (decode.cpp says which). When it will, the header is filled in and the
// picture's pixels are taken from the all-pictures bound, as decoding takes them: pass them
// on to decode_png (pixels_taken) or give them back. False says only "not sure": the data
// may still decode, and nothing was taken.
bool png_sure_to_decode(const uint8_t *data, size_t size, png_header *out);
void give_back_pixels(const png_header &header);

// The pixels of the decoded pictures alive now (freed when their image is).
uint64_t decoded_pixels_alive();

} // namespace plat
