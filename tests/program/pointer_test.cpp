// The dropdown state machine, driven by real pointer input in both orientations: button
// taps, row taps with the 9-pixel tolerance, the overlap strips, the temperature rows and
// the landscape category offset.
#include "core/catalogue.h"
#include "device_session.h"
#include "program_steps.h"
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

// Portrait: category button (120, 26), unit button (190, 76), category rows centred at
// y 65 + 42i, unit rows at x 161, y 115 + 42i.
// Landscape: category button (47, 23), unit button (340, 23), category rows at x 100,
// y 57 + 35i, unit rows at x 304, y 57 + 35i.
const PointerCase kCases[] = {
    {"category button opens", 0, {{TAP, 120, 26}}, {1, 0, 0, 0, 0}},
    {"category button closes", 0, {{TAP, 120, 26}, {TAP, 120, 26}}, {0, 0, 0, 0, 1}},
    {"unit button opens", 0, {{TAP, 190, 76}}, {0, 1, 0, 0, 1}},
    {"unit button closes", 0, {{TAP, 190, 76}, {TAP, 190, 76}}, {0, 0, 0, 0, 1}},
    {"category row selects", 0, {{TAP, 120, 26}, {TAP, 120, 149}}, {0, 0, 2, 0, 1}},
    {"unit button under the open category list is row 0",
     0,
     {{TAP, 120, 26}, {TAP, 120, 149}, {TAP, 120, 26}, {TAP, 190, 76}},
     {0, 0, 0, 0, 1}},
    {"travel of 10 pixels down selects nothing",
     0,
     {{TAP, 120, 26}, {DOWN, 120, 140}, {UP, 120, 150}},
     {1, 0, 0, 0, 0}},
    {"travel of 10 pixels up selects nothing",
     0,
     {{TAP, 120, 26}, {DOWN, 120, 160}, {UP, 120, 150}},
     {1, 0, 0, 0, 0}},
    {"travel of 9 pixels down is a tap",
     0,
     {{TAP, 120, 26}, {DOWN, 120, 140}, {UP, 120, 149}},
     {0, 0, 2, 0, 1}},
    {"travel of 9 pixels up is a tap",
     0,
     {{TAP, 120, 26}, {DOWN, 120, 160}, {UP, 120, 151}},
     {0, 0, 2, 0, 1}},
    {"any horizontal travel is a tap",
     0,
     {{TAP, 120, 26}, {DOWN, 10, 149}, {UP, 230, 149}},
     {0, 0, 2, 0, 1}},
    {"pointer-up below the rows keeps the list open",
     0,
     {{TAP, 120, 26}, {TAP, 120, 300}},
     {1, 0, 0, 0, 0}},
    {"unit row selects the source unit", 0, {{TAP, 190, 76}, {TAP, 161, 241}}, {0, 0, 0, 3, 1}},
    {"unit row travel of 10 pixels selects nothing",
     0,
     {{TAP, 190, 76}, {DOWN, 161, 231}, {UP, 161, 241}},
     {0, 1, 0, 0, 1}},
    {"temperature unit row 2 selects",
     0,
     {{TAP, 120, 26}, {TAP, 120, 233}, {TAP, 190, 76}, {TAP, 161, 199}},
     {0, 0, 4, 2, 1}},
    {"temperature unit rows 3 and 4 take no taps",
     0,
     {{TAP, 120, 26}, {TAP, 120, 233}, {TAP, 190, 76}, {TAP, 161, 241}, {TAP, 161, 283}},
     {0, 1, 4, 0, 1}},
    {"category button from the unit list opens the category list",
     0,
     {{TAP, 190, 76}, {TAP, 120, 26}},
     {1, 0, 0, 0, 0}},
    {"category strip closes through the button",
     0,
     {{TAP, 120, 26}, {TAP, 120, 149}, {TAP, 120, 26}, {TAP, 100, 45}},
     {0, 0, 2, 0, 1}},
    {"unit strip closes through the button",
     0,
     {{TAP, 190, 76}, {TAP, 161, 241}, {TAP, 190, 76}, {TAP, 190, 95}},
     {0, 0, 0, 3, 1}},
    {"the pointer-up that opens the list is tested as a tap",
     0,
     {{TAP, 120, 26}, {TAP, 120, 149}, {TAP, 120, 26}, {TAP, 100, 45}, {TAP, 100, 45}},
     {0, 0, 0, 0, 1}},
    {"the opening tap is no tap when far from the last press",
     0,
     {{TAP, 120, 26}, {TAP, 120, 233}, {TAP, 100, 45}},
     {1, 0, 4, 0, 0}},
    {"landscape category button opens", 1, {{TAP, 47, 23}}, {1, 0, 0, 0, 1}},
    {"landscape unit button from the category list",
     1,
     {{TAP, 47, 23}, {TAP, 340, 23}},
     {0, 1, 0, 0, 1}},
    {"landscape category row selects", 1, {{TAP, 47, 23}, {TAP, 100, 127}}, {0, 0, 2, 0, 1}},
    {"landscape unit row selects", 1, {{TAP, 340, 23}, {TAP, 304, 92}}, {0, 0, 0, 1, 1}},
    {"landscape temperature unit row 3 takes no tap",
     1,
     {{TAP, 47, 23},
      {DOWN, 300, 150},
      {MOVE, 300, 100},
      {UP, 300, 100},
      {TAP, 100, 162},
      {TAP, 340, 23},
      {TAP, 304, 162}},
     {0, 1, 4, 0, 1}},
    {"landscape category strip",
     1,
     {{TAP, 47, 23}, {TAP, 100, 127}, {TAP, 47, 23}, {TAP, 50, 41}},
     {0, 0, 2, 0, 1}},
    {"landscape unit strip",
     1,
     {{TAP, 340, 23}, {TAP, 304, 92}, {TAP, 340, 23}, {TAP, 300, 41}},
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
        session.Tap(47, 23);
        // Away from every row, so the lift is no tap.
        session.Drag(300, 150, 300, 150 - c.nDrag, 3);
        EXPECT_EQ(g_state.nCategoryScroll, c.nOffset) << c.nDrag;
        EXPECT_EQ(g_state.bCategoryListOpen, 1) << c.nDrag;
        session.Tap(100, 57);
        EXPECT_EQ(g_state.nCategory, c.nCategoryOfRow0) << c.nDrag;
        EXPECT_EQ(g_state.bCategoryListOpen, 0) << c.nDrag;
    }
}

