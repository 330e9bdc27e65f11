// The device's own fonts: the font table against the build's device files, the unit signs,
// per-character fallback between the device faces, the missing-glyph shape, face names the
// device does not know, and fonts read from the device files rather than the host.
#include "canvas.h"
#include "device/device.h"
#include "gdi/device_fonts.h"

#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// The picture of one text drawn white on black in a font of height 25.
std::string Drawn(const std::u16string &text, const char *face = "Tahoma",
                  LONG weight = FW_NORMAL) {
    Canvas c(60, 40);
    HFONT font = MakeFont(25, face, weight);
    HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, kWhite);
    RECT rc = {5, 5, 60, 40};
    DrawTextW(c.dc, text.c_str(), -1, &rc, DT_SINGLELINE);
    SelectObject(c.dc, old);
    DeleteObject(font);
    return c.picture();
}

bool HasInk(const std::string &picture) {
    return picture.find_first_not_of(" \n") != std::string::npos;
}

TEST(DeviceFonts, EveryFontOfTheTableIsADeviceFileInItsWeight) {
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (bool bold : {false, true}) {
        std::u16string first = plat::gdi::device_font_files(u"tahoma", bold).front();
        for (const char16_t *file : plat::gdi::all_device_font_files()) {
            SCOPED_TRACE(plat::to_utf8(file));
            std::string path = plat::device_file_path(file);
            ASSERT_FALSE(path.empty());
            FT_Face face = nullptr;
            ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
            EXPECT_STREQ(face->family_name, "DejaVu Sans");
            if (file == first) {
                EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0, bold);
            }
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(library);
}

TEST(DeviceFonts, EveryCharacterADeviceFaceHasIsDrawnAndOthersShowTheMissingGlyph) {
    // U+1D5A0 and U+1D5D4 (sans-serif A, plain and bold) are each in one device face only,
    // so they show that a character the first face lacks comes from the other. U+0378 is
    // unassigned: no face has it, and it shows the missing-glyph shape.
    const std::u16string chars[] = {u"ℓ", u"²", u"³", u"°", u"\U0001D5A0", u"\U0001D5D4"};
    for (LONG weight : {FW_NORMAL, FW_BOLD}) {
        std::string missing = Drawn(u"\u0378", "Tahoma", weight);
        EXPECT_TRUE(HasInk(missing));
        EXPECT_EQ(Drawn(u"\uFFFF", "Tahoma", weight), missing);
        for (const std::u16string &text : chars) {
            SCOPED_TRACE(plat::to_utf8(text) + (weight == FW_BOLD ? " bold" : ""));
            std::string picture = Drawn(text, "Tahoma", weight);
            EXPECT_TRUE(HasInk(picture));
            EXPECT_NE(picture, missing);
        }
    }
}

TEST(DeviceFonts, AFaceNameTheDeviceDoesNotKnowDrawsLikeTahoma) {
    for (LONG weight : {FW_NORMAL, FW_BOLD}) {
        std::string tahoma = Drawn(u"Metre ℓ", "Tahoma", weight);
        for (const char *face : {"tahoma", "DejaVu Sans", "DejaVu Sans Mono", "Arial", ""}) {
            SCOPED_TRACE(face);
            EXPECT_EQ(Drawn(u"Metre ℓ", face, weight), tahoma);
        }
    }
}

TEST(DeviceFonts, TheFacesAreReadFromTheDeviceFiles) {
    // Without the regular face among the device files, regular text falls to the bold face.
    std::u16string regular = plat::gdi::device_font_files(u"tahoma", false).front();
    plat::remove_device_file(regular);
    EXPECT_EQ(Drawn(u"Metre"), Drawn(u"Metre", "Tahoma", FW_BOLD));
    EXPECT_TRUE(HasInk(Drawn(u"Metre")));
}

} // namespace
