// The device's one PNG decoder, for every picture it shows: the Imaging API's images, the
// bitmaps and icons of a program's resources. Internal to the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <pixman.h>

namespace plat {

// The largest width and height the device decodes.
constexpr uint32_t image_max_side = 4096;

struct decoded_png {
    pixman_image_t *pixels = nullptr; // a8r8g8b8 premultiplied, or x8r8g8b8 when opaque
    bool has_alpha = false;           // the file has an alpha channel or transparency
};

// Decodes a PNG of any colour type, depth and interlacing. False (and no image) for data
// that is not a complete, valid PNG or whose sides exceed image_max_side.
bool decode_png(const uint8_t *data, size_t size, decoded_png *out);

} // namespace plat
