// The image and factory objects of the Imaging API. Internal to the imaging piece.
#pragma once

#include "imaging.h"
#include "png/decode.h"

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

// A new image object owning pixels, with one reference.
IImage *new_png_image(const decoded_png &png);
// A new image object for PNG data that png_sure_to_decode accepted, with one reference: it
// keeps the data, and the pixels that check took, and decodes at the first Draw.
IImage *new_deferred_png_image(const png_header &header, std::vector<uint8_t> data);

// Gives an image the label of the device picture it was made from (picture_labels.inc):
// drawn, it stands in the off-screen model as that text. Images of other kinds ignore it.
void set_image_label(IImage *image, std::u16string label);
// The label of a device file's picture (a path such as \Windows\unit_area.png), or empty.
std::u16string device_picture_label(const WCHAR *device_path);

// How many scaled copies an image made by new_png_image keeps now (0 for other images).
size_t imaging_cached_copies(IImage *image);

// A new imaging factory with one reference.
IImagingFactory *new_imaging_factory();

// The factory and image objects alive now, so tests can prove that reference counts free.
int imaging_live_objects();
void imaging_object_created();
void imaging_object_destroyed();

} // namespace plat
