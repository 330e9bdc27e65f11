// Drag scrolling and the rebound of the result list, tick by tick on the virtual clock,
// from the shared table; the dropdown offsets and their bounds; the result scroll bar's
// worked positions.
#include "behaviours.h"
#include "core/catalogue.h"
#include "device_session.h"
#include "render/paint.h"
#include "state/handles.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Each test starts a fresh DeviceSession, feeds it touch steps or sets g_state directly, and reads
// the outcome from the program's globals or its back buffer. Window calls and writes to g_state go
// through session.Do, while plain reads of g_state are made between steps. Rebound compares a
// whole sequence of offsets with a row of the shared table, the unit list test looks at the two
// end stops, and the scroll bar tests measure the thumb in painted pixels through ResultThumb.
class Rebound : public ::testing::TestWithParam<test::rebound_case>
{
};

TEST_P(Rebound, OffsetStepsAsWorkedOut)
{
    const test::rebound_case &c = GetParam();
    DeviceSession session;
    SessionOptions options;
    // The rotation is part of the start options, so it must be chosen before Start; every start
    // other than portrait becomes 90 degrees.
    options.rotation = c.start == test::portrait ? 0 : 90;
    session.Start(options);
    session.Run(c.setup);
    ASSERT_EQ(session.ClientRect().bottom, c.client_height);
    std::vector<int> seen;
    // Only the gesture is recorded, not the setup before it. Comparing whole vectors checks the
    // number and order of the offsets as well as their values.
    session.Run(c.gesture, [&] { seen.push_back(g_state.nResultScroll); });
    EXPECT_EQ(seen, c.offsets);
}

INSTANTIATE_TEST_SUITE_P(Scrolling, Rebound, ::testing::ValuesIn(test::kReboundCases),
                         test::row_name<::testing::TestParamInfo<test::rebound_case>>);

// A finger that leaves the window at the top gives up the capture.
TEST(Scrolling, FingerLeavingTheWindowReleasesTheCapture)
{
    DeviceSession session;
    session.Start();
    session.Run(test::choose_category(test::volume) + test::tap_unit_button() +
                test::down(161, 183) + test::move(161, 10));
    // Checked while the finger is still down, so the release comes from the move to y 10 and not
    // from the lift.
    session.Do([] { EXPECT_EQ(GetCapture(), nullptr); });
    session.Up(161, 10);
}

struct UnitScrollCase
{
    int nCategory;
    int nOrient;
    // Offset at the far end of the list; 0 means the list does not scroll.
    int nMax;
};

const UnitScrollCase kUnitScrollCases[] = {
    {CAT_VOLUME, 0, 168},
    {CAT_LENGTH, 0, 126},
    {CAT_TEMPERATURE, 0, 0},
};

TEST(UnitList, OffsetStopsAtBothEnds)
{
    DeviceSession session;
    session.Start();
    for (const UnitScrollCase &c : kUnitScrollCases)
    {
        session.Run(test::choose_category(c.nCategory) + test::tap_unit_button());
        ASSERT_EQ(g_state.bUnitListOpen, 1);
        // The finger travels 200 pixels, more than the largest limit of 168, so the offset has to
        // be held at nMax.
        session.Drag(161, 326, 161, 126, 10);
        EXPECT_EQ(g_state.nUnitScroll, c.nMax) << c.nCategory;
        session.Drag(161, 126, 161, 326, 10);
        session.Drag(161, 126, 161, 326, 10);
        EXPECT_EQ(g_state.nUnitScroll, 0) << c.nCategory;
        // The next row's tap must find the list closed, or it would not open it.
        session.Run(test::tap_unit_button());
    }
}

// Back-buffer column of the result thumb, as top and height of its pixels.
struct ThumbSpan
{
    // Stays -1 when no thumb pixel is found.
    int nTop;
    int nHeight;
};

// Repaints the window, then scans one column of the back buffer for the thumb's exact colour. The
// height is a count of matching pixels, so it equals the thumb's length only if the thumb is
// unbroken.
ThumbSpan ResultThumb(DeviceSession &session)
{
    ThumbSpan span = {-1, 0};
    session.Do(
        [&]
        {
            // UpdateWindow paints only when something is invalid; without this call the scan could
            // read the picture from before the offset changed.
            InvalidateRect(g_hWndMain, NULL, FALSE);
            UpdateWindow(g_hWndMain);
            int x = g_layout.nResultBarX + 3;
            for (int y = 0; y < BACK_BUFFER_SIZE; y++)
            {
                if (GetPixel(g_hdcBack, x, y) == RGB(74, 76, 74))
                {
                    if (span.nTop < 0)
                    {
                        span.nTop = y;
                    }
                    span.nHeight++;
                }
            }
        });
    return span;
}

TEST(ResultScrollBar, WorkedValuesPortrait)
{
    DeviceSession session;
    session.Start();
    session.Run(test::choose_category(test::volume));
    ASSERT_EQ(session.ClientRect().bottom, 348);
    ThumbSpan rest = ResultThumb(session);
    EXPECT_EQ(rest.nTop, 100);
    EXPECT_EQ(rest.nHeight, 221);
    // The offset is set without a gesture. At -31 the thumb keeps its 221 pixels and sits 27
    // lower, at 127 instead of 100.
    session.Do([] { g_state.nResultScroll = -31; });
    ThumbSpan end = ResultThumb(session);
    EXPECT_EQ(end.nTop, 127);
    EXPECT_EQ(end.nHeight, 221);
    // Pulled past the top, the thumb stays at 100 and shrinks from 221 to 91 pixels.
    session.Do([] { g_state.nResultScroll = 10; });
    ThumbSpan pulled = ResultThumb(session);
    EXPECT_EQ(pulled.nTop, 100);
    EXPECT_EQ(pulled.nHeight, 91);
}

TEST(ResultScrollBar, WorkedValuesLandscape)
{
    DeviceSession session;
    SessionOptions options;
    options.rotation = 90;
    session.Start(options);
    session.Run(test::choose_category(test::volume, test::landscape));
    ASSERT_EQ(session.ClientRect().bottom, 188);
    ThumbSpan rest = ResultThumb(session);
    EXPECT_EQ(rest.nTop, 47);
    EXPECT_EQ(rest.nHeight, 78);
    // At -112 the thumb moves from 47 to 109 with its 78 pixels unchanged.
    session.Do([] { g_state.nResultScroll = -112; });
    ThumbSpan end = ResultThumb(session);
    EXPECT_EQ(end.nTop, 109);
    EXPECT_EQ(end.nHeight, 78);
}

} // namespace
