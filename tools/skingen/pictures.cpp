// The folder and file name of each picture of the lists.
#include "pictures.h"

namespace skin {

namespace {

struct PictureFile {
    Folder folder;
    const char *name;
};

const PictureFile kFiles[kPictureCount] = {
#define SKIN_PICTURE(name) {Folder::Device, #name ".png"},
#include "skin_pictures.inc"
#undef SKIN_PICTURE
#define PROGRAM_BITMAP(id, name) {Folder::App, "bitmap_" #id ".png"},
#include "bitmaps.inc"
#undef PROGRAM_BITMAP
#define PROGRAM_ICON(id, name, size) {Folder::App, "icon_" #id "_" #size ".png"},
#include "icons.inc"
#undef PROGRAM_ICON
};

} // namespace

Folder folder_of(Picture p) {
    return kFiles[static_cast<int>(p)].folder;
}

std::string file_name_of(Picture p) {
    return kFiles[static_cast<int>(p)].name;
}

} // namespace skin
