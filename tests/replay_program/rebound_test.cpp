// Drag scrolling of the result list and its rebound under the virtual clock, read from the
// top of the first result row in each dump: 99 (portrait) or 46 (landscape) plus the
// list's offset.
#include "program_taps.h"
#include "replay_run.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

// n times: one millisecond of virtual time, then a dump.
std::string Ticks(int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += "wait 1\ndump\n";
    return s;
}

// The bottom rebound worked out independently: each step moves a fifth of the way to
// -c in single precision, truncated, until the offset reaches -c or beyond.
std::vector<int> BottomRebound(int from, int c)
{
    std::vector<int> out;
    int v = from;
    do
    {
        v = (int)((float)v - (float)(v + c) / 5.0f);
        out.push_back(v);
    } while (v < -c);
    return out;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<int> kTopFromHundred = {80, 64, 51, 40, 32, 25, 20, 16, 12,
                                          9,  7,  5,  4,  3,  2,  1,  0};
const std::vector<int> kBottomFromEighty = {-70, -62, -55, -50, -46, -43, -40,
                                            -38, -36, -35, -34, -33, -32, -31};
const std::vector<int> kLandscapeFromTwoHundred = {-182, -168, -156, -147, -140, -134, -129, -125,
                                                   -122, -120, -118, -116, -115, -114, -113, -112};

// Portrait, with the volume category (nine units) chosen by taps. Opening the category
// dropdown lowered the input panel, so the main window spans 26..374: a client area 348 high.
const std::string kPortraitVolume = ChooseCategory(kVolume);
const char kPortraitLowered[] = "window \"TAVORIN\" \"Tavorin\" 0 26 240 374 visible";
// Landscape likewise: client area 188 high.
const std::string kLandscapeVolume = ChooseCategoryLandscape(kVolume);
const char kLandscapeLowered[] = "window \"TAVORIN\" \"Tavorin\" 0 26 400 214 visible";

// Finger down on the list at client y 150, one move 100 pixels down, lift there.
const char kPullDownHundred[] = "down 120 176\nmove 120 276\ndump\nup 120 276\ndump\n";
// Finger down at client y 250, one move 80 pixels up, lift there.
const char kPushUpEighty[] = "down 120 276\nmove 120 196\nup 120 196\ndump\n";

struct ReboundCase
{
    const char *name;
    const char *rotate;
    std::string setup;        // after start, before the first dump
    const char *window;       // the main window line of the first dump
    std::string gesture;      // script after the first dump; each dump in it is checked
    int row_top;              // top of the first row at offset 0
    std::vector<int> offsets; // offset shown by each dump of the gesture
};

// Parameterised tests print a case by its name.
void PrintTo(const ReboundCase &c, std::ostream *os)
{
    *os << c.name;
}

const ReboundCase kRebounds[] = {
    {"TopFromHundred", "", kPortraitVolume, kPortraitLowered,
     std::string(kPullDownHundred) + Ticks(18), 99, Join({100, 100}, Join(kTopFromHundred, {0}))},
    {"TopFromTheDragCommand", "", kPortraitVolume, kPortraitLowered,
     "drag 120 176 120 276 10\ndump\n" + Ticks(18), 99, Join({100}, Join(kTopFromHundred, {0}))},
    // Virtual time runs a millisecond at a time within one wait, too.
    {"TopInLongerWaits",
     "",
     kPortraitVolume,
     kPortraitLowered,
     std::string(kPullDownHundred) + "wait 8\ndump\nwait 9\ndump\nwait 100\ndump\n",
     99,
     {100, 100, 16, 0, 0}},
    // A finger on the list stops the rebound; lifted, the list goes on from where it was.
    {"CaughtDuringTheRebound",
     "",
     kPortraitVolume,
     kPortraitLowered,
     std::string(kPullDownHundred) + Ticks(3) +
         "down 120 200\nwait 5\ndump\nup 120 200\nwait 1\ndump\n",
     99,
     {100, 100, 80, 64, 51, 51, 40}},
    {"BottomFromEighty", "", kPortraitVolume, kPortraitLowered,
     std::string(kPushUpEighty) + Ticks(16), 99, Join({-80}, Join(kBottomFromEighty, {-31, -31}))},
    // With the input panel raised again the client area ends at 268: nine rows from -80
    // still reach below it, so no rebound starts.
    {"NoBottomReboundAboveTheInputPanel",
     "",
     kPortraitVolume + kKeyboardButtonPortrait,
     "window \"TAVORIN\" \"Tavorin\" 0 26 240 294 visible",
     std::string(kPushUpEighty) + Ticks(5),
     99,
     {-80, -80, -80, -80, -80, -80}},
    // A finger leaving the window at the top ends the drag as if it had reached client y 0
    // (250 up from where it went down) and starts the bottom rebound at once.
    {"FingerLeavingAtTheTop", "", kPortraitVolume, kPortraitLowered,
     "down 120 276\nmove 120 10\ndump\nup 120 10\n" + Ticks(21), 99,
     Join({-250}, Join(BottomRebound(-250, 31), {-31}))},
    // Eight units fit in portrait: the length list never moves.
    {"ShortListNeverScrolls",
     "",
     "",
     "window \"TAVORIN\" \"Tavorin\" 0 26 240 294 visible",
     std::string(kPullDownHundred) + Ticks(2),
     99,
     {0, 0, 0, 0}},
    // Landscape: one stroke can move the list at most from client y 187 to 1, so two
    // strokes take it to -200; the second grab stops the rebound the first lift started.
    {"LandscapeBottomFromTwoHundred", "rotate 90\n", kLandscapeVolume, kLandscapeLowered,
     "down 200 213\nmove 200 27\nup 200 27\ndump\ndown 200 213\nmove 200 199\nup 200 199\ndump\n" +
         Ticks(18),
     46, Join({-186, -200}, Join(kLandscapeFromTwoHundred, {-112, -112}))},
    {"LandscapeTopFromHundred", "rotate 90\n", kLandscapeVolume, kLandscapeLowered,
     "down 200 80\nmove 200 180\nup 200 180\ndump\n" + Ticks(17), 46, Join({100}, kTopFromHundred)},
};

class Rebound : public ::testing::TestWithParam<ReboundCase>
{
};

TEST_P(Rebound, FirstRowStepsAsWorkedOut)
{
    const ReboundCase &c = GetParam();
    ReplayRun r = RunReplay(std::string(c.rotate) + "start\n" + c.setup + "dump\n" + c.gesture);
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), c.offsets.size() + 1) << r.Text();
    EXPECT_EQ(Starting(dumps[0], "window \"TAVORIN\""), std::vector<std::string>{c.window})
        << r.Text();
    EXPECT_EQ(FirstTextTop(dumps[0]), c.row_top) << r.Text();
    std::vector<int> seen;
    for (size_t i = 1; i < dumps.size(); i++)
        seen.push_back(FirstTextTop(dumps[i]) - c.row_top);
    EXPECT_EQ(seen, c.offsets);
}

