// Every picture skingen draws, as the lists name them: the device's skin files
// (platform/device/skin_pictures.inc) and the program's bitmaps and icon images
// (program/app/bitmaps.inc, icons.inc). The drawing table refers to each one
// by its Picture; main.cpp refuses to write anything unless every picture of
// the lists has exactly one drawing.
#pragma once

#include <string>

namespace skin {

// Which output folder a picture belongs to.
enum class Folder { Device, App };

enum class Picture {
#define SKIN_PICTURE(name) name,
#include "skin_pictures.inc"
#undef SKIN_PICTURE
#define PROGRAM_BITMAP(id, name) name,
#include "bitmaps.inc"
#undef PROGRAM_BITMAP
#define PROGRAM_ICON(id, name, size) name##_##size,
#include "icons.inc"
#undef PROGRAM_ICON
};

constexpr int kPictureCount = 0
#define SKIN_PICTURE(name) +1
#include "skin_pictures.inc"
#undef SKIN_PICTURE
#define PROGRAM_BITMAP(id, name) +1
#include "bitmaps.inc"
#undef PROGRAM_BITMAP
#define PROGRAM_ICON(id, name, size) +1
#include "icons.inc"
#undef PROGRAM_ICON
    ;

// The folder a picture is written to and its file name there.
Folder folder_of(Picture p);
std::string file_name_of(Picture p);
// The width and height an icon image's row gives it; 0 for the other pictures.
int listed_size_of(Picture p);

} // namespace skin
