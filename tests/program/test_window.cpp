// The main window: start-up, single instance, the menu bar, the message table, rotation
// and the tear-down order.
#include "app/app.h"
#include "core/catalogue.h"
#include "device_session.h"
#include "entry/entry_field.h"
#include "program_steps.h"
#include "render/images.h"
#include "render/paint.h"
#include "state/handles.h"
#include "state/state.h"

#include "plat/host.h"
#include "user/hooks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// The tests run the whole program inside a DeviceSession and look at its main window from outside,
// through window queries and the program's own globals. Start comes first, window calls are
// wrapped in session.Do, and Exit both ends the program and hands back its exit code.
// SingleInstance gets one session per row, with a foreign window put up before the program starts.
// The rotation table is instead walked in a single session, so each row begins with the layout the
// row before it left behind.
TEST(Window, CreatedShownWithMenuBarAndFocusedEntry)
{
    DeviceSession session;
    session.Start();
    // The checks below all build on a started program, so a missing main window ends the test
    // here.
    ASSERT_NE(g_hWndMain, nullptr);
    EXPECT_NE(g_hWndMenuBar, nullptr);
    EXPECT_NE(g_hWndEdit, nullptr);
    EXPECT_EQ(g_state.bFirstFocus, 0);
    EXPECT_NE(g_hdcBack, nullptr);
    EXPECT_NE(g_pImgFactory, nullptr);
    for (int i = 0; i < IMAGE_COUNT; i++)
    {
        EXPECT_NE(g_aImage[i].pImage, nullptr) << "slot " << i;
    }
    session.Do(
        []
        {
            // This class and title are the pair that the first row of kInstanceCases gives its
            // foreign window.
            EXPECT_EQ(FindWindowW(u"TAVORIN", u"Tavorin"), g_hWndMain);
            EXPECT_TRUE(IsWindowVisible(g_hWndMain));
            EXPECT_EQ(GetFocus(), g_hWndEdit);
            EXPECT_EQ(GetParent(g_hWndEdit), g_hWndMain);
            // The window procedure receives this ID in the low word of WM_COMMAND, as MessageTable
            // sends it.
            EXPECT_EQ(GetDlgCtrlID(g_hWndEdit), IDC_ENTRY);
            RECT rc = {};
            GetWindowRect(g_hWndMain, &rc);
            EXPECT_EQ(rc.left, 0);
            // GetWindowRect answers in screen coordinates, so the window starts directly below a
            // bar of BAR_HEIGHT at the top of the screen.
            EXPECT_EQ(rc.top, BAR_HEIGHT);
            EXPECT_EQ(rc.right, 240);
            // The entry field sits where the portrait layout puts it.
            RECT rcEdit = {};
            GetWindowRect(g_hWndEdit, &rcEdit);
            // Taking off the window's origin makes the position relative. The result, 4 and 58
            // with a size of 135 by 34, is the rectangle {4, 58, 139, 92} of the portrait rows in
            // kRotationCases.
            EXPECT_EQ(rcEdit.left - rc.left, 4);
            EXPECT_EQ(rcEdit.top - rc.top, 58);
            EXPECT_EQ(rcEdit.right - rcEdit.left, 135);
            EXPECT_EQ(rcEdit.bottom - rcEdit.top, 34);
        });
    EXPECT_EQ(session.Exit(), 0);
}

TEST(Window, ExitTearsDownInOrderAndReturnsZero)
{
    DeviceSession session;
    session.Start();
    EXPECT_EQ(session.Exit(), 0);
    EXPECT_TRUE(session.Exited());
    // The globals can still be read after the program has ended, and each slot must have been set
    // back to null, not just released.
    for (int i = 0; i < IMAGE_COUNT; i++)
    {
        EXPECT_EQ(g_aImage[i].pImage, nullptr) << "slot " << i;
    }
    EXPECT_EQ(g_pImgFactory, nullptr);
}

// Closing the window or a signal reaches the program as its own Exit does: WM_CLOSE to the
// main window, the tear-down in its order (the haptics closed last), exit code 0.
TEST(Window, AskedToCloseTearsDownAsExitDoes)
{
    DeviceSession session;
    session.Start();
    // Drops the start-up lines, so the trace below holds only what closing the program caused.
    session.ClearOutput();
    session.Do([] { plat::input_close(); });
    ASSERT_TRUE(session.Exited());
    EXPECT_EQ(session.ExitCode(), 0);
    EXPECT_EQ(g_pImgFactory, nullptr);
    std::vector<std::string> trace = session.TraceLines();
    const std::vector<std::string> kLast = {"vibe ImmVibeStopAllPlayingEffects 1",
                                            "vibe ImmVibeCloseDevice 1", "vibe ImmVibeTerminate"};
    // Guards the subtraction below: with a trace shorter than kLast, trace.end() - kLast.size()
    // would point before the first line.
    ASSERT_GE(trace.size(), kLast.size());
    // Only the tail is compared. Other lines may come earlier, but none may follow
    // ImmVibeTerminate.
    EXPECT_EQ(std::vector<std::string>(trace.end() - kLast.size(), trace.end()), kLast);
}

