// The dropdown state machine, driven by real pointer input in both orientations: button
// taps, row taps with the 9-pixel tolerance, the overlap strips, the temperature rows and
// the landscape category offset.
#include "core/catalogue.h"
#include "taps.h"
#include "device_session.h"
#include "state/handles.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

enum Op
{
    DOWN,
    MOVE,
    UP,
    TAP
};

struct Step
{
    Op op;
    int x;
    int y;
};

struct Expect
{
    int bCategoryListOpen;
    int bUnitListOpen;
    int nCategory;
    int nSourceUnit;
    int bEntryVisible; // -1: not checked
};

struct PointerCase
{
    const char *name;
    int nOrient;
    std::vector<Step> steps;
    Expect expect;
};

// Screen points. Portrait: category button (120, 52), unit button (190, 102), category
// rows centred at y 91 + 42i, unit rows at x 161, y 141 + 42i.
// Landscape: category button (47, 49), unit button (340, 49), category rows at x 100,
// y 83 + 35i, unit rows at x 304, y 83 + 35i.
const PointerCase kCases[] = {
    {"category button opens", 0, {{TAP, 120, 52}}, {1, 0, 0, 0, 0}},
    {"category button closes", 0, {{TAP, 120, 52}, {TAP, 120, 52}}, {0, 0, 0, 0, 1}},
    {"unit button opens", 0, {{TAP, 190, 102}}, {0, 1, 0, 0, 1}},
    {"unit button closes", 0, {{TAP, 190, 102}, {TAP, 190, 102}}, {0, 0, 0, 0, 1}},
    {"category row selects", 0, {{TAP, 120, 52}, {TAP, 120, 175}}, {0, 0, 2, 0, 1}},
    {"unit button under the open category list is row 0",
     0,
     {{TAP, 120, 52}, {TAP, 120, 175}, {TAP, 120, 52}, {TAP, 190, 102}},
     {0, 0, 0, 0, 1}},
    {"travel of 10 pixels down selects nothing",
     0,
     {{TAP, 120, 52}, {DOWN, 120, 166}, {UP, 120, 176}},
     {1, 0, 0, 0, 0}},
    {"travel of 10 pixels up selects nothing",
     0,
     {{TAP, 120, 52}, {DOWN, 120, 186}, {UP, 120, 176}},
     {1, 0, 0, 0, 0}},
    {"travel of 9 pixels down is a tap",
     0,
     {{TAP, 120, 52}, {DOWN, 120, 166}, {UP, 120, 175}},
     {0, 0, 2, 0, 1}},
    {"travel of 9 pixels up is a tap",
     0,
     {{TAP, 120, 52}, {DOWN, 120, 186}, {UP, 120, 177}},
     {0, 0, 2, 0, 1}},
    {"any horizontal travel is a tap",
     0,
     {{TAP, 120, 52}, {DOWN, 10, 175}, {UP, 230, 175}},
     {0, 0, 2, 0, 1}},
    {"pointer-up below the rows keeps the list open",
     0,
     {{TAP, 120, 52}, {TAP, 120, 326}},
     {1, 0, 0, 0, 0}},
    {"unit row selects the source unit", 0, {{TAP, 190, 102}, {TAP, 161, 267}}, {0, 0, 0, 3, 1}},
    {"unit row travel of 10 pixels selects nothing",
     0,
     {{TAP, 190, 102}, {DOWN, 161, 257}, {UP, 161, 267}},
     {0, 1, 0, 0, 1}},
    {"temperature unit row 2 selects",
     0,
     {{TAP, 120, 52}, {TAP, 120, 259}, {TAP, 190, 102}, {TAP, 161, 225}},
     {0, 0, 4, 2, 1}},
    {"temperature unit rows 3 and 4 take no taps",
     0,
     {{TAP, 120, 52}, {TAP, 120, 259}, {TAP, 190, 102}, {TAP, 161, 267}, {TAP, 161, 309}},
     {0, 1, 4, 0, 1}},
    {"category button from the unit list opens the category list",
     0,
     {{TAP, 190, 102}, {TAP, 120, 52}},
     {1, 0, 0, 0, 0}},
    {"category strip closes through the button",
     0,
     {{TAP, 120, 52}, {TAP, 120, 175}, {TAP, 120, 52}, {TAP, 100, 71}},
     {0, 0, 2, 0, 1}},
    {"unit strip closes through the button",
     0,
     {{TAP, 190, 102}, {TAP, 161, 267}, {TAP, 190, 102}, {TAP, 190, 121}},
     {0, 0, 0, 3, 1}},
    {"the pointer-up that opens the list is tested as a tap",
     0,
     {{TAP, 120, 52}, {TAP, 120, 175}, {TAP, 120, 52}, {TAP, 100, 71}, {TAP, 100, 71}},
     {0, 0, 0, 0, 1}},
    {"the opening tap is no tap when far from the last press",
     0,
     {{TAP, 120, 52}, {TAP, 120, 259}, {TAP, 100, 71}},
     {1, 0, 4, 0, 0}},
    {"landscape category button opens", 1, {{TAP, 47, 49}}, {1, 0, 0, 0, 1}},
    {"landscape unit button from the category list",
     1,
     {{TAP, 47, 49}, {TAP, 340, 49}},
     {0, 1, 0, 0, 1}},
    {"landscape category row selects", 1, {{TAP, 47, 49}, {TAP, 100, 153}}, {0, 0, 2, 0, 1}},
    {"landscape unit row selects", 1, {{TAP, 340, 49}, {TAP, 304, 118}}, {0, 0, 0, 1, 1}},
    {"landscape temperature unit row 3 takes no tap",
     1,
     {{TAP, 47, 49},
      {DOWN, 300, 176},
      {MOVE, 300, 126},
      {UP, 300, 126},
      {TAP, 100, 188},
      {TAP, 340, 49},
      {TAP, 304, 188}},
     {0, 1, 4, 0, 1}},
    {"landscape category strip",
     1,
     {{TAP, 47, 49}, {TAP, 100, 153}, {TAP, 47, 49}, {TAP, 50, 67}},
     {0, 0, 2, 0, 1}},
    {"landscape unit strip",
     1,
     {{TAP, 340, 49}, {TAP, 304, 118}, {TAP, 340, 49}, {TAP, 300, 67}},
     {0, 0, 0, 1, 1}},
};

