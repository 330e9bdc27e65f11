// The program's table of image files against the device's list of skin pictures: the
// program loads every skin file the device ships, each into one slot, and no file the
// device does not have.
#include "render/images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

TEST(SkinList, TheProgramsImageFilesAreTheDevicesSkinPictures)
{
    std::vector<std::u16string> device = {
#define SKIN_PICTURE(name) u"\\Windows\\" #name ".png",
#include "device/skin_pictures.inc"
#undef SKIN_PICTURE
    };
    std::vector<std::u16string> program;
    for (const ImageFile &f : g_aImageFile)
        program.push_back(f.pszPath);
    std::sort(device.begin(), device.end());
    std::sort(program.begin(), program.end());
    EXPECT_EQ(std::adjacent_find(program.begin(), program.end()), program.end())
        << "two slots load one file";
    EXPECT_EQ(program, device);
}

} // namespace
