// The paint cycle: every paint step frees what it creates, in every state of the screen;
// colours and lines at the places the layout gives; the shrink-to-fit lower bound.
#include "core/catalogue.h"
#include "device_session.h"
#include "render/paint.h"
#include "state/handles.h"
#include "state/state.h"

#include "gdi/surface.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Paints the whole window a few times and returns how many GDI objects the paints left.
int PaintLeftovers(DeviceSession &session, int nPaints)
{
    int nBefore = 0;
    int nAfter = 0;
    session.Do(
        [&]
        {
            UpdateWindow(g_hWndMain);
            nBefore = plat::live_gdi_objects();
            for (int i = 0; i < nPaints; i++)
            {
                InvalidateRect(g_hWndMain, NULL, FALSE);
                UpdateWindow(g_hWndMain);
            }
            nAfter = plat::live_gdi_objects();
        });
    return nAfter - nBefore;
}

struct PaintState
{
    const char *name;
    std::function<void()> apply;
};

void SetState(int nCategory, int bCategoryOpen, int bUnitOpen, int nPressed, int nResultScroll,
              int nUnitScroll, int nCategoryScroll)
{
    g_state.nCategory = nCategory;
    g_state.nSourceUnit = 0;
    g_state.bCategoryListOpen = bCategoryOpen;
    g_state.bUnitListOpen = bUnitOpen;
    g_state.nPressedRow = nPressed;
    g_state.nResultScroll = nResultScroll;
    g_state.nUnitScroll = nUnitScroll;
    g_state.nCategoryScroll = nCategoryScroll;
}

const PaintState kStates[] = {
    {"closed", [] { SetState(CAT_LENGTH, 0, 0, NO_ROW, 0, 0, 0); }},
    {"nine units scrolled", [] { SetState(CAT_VOLUME, 0, 0, NO_ROW, -31, 0, 0); }},
    {"nine units pulled down", [] { SetState(CAT_VOLUME, 0, 0, NO_ROW, 40, 0, 0); }},
    {"pulled far down", [] { SetState(CAT_VOLUME, 0, 0, NO_ROW, 500, 0, 0); }},
    {"category list", [] { SetState(CAT_AREA, 1, 0, NO_ROW, 0, 0, 0); }},
    {"category list pressed", [] { SetState(CAT_AREA, 1, 0, 3, 0, 0, 35); }},
    {"unit list", [] { SetState(CAT_VOLUME, 0, 1, NO_ROW, 0, 168, 0); }},
    {"unit list pressed", [] { SetState(CAT_WEIGHT, 0, 1, 2, 0, 42, 0); }},
    {"temperature unit list pressed below its units",
     [] { SetState(CAT_TEMPERATURE, 0, 1, 4, 0, 0, 0); }},
    {"both flags", [] { SetState(CAT_LENGTH, 1, 1, 0, 0, 0, 0); }},
};

class PaintContract : public ::testing::TestWithParam<int>
{
};

