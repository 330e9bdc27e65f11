// Skin images that are missing, do not decode or are refused for their size leave their
// slot empty: the program starts, paints what it can (an empty slot draws nothing, so what
// lies under it shows), opens both dropdowns in both orientations and exits normally.
#include "dump_text.h"
#include "hostile_png.h"
#include "screen_probe.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A host file in the work folder for the `file` command, named after the running test so
// that tests running side by side never share one.
std::string WriteHostFile(const std::string &name, const std::string &bytes)
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string owner = std::string(info->test_suite_name()) + "." + info->name();
    for (char &ch : owner)
        if (!std::isalnum((unsigned char)ch)) ch = '_';
    mkdir(REPLAY_WORK_DIR, 0755);
    std::string path = std::string(REPLAY_WORK_DIR) + "/" + owner + "_" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string SkinFile(const std::string &name)
{
    return ReadFileBytes(std::string(TAVORIN_DEVICE_FILES) + "/Windows/" + name);
}

const char *const kSkinFiles[] = {
#define SKIN_PICTURE(name) #name ".png",
#include "skin_pictures.inc"
#undef SKIN_PICTURE
};

struct BrokenSkinCase
{
    const char *name;
    std::string (*before)(); // script lines before `start`
};

void PrintTo(const BrokenSkinCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string MissingIcon()
{
    return "nofile \\Windows\\unit_length.png\n";
}

std::string GarbageRowImage()
{
    std::string junk;
    for (int i = 0; i < 3000; i++)
        junk += char((i * 7919 + 13) & 0xff);
    return "file \\Windows\\dropdown_list.png " + WriteHostFile("garbage.png", junk) + "\n";
}

std::string TruncatedRowImage()
{
    std::string png = SkinFile("dropdown_list.png");
    EXPECT_GT(png.size(), 100u);
    return "file \\Windows\\dropdown_list.png " +
           WriteHostFile("truncated.png", png.substr(0, 100)) + "\n";
}

std::string EmptyShadowImage()
{
    return "file \\Windows\\dropdown_shadow2.png " + WriteHostFile("empty.png", "") + "\n";
}

std::string EveryImageMissing()
{
    std::string s;
    for (const char *f : kSkinFiles)
        s += std::string("nofile \\Windows\\") + f + "\n";
    return s;
}

// Hostile pictures the decoder refuses, each as the category icon's file.
std::string OversizedIcon()
{
    return "file \\Windows\\unit_length.png " +
           WriteHostFile("oversized.png", test::zero_grey_png(4096, 4096)) + "\n";
}

std::string ZlibBombIcon()
{
    return "file \\Windows\\unit_length.png " +
           WriteHostFile("bomb.png", test::zero_grey_png(50, 50, 64u << 20)) + "\n";
}

std::string HugeNonPngIcon()
{
    std::string path = WriteHostFile("huge.png", "not a picture");
    EXPECT_EQ(truncate(path.c_str(), 200 << 20), 0); // sparse: no disk space taken
    return "file \\Windows\\unit_length.png " + path + "\n";
}

// Every slot holds a screen-sized picture: the first ones decode, the bound on all
// pictures together leaves the later slots empty.
std::string EveryImageScreenSized()
{
    std::string path = WriteHostFile("screen.png", test::zero_grey_png(400, 400));
    std::string s;
    for (const char *f : kSkinFiles)
        s += std::string("file \\Windows\\") + f + " " + path + "\n";
    return s;
}

const BrokenSkinCase kBrokenSkins[] = {
    {"MissingIcon", MissingIcon},
    {"GarbageRowImage", GarbageRowImage},
    {"TruncatedRowImage", TruncatedRowImage},
    {"EmptyShadowImage", EmptyShadowImage},
    {"EveryImageMissing", EveryImageMissing},
    {"OversizedIcon", OversizedIcon},
    {"ZlibBombIcon", ZlibBombIcon},
    {"HugeNonPngIcon", HugeNonPngIcon},
    {"EveryImageScreenSized", EveryImageScreenSized},
};

class BrokenSkin : public ::testing::TestWithParam<BrokenSkinCase>
{
};

// Every dropdown opened, a row pressed and released in each, a turn to landscape and the
// same there, then Exit: the texts are all written and the program ends with 0 (RunAndExit).
TEST_P(BrokenSkin, ProgramRunsAndExits)
{
    // Each press is dumped while held, then slides off every row before the lift, so no
    // row is chosen and the list stays open until its button closes it.
    using namespace test;
    const steps portrait_lists =
        // The category list, then the unit list.
        tap_category_button() + down(120, 175) + look() + move(120, 340) + up(120, 366) +
        tap_category_button() + tap_unit_button() + down(161, 183) + look() + move(161, 340) +
        up(161, 366) + tap_unit_button();
    const steps landscape_lists =
        // The same, the category list scrolled a row.
        tap_category_button(landscape) + drag(300, 176, 300, 126, 5) + down(100, 118) + look() +
        move(300, 150) + up(300, 176) + tap_category_button(landscape) +
        tap_unit_button(landscape) + down(300, 118) + look() + move(300, 200) + up(300, 226) +
        tap_unit_button(landscape);
    std::string script = GetParam().before() + "start\n" +
                         test::script(portrait_lists + rotate(90) + landscape_lists);
    ReplayRun r = RunAndExit(script);
    EXPECT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), 4u) << r.Text();
    // Portrait category list: five names and the pressed one again.
    EXPECT_EQ(DropdownLines(dumps[0]).size(), 6u) << r.Text();
    // Portrait unit list: five names and the pressed one.
    EXPECT_EQ(DropdownLines(dumps[1]).size(), 6u) << r.Text();
    // Landscape category list scrolled a row: Weight to Temperature, Area pressed.
    std::vector<std::string> cats = DropdownLines(dumps[2]);
    ASSERT_EQ(cats.size(), 5u) << r.Text();
    EXPECT_EQ(cats.back(), TextLine(50, 75, 200, 110, "#ffffff", 25, "Area"));
    // Landscape unit list: rows 0 to 6 and the pressed one.
    EXPECT_EQ(DropdownLines(dumps[3]).size(), 8u) << r.Text();
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSkin, ::testing::ValuesIn(kBrokenSkins),
                         [](const auto &info) { return std::string(info.param.name); });