TEST(Dropdowns, PortraitCategoryListNeverScrolls)
{
    DeviceSession session;
    session.Start();
    session.Tap(120, 26);
    session.Drag(120, 250, 120, 60, 4);
    EXPECT_EQ(g_state.nCategoryScroll, 0);
}

TEST(Dropdowns, PressedRowFollowsTheFinger)
{
    DeviceSession session;
    session.Start();
    session.Tap(190, 76);
    session.Down(161, 157);
    EXPECT_EQ(g_state.nPressedRow, 1);
    session.Move(161, 199);
    EXPECT_EQ(g_state.nPressedRow, 2);
    session.Move(30, 199); // left of the rows: the row stays pressed
    EXPECT_EQ(g_state.nPressedRow, 2);
    session.Up(30, 199);
    EXPECT_EQ(g_state.nPressedRow, NO_ROW);
    EXPECT_EQ(g_state.bUnitListOpen, 1);
}

// A changed category empties the entry and selects its first unit; the same category
// keeps both.
TEST(Dropdowns, CategoryChoiceResetsEntryOnlyWhenItChanges)
{
    DeviceSession session;
    session.Start();
    session.Tap(190, 76);
    session.Tap(161, 157); // unit 1, "cm"
    session.Type("5");
    SelectCategory(session, CAT_LENGTH);
    EXPECT_EQ(session.EntryText(), "5");
    EXPECT_EQ(g_state.nSourceUnit, 1);
    SelectCategory(session, CAT_AREA);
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
    const POINT kLifts[] = {{120, 200}, {120, 26}, {120, 330}, {60, 360}};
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
        session.Down(60, 200);
        session.Up(pt.x, pt.y);
        session.Do([] { EXPECT_EQ(GetCapture(), nullptr); });
        // The left soft key, on the menu bar at the bottom of the screen.
        session.ScreenTap(30, 390);
        EXPECT_EQ(session.EntryText(), "") << pt.x << "," << pt.y;
    }
}

} // namespace