TEST_P(PaintContract, EveryStateFreesWhatItCreates)
{
    DeviceSession session;
    SessionOptions options;
    options.rotation = GetParam();
    session.Start(options);
    session.Type("123.5");
    for (const PaintState &state : kStates)
    {
        session.Do(state.apply);
        EXPECT_EQ(PaintLeftovers(session, 20), 0) << state.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Orientation, PaintContract, ::testing::Values(0, 90));

uint32_t BackPixel(DeviceSession &session, int x, int y)
{
    COLORREF cr = 0;
    session.Do(
        [&]
        {
            InvalidateRect(g_hWndMain, NULL, FALSE);
            UpdateWindow(g_hWndMain);
            cr = GetPixel(g_hdcBack, x, y);
        });
    return cr;
}

TEST(Paint, BandBackdropAndSeparators)
{
    DeviceSession session;
    session.Start();
    // The portrait band behind the entry field.
    EXPECT_EQ(BackPixel(session, 2, 95), RGB(4, 0, 0));
    // With both dropdowns closed the result area stays black between the lines.
    EXPECT_EQ(BackPixel(session, 2, 120), RGB(0, 0, 0));
    // Separators at 99 + 31i, across the whole width.
    EXPECT_EQ(BackPixel(session, 2, 130), RGB(30, 30, 30));
    EXPECT_EQ(BackPixel(session, 239, 161), RGB(30, 30, 30));
    // Eight units: nine lines, the last at 99 + 8 * 31.
    EXPECT_EQ(BackPixel(session, 2, 347), RGB(30, 30, 30));
    // The unit dropdown open: the backdrop fills the result area.
    session.Do([] { g_state.bUnitListOpen = 1; });
    EXPECT_EQ(BackPixel(session, 2, 120), RGB(4, 0, 0));
    EXPECT_EQ(BackPixel(session, 2, 390), RGB(4, 0, 0));
    // Its top line.
    EXPECT_EQ(BackPixel(session, 100, 93), RGB(107, 105, 107));
}

TEST(Paint, CopiesOnlyTheInvalidRectangle)
{
    DeviceSession session;
    session.Start();
    session.Do(
        []
        {
            UpdateWindow(g_hWndMain);
            // Mark a pixel of the window outside the result area; a paint of the result area
            // alone must leave it.
            HDC hdc = GetDC(g_hWndMain);
            SetPixel(hdc, 2, 55, RGB(255, 0, 255));
            ReleaseDC(g_hWndMain, hdc);
            InvalidateRect(g_hWndMain, &g_arcResultArea[0], FALSE);
            UpdateWindow(g_hWndMain);
            hdc = GetDC(g_hWndMain);
            EXPECT_EQ(GetPixel(hdc, 2, 55), RGB(255, 0, 255));
            EXPECT_EQ(GetPixel(hdc, 2, 130), RGB(30, 30, 30));
            ReleaseDC(g_hWndMain, hdc);
        });
}

// A name too wide for its column at every height is shrunk down to height 1 and drawn
// clipped; the paint finishes and frees its fonts.
TEST(Paint, ShrinkStopsAtHeightOne)
{
    DeviceSession session;
    session.Start();
    std::vector<LONG> heights;
    session.Do(
        [&]
        {
            for (int i = 0; i < 99; i++)
            {
                g_aUnit[CAT_LENGTH][0].szName[i] = u'W';
            }
            g_aUnit[CAT_LENGTH][0].szName[99] = 0;
            g_state.nSourceUnit = 0;
            plat::set_draw_text_hook(
                [&](HDC, const RECT &, COLORREF, LONG height, const WCHAR *text, int length)
                {
                    if (length > 0 && text[0] == u'W')
                    {
                        heights.push_back(height);
                    }
                });
        });
    EXPECT_EQ(PaintLeftovers(session, 3), 0);
    session.Do([] { plat::set_draw_text_hook(nullptr); });
    ASSERT_FALSE(heights.empty());
    for (LONG h : heights)
    {
        EXPECT_GE(h, 1);
    }
}

// A row pressed in portrait and carried through a rotation into a scrolled landscape
// category list lies below the last category; the paint draws no highlight for it.
TEST(Paint, PressedCategoryRowBeyondTheList)
{
    DeviceSession session;
    session.Start();
    session.Tap(120, 52);
    session.Down(120, 259); // row 4 pressed
    ASSERT_EQ(g_state.nPressedRow, 4);
    session.Rotate(90);
    session.Move(300, 176);
    session.Move(300, 126); // scroll by a row, away from every row
    ASSERT_EQ(g_state.nCategoryScroll, 35);
    ASSERT_EQ(g_state.nPressedRow, 4);
    EXPECT_EQ(PaintLeftovers(session, 2), 0);
    session.Up(300, 126);
}

} // namespace
