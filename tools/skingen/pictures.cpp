// The folder, file name and (for an icon image) size of each picture of the lists.
#include "pictures.h"

namespace skin {

namespace {

struct PictureFile {
    Folder folder;
    const char *name;
    int size;
};

const PictureFile kFiles[kPictureCount] = {
#define SKIN_PICTURE(name) {Folder::Device, #name ".png", 0},
#include "skin_pictures.inc"
#undef SKIN_PICTURE
#define PROGRAM_BITMAP(id, name) {Folder::App, "bitmap_" #id ".png", 0},
#include "bitmaps.inc"
#undef PROGRAM_BITMAP
#define PROGRAM_ICON(id, name, size) {Folder::App, "icon_" #id "_" #size ".png", size},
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

int listed_size_of(Picture p) {
    return kFiles[static_cast<int>(p)].size;
}

} // namespace skin