// Another running copy is recognised by class and title together.
struct InstanceCase
{
    // Shown by PrintTo when a row fails; the test's own name comes from the row index instead.
    const char *name;
    std::u16string cls;
    std::u16string title;
    // True when the foreign window counts as a running copy, so that the new one has to give way.
    bool bOther;
};

// The order of the rows matters, because the suite below derives the test names from their index.
const InstanceCase kInstanceCases[] = {
    {"same class and title", u"TAVORIN", u"Tavorin", true},
    {"same title only", u"NOTEPAD", u"Tavorin", false},
    {"same class only", u"TAVORIN", u"Notes", false},
};

// GoogleTest finds this through the argument's namespace, so it must stay beside InstanceCase;
// without it a failing row would be printed as raw bytes.
void PrintTo(const InstanceCase &c, std::ostream *os)
{
    *os << c.name;
}

class SingleInstance : public ::testing::TestWithParam<InstanceCase>
{
};

// Puts up a foreign window, starts the program and checks which of the two gave way. If the window
// counts as another copy, the program ends with code 0 and without a main window, after bringing
// the other forward; otherwise it runs on as usual.
TEST_P(SingleInstance, BringsTheOtherCopyForward)
{
    const InstanceCase &c = GetParam();
    // Declared before the session so that it outlives it, since the foreign window's callback
    // holds a reference to it.
    bool bForeground = false;
    DeviceSession session;
    SessionOptions options;
    // The other window has to exist before the program looks for it at start-up, hence the hook
    // and not a step after Start.
    options.before_program = [&]
    { plat::create_foreign_window(c.cls, c.title, [&] { bForeground = true; }); };
    session.Start(options);
    if (c.bOther)
    {
        EXPECT_TRUE(session.Exited());
        EXPECT_EQ(session.ExitCode(), 0);
        EXPECT_TRUE(bForeground);
        EXPECT_EQ(g_hWndMain, nullptr);
    }
    else
    {
        EXPECT_FALSE(session.Exited());
        EXPECT_FALSE(bForeground);
        EXPECT_NE(g_hWndMain, nullptr);
        EXPECT_EQ(session.Exit(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Decoys, SingleInstance, ::testing::ValuesIn(kInstanceCases),
                         [](const ::testing::TestParamInfo<InstanceCase> &info)
                         {
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite, so the names with blanks in the table
                             // cannot be used.
                             return std::string(info.index == 0   ? "ClassAndTitle"
                                                : info.index == 1 ? "TitleOnly"
                                                                  : "ClassOnly");
                         });

TEST(Window, ClearSoftKeyEmptiesEntryAndResults)
{
    DeviceSession session;
    session.Start();
    session.Type("12");
    // Proves that there was a result to clear: typing 12 gives 1.2 in this slot.
    EXPECT_EQ(Utf8(g_aUnit[CAT_LENGTH][1].szValue), "1.2");
    session.Softkey(0);
    EXPECT_EQ(session.EntryText(), "");
    for (int e = 0; e < 8; e++)
    {
        // A zero first character means an empty string.
        EXPECT_EQ(g_aUnit[CAT_LENGTH][e].szValue[0], 0);
    }
    // The focus must still be in the entry field, so that typing can go on after the clear.
    session.Do([] { EXPECT_EQ(GetFocus(), g_hWndEdit); });
}

// Messages the window procedure answers itself, and what they leave invalid.
TEST(Window, MessageTable)
{
    DeviceSession session;
    session.Start();
    session.Do(
        []
        {
            // Paints whatever start-up left invalid. Otherwise the checks for an empty update
            // region below could fail on old damage.
            UpdateWindow(g_hWndMain);
            RECT rc = {};
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_TIMER, 7, 0), 0);
            EXPECT_FALSE(GetUpdateRect(g_hWndMain, &rc, FALSE)) << "timer 7 invalidated";
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_ERASEBKGND, 0, 0), 0);
            // The control is named only by its ID in wParam; lParam, which normally carries its
            // handle, is 0.
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_COMMAND, MAKEWPARAM(IDC_ENTRY, EN_SETFOCUS), 0),
                      0);
            EXPECT_FALSE(GetUpdateRect(g_hWndMain, &rc, FALSE)) << "entry focus invalidated";
            // A change of the entry text invalidates exactly the result area.
            SetWindowTextW(g_hWndEdit, u"3");
            EXPECT_TRUE(GetUpdateRect(g_hWndMain, &rc, FALSE));
            // 99 is the top of the result area in portrait, the same value that the rotation test
            // expects in g_layout.nResultTop.
            EXPECT_EQ(rc.top, 99);
            EXPECT_EQ(rc.left, 0);
            EXPECT_EQ(rc.right, 240);

            // The entry field gets its colours; another control gets none.
            HDC hdc = GetDC(g_hWndEdit);
            // The brush is the answer to the message, while the text and background colours are
            // set on the device context as a side effect and read back from it.
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_CTLCOLOREDIT, (WPARAM)hdc, (LPARAM)g_hWndEdit),
                      (LRESULT)g_hbrEdit);
            EXPECT_EQ(GetTextColor(hdc), RGB(100, 200, 200));
            EXPECT_EQ(GetBkColor(hdc), RGB(50, 50, 50));
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_CTLCOLOREDIT, (WPARAM)hdc, (LPARAM)g_hWndMenuBar),
                      0);
            ReleaseDC(g_hWndEdit, hdc);

            // Every setting change re-applies the layout and answers 1.
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_SETTINGCHANGE, 12345, 0), 1);
        });
}

