// A screen turn while the result list springs back from its end: for every category and
// both directions of the turn, the rebound comes to rest and its timer is gone. A list that
// does not scroll in the new orientation rests at offset 0; one that does follows the
// rebound's own rule with the new metrics.
#include "core/catalogue.h"
#include "device_session.h"
#include "state/handles.h"
#include "state/state.h"
#include "taps.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

struct TurnCase
{
    const char *name;
    int nFrom; // rotation in degrees the gesture is made in
    int nTo;   // rotation the screen turns to during the rebound
    int nCategory;
    bool bRebounds; // whether the finger leaving at the top starts the bottom rebound
    int nRest;      // the offset the list rests at after the turn
};

void PrintTo(const TurnCase &c, std::ostream *os)
{
    *os << c.name;
}

// Portrait shows eight rows of 31 pixels, landscape five of 28. After the turn the offset
// is 0 and the bottom rebound moves a fifth of the way to -c once (-6 for nine units in
// portrait, -22 in landscape) and stops there.
const TurnCase kTurns[] = {
    {"LengthToPortrait", 90, 0, CAT_LENGTH, true, 0},
    {"WeightToPortrait", 90, 0, CAT_WEIGHT, true, 0},
    {"AreaToPortrait", 90, 0, CAT_AREA, true, 0},
    {"VolumeToPortrait", 90, 0, CAT_VOLUME, true, -6},
    {"TemperatureToPortrait", 90, 0, CAT_TEMPERATURE, false, 0},
    {"LengthToLandscape", 0, 90, CAT_LENGTH, false, 0},
    {"WeightToLandscape", 0, 90, CAT_WEIGHT, false, 0},
    {"AreaToLandscape", 0, 90, CAT_AREA, false, 0},
    {"VolumeToLandscape", 0, 90, CAT_VOLUME, true, -22},
    {"TemperatureToLandscape", 0, 90, CAT_TEMPERATURE, false, 0},
    {"WeightToUpsideDownPortrait", 270, 180, CAT_WEIGHT, true, 0},
};

class ReboundTurn : public ::testing::TestWithParam<TurnCase>
{
};

TEST_P(ReboundTurn, ComesToRestWithItsTimerGone)
{
    const TurnCase &c = GetParam();
    DeviceSession session;
    SessionOptions options;
    options.rotation = c.nFrom;
    session.Start(options);
    const test::orientation o = c.nFrom % 180 == 0 ? test::portrait : test::landscape;
    session.Run(test::choose_category(c.nCategory, o) + test::lower_input_panel(o));
    ASSERT_EQ(g_state.nCategory, c.nCategory);

    // Finger down on the list, up past its end and out of the window at the top.
    RECT rc = session.ClientRect();
    const int top = session.ClientOrigin().y;
    session.Down(100, top + rc.bottom - 10);
    session.Move(100, top + rc.bottom - 60);
    session.Move(100, top - 30);
    session.Up(100, top - 30);
    int nBefore = g_state.nResultScroll;
    session.Wait(1);
    ASSERT_EQ(g_state.nResultScroll != nBefore, c.bRebounds) << nBefore;

    session.Rotate(c.nTo);
    session.Wait(500);
    EXPECT_EQ(g_state.nResultScroll, c.nRest);
    BOOL bTop = TRUE;
    BOOL bBottom = TRUE;
    session.Do(
        [&]
        {
            bTop = KillTimer(g_hWndMain, TIMER_REBOUND_TOP);
            bBottom = KillTimer(g_hWndMain, TIMER_REBOUND_BOTTOM);
        });
    EXPECT_FALSE(bTop);
    EXPECT_FALSE(bBottom);
}

INSTANTIATE_TEST_SUITE_P(Scrolling, ReboundTurn, ::testing::ValuesIn(kTurns),
                         [](const ::testing::TestParamInfo<TurnCase> &info)
                         { return info.param.name; });

} // namespace
