// The device core through its calls: NKDbgPrintfW's lines, LoadStringW, LoadIconW,
// LoadAcceleratorsW, the display settings, device files and UTF-8 conversion.
#include "device/device.h"
#include "stub_program.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace {

// Drives the device core both through Windows calls and through its own plat functions. The
// fixture starts the core on a test host, from which the debug tests read back the lines written.
// Resource tests look up known entries of the stub program, such as string 1 and icon 101. The
// display and file tests first set the rotation or create the files, then query them. Text
// conversion needs no started core and so runs outside the fixture.
class DeviceTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so the core is started again with a
    // new host each time. The host member is already constructed when this runs.
    void SetUp() override {
        plat::device_options options;
        options.files_dir = TEST_FILES_DIR;
        plat::device_init(host, options);
    }
    test::host host;
};

struct DebugCase {
    const char16_t *text;
    std::vector<std::string> lines;
};

TEST_F(DeviceTest, DebugOutputSplitsLinesAndDropsLineEnds) {
    // A line end closes a line even when it is empty, so "\r\n" gives one empty line and "" gives
    // none. Spaces before the line end stay. The host receives UTF-8: U+2113 arrives as three
    // bytes.
    const DebugCase cases[] = {
        {u"<<<<<<<<< Back key >>>>>>>>> \r\n", {"<<<<<<<<< Back key >>>>>>>>> "}},
        {u"one\r\ntwo\r\n", {"one", "two"}},
        {u"no line end", {"no line end"}},
        {u"lf only\nnext", {"lf only", "next"}},
        {u"\r\n", {""}},
        {u"", {}},
        {u"caf\u00e9 \u2113", {"caf\xc3\xa9 \xe2\x84\x93"}},
    };
    for (const DebugCase &c : cases) {
        // The whole list is compared below, so lines from the case before must be gone.
        host.clear();
        NKDbgPrintfW(u"%s", c.text);
        EXPECT_EQ(host.debug(), c.lines) << plat::to_utf8(c.text);
    }
}

TEST_F(DeviceTest, DebugOutputFormatsItsArguments) {
    NKDbgPrintfW(u"%d-%s\r\n", 42, u"x");
    EXPECT_EQ(host.debug(), std::vector<std::string>{"42-x"});
}

TEST_F(DeviceTest, LoadStringCopiesAtMostTheBufferLessOne) {
    // The text has 7 units. A buffer of 8 holds it with its terminator, one of 7 cuts it to 6, and
    // one of 1 has room for the terminator only. The result leaves the terminator out.
    struct Case {
        int buffer;
        int result;
        std::u16string text;
    } cases[] = {{100, 7, u"Tavorin"}, {8, 7, u"Tavorin"}, {7, 6, u"Tavori"}, {1, 0, u""}};
    for (const Case &c : cases) {
        WCHAR buf[100];
        for (WCHAR &w : buf)
            w = u'#';
        EXPECT_EQ(LoadStringW(plat::program_instance(), 1, buf, c.buffer), c.result) << c.buffer;
        EXPECT_EQ(std::u16string(buf), c.text) << c.buffer;
    }
}

TEST_F(DeviceTest, LoadStringOfAMissingIdGivesAnEmptyText) {
    // Starts as non-empty text, so the zero checked below must have been written by the call.
    WCHAR buf[10] = {u'x', 0};
    EXPECT_EQ(LoadStringW(plat::program_instance(), 2, buf, 10), 0);
    EXPECT_EQ(buf[0], 0);
}

TEST_F(DeviceTest, ResourcesAreFoundByIdOrExactName) {
    const void *data = nullptr;
    DWORD size = 0;
    EXPECT_TRUE(
        plat::find_resource(plat::program_instance(), u"CEUX", u"HI_RES_AWARE", &data, &size));
    EXPECT_EQ(size, 3u);
    // Names are matched by case, so the lower-case spelling finds nothing.
    EXPECT_FALSE(
        plat::find_resource(plat::program_instance(), u"CEUX", u"hi_res_aware", &data, &size));
    // The title is a string: the same id of another type is not there.
    const LPCWSTR title = MAKEINTRESOURCEW(test::stub::kTitleString);
    EXPECT_FALSE(plat::find_resource(plat::program_instance(), RT_RCDATA, title, &data, &size));
    EXPECT_TRUE(plat::find_resource(plat::program_instance(), RT_STRING, title, &data, &size));
}

TEST_F(DeviceTest, LoadIconGivesTheLargestImageAndOneSharedHandle) {
    HICON icon = LoadIconW(plat::program_instance(), MAKEINTRESOURCEW(101));
    // Stops the test on a null handle, which icon_png below could not use.
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(plat::program_instance(), MAKEINTRESOURCEW(101)), icon);
    const void *data = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(plat::icon_png(icon, &data, &size));
    // Compares addresses, not bytes: icon_png must hand out the program's own image data rather
    // than a copy.
    EXPECT_EQ(data, test::stub::kIconLarge);
    EXPECT_EQ(LoadIconW(plat::program_instance(), MAKEINTRESOURCEW(102)), nullptr);
}