class Dropdowns : public ::testing::TestWithParam<int>
{
};

// Closes both lists and returns to the first category and unit, as at start.
void ResetScreen(DeviceSession &session)
{
    session.Do(
        []
        {
            g_state.bCategoryListOpen = 0;
            g_state.bUnitListOpen = 0;
            g_state.nCategory = 0;
            g_state.nLastCategory = 0;
            g_state.nSourceUnit = 0;
            g_state.nUnitScroll = 0;
            g_state.nCategoryScroll = 0;
            g_state.nPressY = 0;
            ShowWindow(g_hWndEdit, SW_SHOW);
        });
}

void RunSteps(DeviceSession &session, const std::vector<Step> &steps)
{
    for (const Step &step : steps)
    {
        switch (step.op)
        {
        case DOWN:
            session.Down(step.x, step.y);
            break;
        case MOVE:
            session.Move(step.x, step.y);
            break;
        case UP:
            session.Up(step.x, step.y);
            break;
        case TAP:
            session.Tap(step.x, step.y);
            break;
        }
    }
}

TEST_P(Dropdowns, StateMachine)
{
    int nOrient = GetParam();
    DeviceSession session;
    SessionOptions options;
    options.rotation = nOrient == 0 ? 0 : 90;
    session.Start(options);
    for (const PointerCase &c : kCases)
    {
        if (c.nOrient != nOrient)
        {
            continue;
        }
        ResetScreen(session);
        RunSteps(session, c.steps);
        EXPECT_EQ(g_state.bCategoryListOpen, c.expect.bCategoryListOpen) << c.name;
        EXPECT_EQ(g_state.bUnitListOpen, c.expect.bUnitListOpen) << c.name;
        EXPECT_EQ(g_state.nCategory, c.expect.nCategory) << c.name;
        EXPECT_EQ(g_state.nSourceUnit, c.expect.nSourceUnit) << c.name;
        EXPECT_EQ(g_state.nPressedRow, NO_ROW) << c.name;
        if (c.expect.bEntryVisible >= 0)
        {
            session.Do(
                [&] {
                    EXPECT_EQ(IsWindowVisible(g_hWndEdit) ? 1 : 0, c.expect.bEntryVisible)
                        << c.name;
                });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orientation, Dropdowns, ::testing::Values(0, 1));

// In landscape the category list scrolls by up to one row; only a whole row of offset
// changes which category a visible row holds.
struct OffsetCase
{
    int nDrag;
    int nOffset;
    int nCategoryOfRow0;
};

const OffsetCase kOffsetCases[] = {
    {1, 1, 0}, {20, 20, 0}, {34, 34, 0}, {35, 35, 1}, {60, 35, 1},
};

TEST(Dropdowns, LandscapeCategoryOffset)
{
    DeviceSession session;
    SessionOptions options;
    options.rotation = 90;
    session.Start(options);
    for (const OffsetCase &c : kOffsetCases)
    {
        ResetScreen(session);
        session.Tap(47, 49);
        // Away from every row, so the lift is no tap.
        session.Drag(300, 176, 300, 176 - c.nDrag, 3);
        EXPECT_EQ(g_state.nCategoryScroll, c.nOffset) << c.nDrag;
        EXPECT_EQ(g_state.bCategoryListOpen, 1) << c.nDrag;
        session.Tap(100, 83);
        EXPECT_EQ(g_state.nCategory, c.nCategoryOfRow0) << c.nDrag;
        EXPECT_EQ(g_state.bCategoryListOpen, 0) << c.nDrag;
    }
}

TEST(Dropdowns, PortraitCategoryListNeverScrolls)
{
    DeviceSession session;
    session.Start();
    session.Tap(120, 52);
    session.Drag(120, 276, 120, 86, 4);
    EXPECT_EQ(g_state.nCategoryScroll, 0);
}

TEST(Dropdowns, PressedRowFollowsTheFinger)
{
    DeviceSession session;
    session.Start();
    session.Tap(190, 102);
    session.Down(161, 183);
    EXPECT_EQ(g_state.nPressedRow, 1);
    session.Move(161, 225);
    EXPECT_EQ(g_state.nPressedRow, 2);
    session.Move(30, 225); // left of the rows: the row stays pressed
    EXPECT_EQ(g_state.nPressedRow, 2);
    session.Up(30, 225);
    EXPECT_EQ(g_state.nPressedRow, NO_ROW);
    EXPECT_EQ(g_state.bUnitListOpen, 1);
}

// A changed category empties the entry and selects its first unit; the same category
// keeps both.
TEST(Dropdowns, CategoryChoiceResetsEntryOnlyWhenItChanges)
{
    DeviceSession session;
    session.Start();
    session.Tap(190, 102);
    session.Tap(161, 183); // unit 1, "cm"
    session.Type("5");
    session.Run(test::choose_category(test::length));
    EXPECT_EQ(session.EntryText(), "5");
    EXPECT_EQ(g_state.nSourceUnit, 1);
    session.Run(test::choose_category(test::area));
    EXPECT_EQ(session.EntryText(), "");
    EXPECT_EQ(g_state.nSourceUnit, 0);
    EXPECT_EQ(g_state.nLastCategory, CAT_AREA);
    for (int e = 0; e < 6; e++)
    {
        EXPECT_EQ(g_aUnit[CAT_AREA][e].szValue[0], 0);
    }
}

// After any lift the next tap reaches the soft keys and the entry field, wherever the
// finger came up: in the result area, on a button, or over the menu bar.
TEST(Dropdowns, CaptureIsReleasedAtEveryLift)
{
    DeviceSession session;
    session.Start();
    const POINT kLifts[] = {{120, 226}, {120, 52}, {120, 356}, {60, 386}};
    for (POINT pt : kLifts)
    {
        session.Do(
            []
            {
                g_state.bUnitListOpen = 0;
                g_state.bCategoryListOpen = 0;
                ShowWindow(g_hWndEdit, SW_SHOW);
                SetWindowTextW(g_hWndEdit, u"7");
            });
        session.Down(60, 226);
        session.Up(pt.x, pt.y);
        session.Do([] { EXPECT_EQ(GetCapture(), nullptr); });
        // The left soft key, on the menu bar at the bottom of the screen.
        session.Tap(30, 390);
        EXPECT_EQ(session.EntryText(), "") << pt.x << "," << pt.y;
    }
}

} // namespace