INSTANTIATE_TEST_SUITE_P(Scrolling, Rebound, ::testing::ValuesIn(kRebounds),
                         [](const ::testing::TestParamInfo<ReboundCase> &info)
                         { return info.param.name; });

// A rotation during a top rebound puts the list at offset 0 and its next tick ends the
// rebound: turning back later finds the list at rest at its top.
TEST(ReboundRotation, TurningDuringTheReboundResetsTheOffset)
{
    ReplayRun r = RunReplay("start\n" + kPortraitVolume + kPullDownHundred + Ticks(3) +
                            "rotate 90\ndump\n" + Ticks(2) + "rotate 0\nwait 5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), 9u) << r.Text();
    EXPECT_EQ(FirstTextTop(dumps[4]) - 99, 51) << r.Text();
    for (size_t i = 5; i < 8; i++)
    {
        EXPECT_EQ(dumps[i][0], "screen 400 240 90");
        EXPECT_EQ(FirstTextTop(dumps[i]), 46) << "dump " << i << "\n" << r.Text();
    }
    EXPECT_EQ(dumps[8][0], "screen 240 400 0");
    EXPECT_EQ(FirstTextTop(dumps[8]), 99) << r.Text();
}

// The independent working-out agrees with the worked sequences.
TEST(ReboundArithmetic, MatchesTheWorkedSequences)
{
    EXPECT_EQ(BottomRebound(-80, 31), kBottomFromEighty);
    EXPECT_EQ(BottomRebound(-200, 112), kLandscapeFromTwoHundred);
    EXPECT_EQ(BottomRebound(0, 31), std::vector<int>{-6});
}

} // namespace
