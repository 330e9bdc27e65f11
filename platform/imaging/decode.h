// PNG decoding and the image objects of the Imaging API. Internal to the imaging piece.
#pragma once

#include "imaging.h"

#include <cstddef>
#include <cstdint>
#include <pixman.h>
#include <vector>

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

// What a PNG's header says of the image.
struct png_header {
    uint32_t width = 0, height = 0;
    bool has_alpha = false; // the file has an alpha channel or transparency
};

// True when decode_png is sure to decode the data, found without decoding the pixels; the
// header is then filled in. False says only "not sure": the data may still decode.
bool png_sure_to_decode(const uint8_t *data, size_t size, png_header *out);

// A new image object owning pixels, with one reference.
IImage *new_png_image(const decoded_png &png);
// A new image object for PNG data that png_sure_to_decode accepted, with one reference;
// it keeps the data and decodes it when the pixels are first needed.
IImage *new_deferred_png_image(const png_header &header, std::vector<uint8_t> data);

// How many scaled copies an image made by new_png_image keeps now (0 for other images).
size_t imaging_cached_copies(IImage *image);

// A new imaging factory with one reference.
IImagingFactory *new_imaging_factory();

// The factory and image objects alive now, so tests can prove that reference counts free.
int imaging_live_objects();
void imaging_object_created();
void imaging_object_destroyed();

} // namespace plat