struct RotationCase
{
    int nDegrees;
    int nOrient;
    // The program knows two rotations only: a screen turned by 180 counts as 0, and one turned by
    // 270 as 90.
    int nRotation;
    RECT rcEdit; // relative to the main window's client area
};

// Each row is a quarter turn on from the one before, and the last one brings the screen back to
// where the session started.
const RotationCase kRotationCases[] = {
    {90, 1, 90, {92, 5, 278, 39}},
    {180, 0, 0, {4, 58, 139, 92}},
    {270, 1, 90, {92, 5, 278, 39}},
    {0, 0, 0, {4, 58, 139, 92}},
};

TEST(Window, RotationRelaysTheScreenOut)
{
    DeviceSession session;
    session.Start();
    for (const RotationCase &c : kRotationCases)
    {
        // A non-zero offset is planted before every turn, so that the 0 expected afterwards can
        // only come from the rotation.
        session.Do([] { g_state.nResultScroll = 17; });
        session.Rotate(c.nDegrees);
        EXPECT_EQ(g_state.nOrient, c.nOrient) << c.nDegrees;
        EXPECT_EQ(g_state.nRotation, c.nRotation) << c.nDegrees;
        EXPECT_EQ(g_state.nResultScroll, 0) << c.nDegrees;
        EXPECT_EQ(g_layout.nResultTop, c.nOrient == 0 ? 99 : 46) << c.nDegrees;
        EXPECT_EQ(g_layout.nListRows, c.nOrient == 0 ? 5 : 4) << c.nDegrees;
        session.Do(
            [&]
            {
                RECT rc = {};
                GetWindowRect(g_hWndEdit, &rc);
                // The client area's origin in screen coordinates; subtracting it turns the field's
                // screen rectangle into the relative one of the table.
                POINT pt = {0, 0};
                ClientToScreen(g_hWndMain, &pt);
                EXPECT_EQ(rc.left - pt.x, c.rcEdit.left) << c.nDegrees;
                EXPECT_EQ(rc.top - pt.y, c.rcEdit.top) << c.nDegrees;
                EXPECT_EQ(rc.right - pt.x, c.rcEdit.right) << c.nDegrees;
                EXPECT_EQ(rc.bottom - pt.y, c.rcEdit.bottom) << c.nDegrees;
            });
    }
}

// The category dropdown covers the entry field in portrait only.
TEST(Window, RotationWithCategoryListOpenKeepsTheEntryRule)
{
    DeviceSession session;
    session.Start();
    POINT pt = CategoryButtonPoint(0);
    session.Tap(pt.x, pt.y);
    ASSERT_EQ(g_state.bCategoryListOpen, 1);
    session.Do([] { EXPECT_FALSE(IsWindowVisible(g_hWndEdit)); });
    // The list stays open through both turns, so the field's visibility must follow the new
    // orientation without any further tap.
    session.Rotate(90);
    session.Do([] { EXPECT_TRUE(IsWindowVisible(g_hWndEdit)); });
    session.Rotate(0);
    session.Do([] { EXPECT_FALSE(IsWindowVisible(g_hWndEdit)); });
    EXPECT_EQ(g_state.bCategoryListOpen, 1);
}

TEST(Window, StartsInLandscape)
{
    DeviceSession session;
    SessionOptions options;
    options.rotation = 90;
    session.Start(options);
    EXPECT_EQ(g_state.nRotation, 90);
    // The same left edge as in the landscape rows of kRotationCases, here reached without a turn.
    EXPECT_EQ(g_layout.nEditX, 92);
    session.Do(
        []
        {
            RECT rc = {};
            GetWindowRect(g_hWndMain, &rc);
            EXPECT_EQ(rc.left, 0);
            EXPECT_EQ(rc.top, BAR_HEIGHT);
            EXPECT_EQ(rc.right, 400);
        });
}

} // namespace
