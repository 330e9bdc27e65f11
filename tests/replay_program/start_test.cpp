// Start-up, layout in each orientation, the soft keys, single instance, probe and shot:
// the real program run by tavorin-replay.
#include "program_taps.h"
#include "replay_run.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdio>

namespace
{

struct OrientationCase
{
    const char *name;
    const char *before; // script lines before `start`
    const char *after;  // script lines after `start`
    const char *screen;
    const char *main;     // main window with the input panel up
    const char *edit;     // the entry field, a child of the main window
    const char *panel;    // input panel rectangle, without its visibility
    const char *keyboard; // tap on the menu bar's input-panel button
    const char *main_lowered;
    const char *first_name; // the first result row's unit name
};

// Parameterised tests print a case by its name.
void PrintTo(const OrientationCase &c, std::ostream *os)
{
    *os << c.name;
}

const OrientationCase kOrientations[] = {
    {"Portrait", "", "", "screen 240 400 0", "window \"TAVORIN\" \"Tavorin\" 0 26 240 294 visible",
     "window \"edit\" \"\" 4 84 139 118 visible focus", "window \"InputPanel\" \"\" 0 294 240 374",
     kKeyboardButtonPortrait, "window \"TAVORIN\" \"Tavorin\" 0 26 240 374 visible",
     "text 175 99 235 130 #646464 20 \"mm\""},
    {"UpsideDown", "rotate 180\n", "", "screen 240 400 180",
     "window \"TAVORIN\" \"Tavorin\" 0 26 240 294 visible",
     "window \"edit\" \"\" 4 84 139 118 visible focus", "window \"InputPanel\" \"\" 0 294 240 374",
     kKeyboardButtonPortrait, "window \"TAVORIN\" \"Tavorin\" 0 26 240 374 visible",
     "text 175 99 235 130 #646464 20 \"mm\""},
    {"Landscape", "rotate 90\n", "", "screen 400 240 90",
     "window \"TAVORIN\" \"Tavorin\" 0 26 400 134 visible",
     "window \"edit\" \"\" 92 31 278 65 visible focus", "window \"InputPanel\" \"\" 0 134 400 214",
     kKeyboardButtonLandscape, "window \"TAVORIN\" \"Tavorin\" 0 26 400 214 visible",
     "text 300 46 390 74 #646464 20 \"mm\""},
    {"Landscape270", "rotate 270\n", "", "screen 400 240 270",
     "window \"TAVORIN\" \"Tavorin\" 0 26 400 134 visible",
     "window \"edit\" \"\" 92 31 278 65 visible focus", "window \"InputPanel\" \"\" 0 134 400 214",
     kKeyboardButtonLandscape, "window \"TAVORIN\" \"Tavorin\" 0 26 400 214 visible",
     "text 300 46 390 74 #646464 20 \"mm\""},
    {"TurnedAfterStart", "", "rotate 90\n", "screen 400 240 90",
     "window \"TAVORIN\" \"Tavorin\" 0 26 400 134 visible",
     "window \"edit\" \"\" 92 31 278 65 visible focus", "window \"InputPanel\" \"\" 0 134 400 214",
     kKeyboardButtonLandscape, "window \"TAVORIN\" \"Tavorin\" 0 26 400 214 visible",
     "text 300 46 390 74 #646464 20 \"mm\""},
    {"TurnedAndBack", "", "rotate 90\nrotate 0\n", "screen 240 400 0",
     "window \"TAVORIN\" \"Tavorin\" 0 26 240 294 visible",
     "window \"edit\" \"\" 4 84 139 118 visible focus", "window \"InputPanel\" \"\" 0 294 240 374",
     kKeyboardButtonPortrait, "window \"TAVORIN\" \"Tavorin\" 0 26 240 374 visible",
     "text 175 99 235 130 #646464 20 \"mm\""},
};

class StartLayout : public ::testing::TestWithParam<OrientationCase>
{
};

// The first dump shows the program laid out with the input panel up and the entry field
// focused; the menu bar's keyboard button then lowers the panel and the window grows to the
// menu bar.
TEST_P(StartLayout, WindowsSitWhereTheOrientationPutsThem)
{
    const OrientationCase &c = GetParam();
    ReplayRun r =
        RunReplay(std::string(c.before) + "start\n" + c.after + "dump\n" + c.keyboard + "dump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << r.Text();

    const std::vector<std::string> &up = dumps[0];
    EXPECT_EQ(up[0], c.screen) << r.Text();
    EXPECT_EQ(Starting(up, "window \"TAVORIN\""), std::vector<std::string>{c.main}) << r.Text();
    EXPECT_EQ(Starting(up, "window \"edit\""), std::vector<std::string>{c.edit}) << r.Text();
    EXPECT_EQ(Starting(up, "window \"InputPanel\""),
              std::vector<std::string>{std::string(c.panel) + " visible"})
        << r.Text();
    EXPECT_EQ(Starting(up, "edit "), std::vector<std::string>{"edit \"\" 0 0"}) << r.Text();
    // The entry field is listed right after its parent, the main window.
    for (size_t i = 0; i < up.size(); i++)
        if (up[i] == c.main)
        {
            ASSERT_LT(i + 1, up.size());
            EXPECT_EQ(up[i + 1], c.edit);
        }
    ASSERT_FALSE(Starting(up, "text ").empty()) << r.Text();
    EXPECT_EQ(Starting(up, "text ")[0], c.first_name) << r.Text();

    const std::vector<std::string> &lowered = dumps[1];
    EXPECT_EQ(Starting(lowered, "window \"TAVORIN\""), std::vector<std::string>{c.main_lowered})
        << r.Text();
    EXPECT_EQ(Starting(lowered, "window \"InputPanel\""),
              std::vector<std::string>{std::string(c.panel) + " hidden"})
        << r.Text();
    EXPECT_EQ(Starting(lowered, "window \"edit\""), std::vector<std::string>{c.edit}) << r.Text();
}

INSTANTIATE_TEST_SUITE_P(Orientations, StartLayout, ::testing::ValuesIn(kOrientations),
                         [](const ::testing::TestParamInfo<OrientationCase> &info)
                         { return info.param.name; });

// The program opens the haptic device as the last step of creating its window.
TEST(StartUp, OpensTheHapticDeviceFirst)
{
    ReplayRun r = RunReplay("start\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    ASSERT_GE(r.lines.size(), 3u) << r.Text();
    EXPECT_EQ(r.lines[0], "vibe ImmVibeInitialize 33554500"); // 0x02000044
    int handle = -1;
    ASSERT_EQ(std::sscanf(r.lines[1].c_str(), "vibe ImmVibeOpenDevice 0 -> %d", &handle), 1)
        << r.Text();
    EXPECT_EQ(r.lines[2], "vibe ImmVibeSetDevicePropertyInt32 " + std::to_string(handle) + " 1 10");
    EXPECT_EQ(r.lines.size(), 3u) << r.Text();
}

// "Exit" closes the window; the device is shut in order and WinMain's 0 is the last line
// and the status.
TEST(SoftKeys, RightSoftKeyExitsWithZero)
{
    ReplayRun r = RunReplay("start\ntype 12\nsoftkey right\n");
    EXPECT_EQ(r.status, 0) << r.Text();
    ASSERT_GE(r.lines.size(), 4u) << r.Text();
    std::vector<std::string> tail(r.lines.end() - 4, r.lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"vibe ImmVibeStopAllPlayingEffects 1",
                                              "vibe ImmVibeCloseDevice 1", "vibe ImmVibeTerminate",
                                              "exit 0"}))
        << r.Text();
}

// After "Exit" the program's windows are gone; the device's own menu bar stays.
TEST(SoftKeys, NoProgramWindowIsLeftAfterExit)
{
    ReplayRun r = RunReplay("start\nsoftkey right\ndump\n");
    EXPECT_EQ(r.status, 0) << r.Text();
    std::vector<std::string> dump = r.LastDump();
    EXPECT_TRUE(Starting(dump, "window \"TAVORIN\"").empty()) << r.Text();
    EXPECT_TRUE(Starting(dump, "window \"edit\"").empty()) << r.Text();
    EXPECT_EQ(Starting(dump, "window \"MenuBar\"").size(), 1u) << r.Text();
}

// "Clear" empties the entry field and, through its change notification, every result.
TEST(SoftKeys, LeftSoftKeyEmptiesTheFieldAndTheResults)
{
    ReplayRun r = RunReplay("start\ntype 12\ndump\nsoftkey left\ndump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << r.Text();
    EXPECT_EQ(ValueOf(dumps[0], "cm"), "1.2");
    EXPECT_EQ(Starting(dumps[1], "edit "), std::vector<std::string>{"edit \"\" 0 0"}) << r.Text();
    const char *units[] = {"mm", "cm", "m", "km", "in", "ft", "yard", "mile"};
    for (const char *unit : units)
    {
        EXPECT_TRUE(HasUnit(dumps[1], unit)) << unit;
        EXPECT_EQ(ValueOf(dumps[1], unit), "") << unit;
    }
    EXPECT_EQ(Starting(dumps[1], "window \"edit\""),
              std::vector<std::string>{"window \"edit\" \"\" 4 84 139 118 visible focus"});
}

// A line the replay host does not understand stops the run with status 2 and a message
// naming the line; nothing after it runs.
TEST(Script, AWrongLineStopsTheRunWithStatusTwo)
{
    ReplayRun r = RunReplay("start\ntype 1\nfrobnicate 3\ndump\n");
    EXPECT_EQ(r.status, 2) << r.Text();
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.Text();
    EXPECT_TRUE(r.Dumps().empty()) << r.Text();
}

struct DecoyCase
{
    const char *name;
    const char *class_name;
    const char *title;
    bool counts; // the program takes it for a running copy of itself
};

// Parameterised tests print a case by its name.
void PrintTo(const DecoyCase &c, std::ostream *os)
{
    *os << c.name;
}

const DecoyCase kDecoys[] = {
    {"SameClassAndTitle", "TAVORIN", "Tavorin", true},
    {"OtherTitle", "TAVORIN", "Other", false},
    {"OtherClass", "OTHER", "Tavorin", false},
};

class Decoy : public ::testing::TestWithParam<DecoyCase>
{
};

TEST_P(Decoy, OnlyTheSameClassAndTitleCountAsAnotherCopy)
{
    const DecoyCase &c = GetParam();
    std::string decoy_line = std::string("window \"") + c.class_name + "\" \"" + c.title + "\"";
    ReplayRun r = RunReplay(std::string("decoy ") + c.class_name + " " + c.title +
                            "\nstart\ndump\nsoftkey right\n");
    EXPECT_EQ(r.status, 0) << r.Text();
    std::vector<std::string> dump = r.LastDump();
    EXPECT_EQ(Starting(dump, decoy_line).size(), 1u) << r.Text(); // the decoy itself
    if (c.counts)
    {
        // The copy brings the decoy forward and ends at once, having created nothing.
        ASSERT_GE(r.lines.size(), 2u) << r.Text();
        EXPECT_EQ(r.lines[0], "foreground \"TAVORIN\" \"Tavorin\"");
        EXPECT_EQ(r.lines[1], "exit 0");
        EXPECT_TRUE(Starting(r.lines, "vibe ").empty()) << r.Text();
        EXPECT_TRUE(Starting(dump, "window \"edit\"").empty()) << r.Text();
        EXPECT_EQ(Starting(dump, "window \"MenuBar\"").size(), 1u)
            << r.Text(); // the device's own bar
        EXPECT_EQ(Starting(r.lines, "exit ").size(), 1u) << r.Text();
    }
    else
    {
        EXPECT_TRUE(Starting(r.lines, "foreground").empty()) << r.Text();
        EXPECT_TRUE(std::find(dump.begin(), dump.end(),
                              "window \"TAVORIN\" \"Tavorin\" 0 26 240 294 visible") != dump.end())
            << r.Text();
        EXPECT_EQ(Starting(dump, "window \"edit\"").size(), 1u) << r.Text();
        EXPECT_EQ(r.lines.back(), "exit 0") << r.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Decoys, Decoy, ::testing::ValuesIn(kDecoys),
                         [](const ::testing::TestParamInfo<DecoyCase> &info)
                         { return info.param.name; });

// The entry field's background is the program's own colour RGB(50, 50, 50), in both
// orientations.
TEST(Probe, ShowsTheEntryFieldBackground)
{
    ReplayRun r = RunReplay("start\nprobe 100 110\nrotate 90\nprobe 250 50\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    EXPECT_TRUE(r.Has("probe 100 110 #323232")) << r.Text();
    EXPECT_TRUE(r.Has("probe 250 50 #323232")) << r.Text();
}

struct PngSize
{
    unsigned width, height;
};

PngSize SizeOfPng(const std::string &bytes)
{
    auto be32 = [&](size_t at)
    {
        return (unsigned)(unsigned char)bytes[at] << 24 |
               (unsigned)(unsigned char)bytes[at + 1] << 16 |
               (unsigned)(unsigned char)bytes[at + 2] << 8 | (unsigned)(unsigned char)bytes[at + 3];
    };
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    return {be32(16), be32(20)};
}

// The same script gives the same screenshot byte for byte; another screen gives another.
TEST(Shot, WritesTheSameBytesForTheSameScript)
{
    const std::string script = "start\ntype 12\nshot screen.png\nrotate 90\nshot turned.png\n";
    ReplayRun first = RunReplay(script, "-first");
    ASSERT_EQ(first.status, 0) << first.Text();
    std::string a = ReadFileBytes(first.dir + "/screen.png");
    std::string turned = ReadFileBytes(first.dir + "/turned.png");
    ReplayRun second = RunReplay(script, "-second");
    ASSERT_EQ(second.status, 0) << second.Text();
    std::string b = ReadFileBytes(second.dir + "/screen.png");

    PngSize size = SizeOfPng(a);
    EXPECT_EQ(size.width, 240u);
    EXPECT_EQ(size.height, 400u);
    PngSize turned_size = SizeOfPng(turned);
    EXPECT_EQ(turned_size.width, 400u);
    EXPECT_EQ(turned_size.height, 240u);
    EXPECT_TRUE(a == b) << "two runs of one script wrote different screenshots";

    ReplayRun other = RunReplay("start\ntype 13\nshot screen.png\n", "-other");
    ASSERT_EQ(other.status, 0) << other.Text();
    EXPECT_FALSE(ReadFileBytes(other.dir + "/screen.png") == a)
        << "another entry gave the same screenshot";
}

} // namespace