TEST_F(DeviceTest, NoAcceleratorTableExists) {
    EXPECT_EQ(LoadAcceleratorsW(plat::program_instance(), MAKEINTRESOURCEW(2)), nullptr);
}

TEST_F(DeviceTest, DisplaySettingsAnswerTheOrientation) {
    // A quarter turn swaps width and height, 240 by 400 becoming 400 by 240. All four orientations
    // stay distinct here, although QueryRotation folds them into two.
    struct Case {
        int degrees;
        DWORD dmdo;
        int cx, cy;
    } cases[] = {{0, DMDO_0, 240, 400},
                 {90, DMDO_90, 400, 240},
                 {180, DMDO_180, 240, 400},
                 {270, DMDO_270, 400, 240}};
    for (const Case &c : cases) {
        plat::set_screen_rotation(c.degrees);
        DEVMODEW dm = {};
        dm.dmSize = sizeof dm;
        dm.dmFields = DM_DISPLAYORIENTATION;
        // No DMDO constant has this value, so a call that left the field alone would fail in every
        // row. A zero would pass as DMDO_0 in the first.
        dm.dmDisplayOrientation = 99;
        EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, CDS_TEST, nullptr),
                  DISP_CHANGE_SUCCESSFUL);
        EXPECT_EQ(dm.dmDisplayOrientation, c.dmdo) << c.degrees;
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.cx) << c.degrees;
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.cy) << c.degrees;
        EXPECT_EQ(plat::screen_rotation(), c.degrees);
    }
}

TEST_F(DeviceTest, TurningTheScreenGivesABlackSurfaceOfTheNewSize) {
    plat::set_screen_rotation(90);
    pixman_image_t *s = plat::screen();
    EXPECT_EQ(pixman_image_get_width(s), 400);
    EXPECT_EQ(pixman_image_get_height(s), 240);
    EXPECT_EQ(pixman_image_get_format(s), PIXMAN_x8r8g8b8);
    // The mask drops the top byte, which carries no colour in the x8r8g8b8 format.
    EXPECT_EQ(pixman_image_get_data(s)[0] & 0xffffff, 0u);
    EXPECT_TRUE(plat::has_damage());
}

TEST_F(DeviceTest, DeviceFilesMapToTheFilesFolderAndScriptOverrides) {
    // The results are ignored because the folders may remain from an earlier run. The parent must
    // come first.
    mkdir(TEST_FILES_DIR, 0755);
    mkdir(TEST_FILES_DIR "/Windows", 0755);
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is looked up.
    std::ofstream(TEST_FILES_DIR "/Windows/unit_length.png") << "x";
    std::ofstream(TEST_FILES_DIR "/other.png") << "y";
    const std::string base = TEST_FILES_DIR;
    EXPECT_EQ(plat::device_file_path(u"\\Windows\\unit_length.png"),
              base + "/Windows/unit_length.png");
    // Case counts here too, and a path that leads to no file gives an empty string.
    EXPECT_EQ(plat::device_file_path(u"\\Windows\\UNIT_LENGTH.png"), "");
    EXPECT_EQ(plat::device_file_path(u"\\Windows\\missing.png"), "");
    EXPECT_EQ(plat::device_file_path(u"\\Windows\\..\\..\\etc\\passwd"), "");
    EXPECT_EQ(plat::device_file_path(u"\\Windows"), ""); // a folder is not a file

    // No unit_area.png was created in the folder, so the answer has to come from this override.
    plat::set_device_file(u"\\Windows\\unit_area.png", base + "/other.png");
    EXPECT_EQ(plat::device_file_path(u"\\Windows\\unit_area.png"), base + "/other.png");
    // This path was found in the folder without an override; removal has to hide it as well.
    plat::remove_device_file(u"\\Windows\\unit_length.png");
    EXPECT_EQ(plat::device_file_path(u"\\Windows\\unit_length.png"), "");
}

TEST(TextConversion, Utf8RoundTripsAndReplacesBrokenInput) {
    // The samples cover UTF-8 sequences of one to four bytes; U+1F600 is also a surrogate pair in
    // UTF-16.
    const std::u16string samples[] = {u"", u"abc", u"\u2113", u"\U0001F600", u"m\u00b2"};
    for (const auto &s : samples)
        EXPECT_EQ(plat::to_utf16(plat::to_utf8(s)), s);
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    EXPECT_EQ(plat::to_utf16("a\xff"
                             "b"),
              u"a\uFFFDb");
    // A sequence cut short gives one replacement character for each of its two bytes.
    EXPECT_EQ(plat::to_utf16("\xe2\x84"), u"\uFFFD\uFFFD");
    EXPECT_EQ(plat::quoted("say \"hi\" \\ ok"), "\"say \\\"hi\\\" \\\\ ok\"");
}

} // namespace
