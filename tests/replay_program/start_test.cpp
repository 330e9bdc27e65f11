// Start-up, layout in each orientation, the soft keys, single instance, probe and shot:
// the real program run by tavorin-replay.
#include "behaviours.h"
#include "replay_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace
{

std::string WindowLine(const char *cls, const char *title, const test::rect &rc)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "window \"%s\" \"%s\" %d %d %d %d", cls, title, rc.left, rc.top,
                  rc.right, rc.bottom);
    return buf;
}

class StartLayout : public ::testing::TestWithParam<test::rotation_case>
{
};

// The first dump shows the program laid out with the input panel up and the entry field
// focused; the menu bar's keyboard button then lowers the panel and the window grows to the
// menu bar.
TEST_P(StartLayout, WindowsSitWhereTheOrientationPutsThem)
{
    const test::rotation_case &c = GetParam();
    std::string before = c.start_degrees ? "rotate " + std::to_string(c.start_degrees) + "\n" : "";
    ReplayRun r =
        RunReplay(before + "start\n" + test::script(c.after) + "dump\n" +
                  test::script(test::tap_keyboard_button(test::orientation_of(c))) + "dump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << r.Text();
    const std::string main = WindowLine("TAVORIN", "Tavorin", c.main) + " visible";
    const std::string edit = WindowLine("edit", "", c.edit) + " visible focus";
    const std::string panel = WindowLine("InputPanel", "", c.panel);

    const std::vector<std::string> &up = dumps[0];
    EXPECT_EQ(up[0], "screen " + std::to_string(c.width) + " " + std::to_string(c.height) + " " +
                         std::to_string(c.degrees))
        << r.Text();
    EXPECT_EQ(Starting(up, "window \"TAVORIN\""), std::vector<std::string>{main}) << r.Text();
    EXPECT_EQ(Starting(up, "window \"edit\""), std::vector<std::string>{edit}) << r.Text();
    EXPECT_EQ(Starting(up, "window \"InputPanel\""), std::vector<std::string>{panel + " visible"})
        << r.Text();
    EXPECT_EQ(Starting(up, "edit "), std::vector<std::string>{"edit \"\" 0 0"}) << r.Text();
    // The entry field is listed right after its parent, the main window.
    for (size_t i = 0; i < up.size(); i++)
        if (up[i] == main)
        {
            ASSERT_LT(i + 1, up.size());
            EXPECT_EQ(up[i + 1], edit);
        }
    ASSERT_FALSE(Starting(up, "text ").empty()) << r.Text();
    EXPECT_EQ(Starting(up, "text ")[0], c.first_name) << r.Text();

    const std::vector<std::string> &lowered = dumps[1];
    EXPECT_EQ(
        Starting(lowered, "window \"TAVORIN\""),
        std::vector<std::string>{WindowLine("TAVORIN", "Tavorin", c.main_lowered) + " visible"})
        << r.Text();
    EXPECT_EQ(Starting(lowered, "window \"InputPanel\""),
              std::vector<std::string>{panel + " hidden"})
        << r.Text();
    EXPECT_EQ(Starting(lowered, "window \"edit\""), std::vector<std::string>{edit}) << r.Text();
}

INSTANTIATE_TEST_SUITE_P(Orientations, StartLayout, ::testing::ValuesIn(test::kRotationCases),
                         test::row_name<::testing::TestParamInfo<test::rotation_case>>);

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

class Decoy : public ::testing::TestWithParam<test::instance_case>
{
};

TEST_P(Decoy, OnlyTheSameClassAndTitleCountAsAnotherCopy)
{
    const test::instance_case &c = GetParam();
    std::string decoy_line = std::string("window \"") + c.class_name + "\" \"" + c.title + "\"";
    ReplayRun r = RunReplay(test::script(test::decoy(c.class_name, c.title)) +
                            "start\ndump\nsoftkey right\n");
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

INSTANTIATE_TEST_SUITE_P(Decoys, Decoy, ::testing::ValuesIn(test::kInstanceCases),
                         test::row_name<::testing::TestParamInfo<test::instance_case>>);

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