struct EmptySlotCase
{
    const char *name;
    int nOrient;
    std::string steps;
    int nIconLeft, nIconTop, nIconRight, nIconBottom; // where the icon would be
    int xPlain; // a column of the same picture beside the icon, clear of other drawing
};

void PrintTo(const EmptySlotCase &c, std::ostream *os)
{
    *os << c.name;
}

class EmptySlot : public ::testing::TestWithParam<EmptySlotCase>
{
};

// Where the missing icon would be, the picture under it shows: each row of the icon's
// rectangle matches a plain column beside it, as the button and row pictures change only
// from top to bottom. With the file in place the icon shows there instead.
TEST_P(EmptySlot, PictureUnderTheIconShows)
{
    const EmptySlotCase &c = GetParam();
    std::string probes = ProbeRect(c.nIconLeft, c.nIconTop, c.nIconRight, c.nIconBottom) +
                         ProbeRect(c.xPlain, c.nIconTop, c.xPlain + 1, c.nIconBottom);
    std::string after = "start\n" + c.steps + probes;
    ReplayRun missing =
        RunAndExit(std::string(RotateLine(c.nOrient)) + MissingIcon() + after, "missing");
    ReplayRun present = RunAndExit(std::string(RotateLine(c.nOrient)) + after, "present");
    ASSERT_EQ(missing.status, 0) << missing.Text();
    ASSERT_EQ(present.status, 0) << present.Text();
    ProbedScreen gone(missing), shown(present);
    int nIconPixels = 0;
    for (int y = c.nIconTop; y < c.nIconBottom; y++)
        for (int x = c.nIconLeft; x < c.nIconRight; x++)
        {
            EXPECT_EQ(gone.At(x, y), gone.At(c.xPlain, y)) << "(" << x << ", " << y << ")";
            nIconPixels += shown.At(x, y) != shown.At(c.xPlain, y);
        }
    EXPECT_GT(nIconPixels, 50) << "the icon itself does not show with its file in place";
}

const EmptySlotCase kEmptySlots[] = {
    // The selected category's icon on the closed category button.
    {"ButtonPortrait", 0, "", 14, 12, 39, 37, 8},
    {"ButtonLandscape", 1, "", 22, 10, 47, 35, 14},
    // Row 0 of the open category list.
    {"ListRowPortrait", 0, script(tap_category_button(Orient(0))), 19, 52, 44, 77, 10},
    {"ListRowLandscape", 1, script(tap_category_button(Orient(1))), 22, 45, 47, 70, 14},
};

INSTANTIATE_TEST_SUITE_P(Places, EmptySlot, ::testing::ValuesIn(kEmptySlots),
                         [](const auto &info) { return std::string(info.param.name); });

// A refused icon shows exactly as a missing one: the same pixels where it would be.
TEST(EmptySlot, RefusedIconShowsAsAMissingOne)
{
    const std::string probes = "start\n" + ProbeRect(14, 12, 39, 37);
    ReplayRun missing = RunAndExit(MissingIcon() + probes, "missing");
    ASSERT_EQ(missing.status, 0) << missing.Text();
    ProbedScreen gone(missing);
    const std::pair<const char *, std::string (*)()> kRefused[] = {
        {"oversized", OversizedIcon},
        {"zlib bomb", ZlibBombIcon},
        {"huge non-PNG", HugeNonPngIcon},
    };
    for (const auto &refused : kRefused)
    {
        ReplayRun r = RunAndExit(refused.second() + probes, refused.first);
        ASSERT_EQ(r.status, 0) << refused.first << r.Text();
        ProbedScreen screen(r);
        for (int y = 12; y < 37; y++)
            for (int x = 14; x < 39; x++)
                EXPECT_EQ(screen.At(x, y), gone.At(x, y))
                    << refused.first << " (" << x << ", " << y << ")";
    }
}

// A row picture that does not decode draws nothing: the result backdrop shows where the
// portrait category list's last row would be, while its name is still written.
TEST(EmptySlot, UndecodableRowPictureShowsTheBackdrop)
{
    ReplayRun r = RunAndExit(GarbageRowImage() + "start\n" + script(choose_category(4, Orient(0))) +
                             script(tap_category_button(Orient(0))) +
                             ProbeRect(205, 213, 237, 253) + "dump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    ProbedScreen screen(r);
    for (int y = 213; y < 253; y++)
    {
        // The backdrop's fixed line at 99 + 31 * 4.
        Rgb want = y == 223 ? Rgb{30, 30, 30} : Rgb{4, 0, 0};
        for (int x = 205; x < 237; x++)
            EXPECT_EQ(screen.At(x, y), want) << "(" << x << ", " << y << ")";
    }
    std::vector<std::string> names = DropdownLines(r.LastDump());
    ASSERT_EQ(names.size(), 5u) << r.Text();
    EXPECT_EQ(names[4], TextLine(50, 212, 200, 254, "#ffffff", 25, "Temperature"));
}

} // namespace
