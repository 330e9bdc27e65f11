// Drag scrolling and the rebound of the result list, tick by tick on the virtual clock,
// against the worked sequences; the dropdown offsets and their bounds; the result scroll
// bar's worked positions.
#include "core/catalogue.h"
#include "device_session.h"
#include "program_steps.h"
#include "render/paint.h"
#include "state/handles.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Offsets after each timer tick until the offset stops changing (and a few ticks more).
std::vector<int> ReboundTicks(DeviceSession &session, int nMaxTicks)
{
    std::vector<int> ticks;
    int nSame = 0;
    for (int i = 0; i < nMaxTicks && nSame < 5; i++)
    {
        int nBefore = g_state.nResultScroll;
        session.Wait(1);
        if (g_state.nResultScroll == nBefore)
        {
            nSame++;
            continue;
        }
        nSame = 0;
        ticks.push_back(g_state.nResultScroll);
    }
    return ticks;
}

// The volume category (nine units) with the input panel down: client bottom 348 in
// portrait, 188 in landscape.
void PrepareNineUnits(DeviceSession &session, int nExpectedBottom)
{
    SelectCategory(session, CAT_VOLUME);
    LowerInputPanel(session);
    ASSERT_EQ(g_state.nCategory, CAT_VOLUME);
    ASSERT_EQ(session.ClientRect().bottom, nExpectedBottom);
}

TEST(Rebound, TopFromHundred)
{
    DeviceSession session;
    session.Start();
    PrepareNineUnits(session, 348);
    session.Drag(120, 150, 120, 250, 10);
    EXPECT_EQ(ReboundTicks(session, 40),
              (std::vector<int>{80, 64, 51, 40, 32, 25, 20, 16, 12, 9, 7, 5, 4, 3, 2, 1, 0}));
}

TEST(Rebound, BottomPortrait)
{
    DeviceSession session;
    session.Start();
    PrepareNineUnits(session, 348);
    session.Drag(120, 300, 120, 220, 8);
    EXPECT_EQ(ReboundTicks(session, 60), (std::vector<int>{-70, -62, -55, -50, -46, -43, -40, -38,
                                                           -36, -35, -34, -33, -32, -31}));
}

TEST(Rebound, BottomLandscape)
{
    DeviceSession session;
    SessionOptions options;
    options.rotation = 90;
    session.Start(options);
    PrepareNineUnits(session, 188);
    // Two strokes: the first lift starts the rebound, the second press catches it at once.
    session.Drag(200, 180, 200, 50, 10);
    session.Drag(200, 180, 200, 110, 10);
    ASSERT_EQ(g_state.nResultScroll, -200);
    EXPECT_EQ(ReboundTicks(session, 60),
              (std::vector<int>{-182, -168, -156, -147, -140, -134, -129, -125, -122, -120, -118,
                                -116, -115, -114, -113, -112}));
}

TEST(Rebound, PressCatchesTheListAndDragGoesOn)
{
    DeviceSession session;
    session.Start();
    PrepareNineUnits(session, 348);
    session.Drag(120, 150, 120, 250, 10);
    session.Wait(3);
    ASSERT_EQ(g_state.nResultScroll, 51);
    session.Down(120, 200);
    session.Wait(10);
    EXPECT_EQ(g_state.nResultScroll, 51);
    session.Move(120, 210);
    EXPECT_EQ(g_state.nResultScroll, 61);
    session.Up(120, 210);
}

TEST(Rebound, FingerAboveTheWindowWithUnitListOpen)
{
    DeviceSession session;
    session.Start();
    PrepareNineUnits(session, 348);
    session.Tap(190, 76);
    ASSERT_EQ(g_state.bUnitListOpen, 1);
    session.Down(161, 157);
    session.Move(161, -16);
    session.Do([] { EXPECT_EQ(GetCapture(), nullptr); });
    EXPECT_EQ(ReboundTicks(session, 20), (std::vector<int>{-6}));
    session.Up(161, -16);
}

TEST(Rebound, ShortCategoriesNeverScroll)
{
    DeviceSession session;
    session.Start();
    LowerInputPanel(session);
    session.Down(120, 150);
    session.Move(120, 200);
    EXPECT_EQ(g_state.nResultScroll, 0);
    session.Move(120, 100);
    EXPECT_EQ(g_state.nResultScroll, 0);
    session.Up(120, 100);
    EXPECT_EQ(ReboundTicks(session, 10), std::vector<int>{});
}

// In landscape a list of eight units let go a little past its end stays there; far enough
// past, it springs back to its end offset.
TEST(Rebound, LandscapeEightUnitsNineRowTest)
{
    DeviceSession session;
    SessionOptions options;
    options.rotation = 90;
    session.Start(options);
    LowerInputPanel(session);
    session.Drag(200, 170, 200, 80, 9);
    ASSERT_EQ(g_state.nResultScroll, -90);
    EXPECT_EQ(ReboundTicks(session, 10), std::vector<int>{});
    session.Drag(200, 170, 200, 140, 3);
    ASSERT_EQ(g_state.nResultScroll, -120);
    std::vector<int> ticks = ReboundTicks(session, 60);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.back(), -84);
}

struct UnitScrollCase
{
    int nCategory;
    int nOrient;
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
        SelectCategory(session, c.nCategory);
        session.Tap(190, 76);
        ASSERT_EQ(g_state.bUnitListOpen, 1);
        session.Drag(161, 300, 161, 100, 10);
        EXPECT_EQ(g_state.nUnitScroll, c.nMax) << c.nCategory;
        session.Drag(161, 100, 161, 300, 10);
        session.Drag(161, 100, 161, 300, 10);
        EXPECT_EQ(g_state.nUnitScroll, 0) << c.nCategory;
        session.Tap(190, 76);
    }
}

// Back-buffer column of the result thumb, as top and height of its pixels.
struct ThumbSpan
{
    int nTop;
    int nHeight;
};

ThumbSpan ResultThumb(DeviceSession &session)
{
    ThumbSpan span = {-1, 0};
    session.Do(
        [&]
        {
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
    PrepareNineUnits(session, 348);
    ThumbSpan rest = ResultThumb(session);
    EXPECT_EQ(rest.nTop, 100);
    EXPECT_EQ(rest.nHeight, 221);
    session.Do([] { g_state.nResultScroll = -31; });
    ThumbSpan end = ResultThumb(session);
    EXPECT_EQ(end.nTop, 127);
    EXPECT_EQ(end.nHeight, 221);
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
    PrepareNineUnits(session, 188);
    ThumbSpan rest = ResultThumb(session);
    EXPECT_EQ(rest.nTop, 47);
    EXPECT_EQ(rest.nHeight, 78);
    session.Do([] { g_state.nResultScroll = -112; });
    ThumbSpan end = ResultThumb(session);
    EXPECT_EQ(end.nTop, 109);
    EXPECT_EQ(end.nHeight, 78);
}

} // namespace
