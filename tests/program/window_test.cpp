// The main window: start-up, single instance, the menu bar, the message table, rotation
// and the tear-down order.
#include "app/app.h"
#include "behaviours.h"
#include "core/catalogue.h"
#include "device_session.h"
#include "entry/entry_field.h"
#include "haptics/vibe.h"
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

// The program runs inside a DeviceSession and is checked through window queries, the simulated
// screen and its own globals. Start comes before everything else, and window calls are made inside
// session.Do. The rows for single instance and rotation come from the shared tables, and each gets
// a session of its own. For rotation, WindowRect and InputPanel fetch what is on the screen and
// ExpectRect compares it with the row, first with the input panel up and then with it lowered.
TEST(Window, CreatedShownWithMenuBarAndFocusedEntry)
{
    DeviceSession session;
    session.Start();
    // Without a main window none of the later checks would mean anything, so the test stops here.
    ASSERT_NE(g_hWndMain, nullptr);
    EXPECT_NE(g_hWndMenuBar, nullptr);
    EXPECT_NE(g_hWndEdit, nullptr);
    EXPECT_EQ(g_state.bFirstFocus, 0);
    EXPECT_NE(g_hdcBack, nullptr);
    EXPECT_NE(g_pImgFactory, nullptr);
    // Start-up has to fill every image slot; the slot number in the message tells which one
    // failed.
    for (int i = 0; i < IMAGE_COUNT; i++)
    {
        EXPECT_NE(g_aImage[i].pImage, nullptr) << "slot " << i;
    }
    session.Do(
        []
        {
            EXPECT_EQ(FindWindowW(u"TAVORIN", u"Tavorin"), g_hWndMain);
            EXPECT_TRUE(IsWindowVisible(g_hWndMain));
            EXPECT_EQ(GetFocus(), g_hWndEdit);
            EXPECT_EQ(GetParent(g_hWndEdit), g_hWndMain);
            // MessageTable relies on this ID when it sends a WM_COMMAND in the entry field's name.
            EXPECT_EQ(GetDlgCtrlID(g_hWndEdit), IDC_ENTRY);
            RECT rc = {};
            GetWindowRect(g_hWndMain, &rc);
            EXPECT_EQ(rc.left, 0);
            // These are screen coordinates: the window starts below the bar at the top, not at 0.
            EXPECT_EQ(rc.top, BAR_HEIGHT);
            EXPECT_EQ(rc.right, 240);
            // The entry field sits where the portrait layout puts it.
            RECT rcEdit = {};
            GetWindowRect(g_hWndEdit, &rcEdit);
            // Subtracting the window's corner gives the field's place inside it: left 4, top 58,
            // and from the sizes below right 139 and bottom 92.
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
    for (int i = 0; i < IMAGE_COUNT; i++)
    {
        // Reads the table after the program has ended; a pointer left in a slot would show that
        // the tear-down had not cleared it.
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
    // From here on the trace holds only the closing, without the haptics calls of start-up.
    session.ClearOutput();
    session.Do([] { plat::input_close(); });
    // The exit code and the final trace are meaningful only once the program has ended.
    ASSERT_TRUE(session.Exited());
    EXPECT_EQ(session.ExitCode(), 0);
    EXPECT_EQ(g_pImgFactory, nullptr);
    std::vector<std::string> trace = session.TraceLines();
    const std::vector<std::string> kLast = {"vibe ImmVibeStopAllPlayingEffects 1",
                                            "vibe ImmVibeCloseDevice 1", "vibe ImmVibeTerminate"};
    // Keeps the iterator arithmetic below inside the vector when the trace is too short.
    ASSERT_GE(trace.size(), kLast.size());
    // Compares just the last three lines, so these calls must come in this order with nothing
    // traced after them.
    EXPECT_EQ(std::vector<std::string>(trace.end() - kLast.size(), trace.end()), kLast);
}

class SingleInstance : public ::testing::TestWithParam<test::instance_case>
{
};

// A foreign window with the row's class and title is there before the program starts. The row's
// counts flag says whether it passes for a running copy, and that one flag decides both whether
// the program ends and whether the other window comes forward.
TEST_P(SingleInstance, BringsTheOtherCopyForward)
{
    const test::instance_case &c = GetParam();
    // Must outlive the session, because the foreign window's callback writes to it; locals are
    // destroyed in reverse order, so it is declared first.
    bool bForeground = false;
    DeviceSession session;
    SessionOptions options;
    // Runs before the program, since the search for another copy is part of start-up.
    options.before_program = [&] {
        plat::create_foreign_window(Utf16(c.class_name), Utf16(c.title),
                                    [&] { bForeground = true; });
    };
    session.Start(options);
    EXPECT_EQ(session.Exited(), c.counts);
    EXPECT_EQ(bForeground, c.counts);
    if (c.counts)
    {
        EXPECT_EQ(session.ExitCode(), 0);
        EXPECT_EQ(g_hWndMain, nullptr);
        // A copy that gives way must not leave the haptics device open.
        EXPECT_EQ(g_bVibeReady, 0);
    }
    else
    {
        // A window that matches only in part must not stop the program, which starts and exits
        // normally.
        EXPECT_NE(g_hWndMain, nullptr);
        EXPECT_EQ(session.Exit(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Decoys, SingleInstance, ::testing::ValuesIn(test::kInstanceCases),
                         test::row_name<::testing::TestParamInfo<test::instance_case>>);

TEST(Window, ClearSoftKeyEmptiesEntryAndResults)
{
    DeviceSession session;
    session.Start();
    session.Type("12");
    // Makes sure the clear has something to remove: 12 typed gives 1.2 in this slot.
    EXPECT_EQ(Utf8(g_aUnit[CAT_LENGTH][1].szValue), "1.2");
    session.Softkey(0);
    EXPECT_EQ(session.EntryText(), "");
    for (int e = 0; e < 8; e++)
    {
        // The results are cleared along with the entry text; a zero first character is an empty
        // string.
        EXPECT_EQ(g_aUnit[CAT_LENGTH][e].szValue[0], 0);
    }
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
            // Start-up may leave parts of the window unpainted. Painting them now means that any
            // update region found below comes from the message just sent.
            UpdateWindow(g_hWndMain);
            RECT rc = {};
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_TIMER, 7, 0), 0);
            EXPECT_FALSE(GetUpdateRect(g_hWndMain, &rc, FALSE)) << "timer 7 invalidated";
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_ERASEBKGND, 0, 0), 0);
            // Sent with a null lParam, so the entry field is recognised by the ID in wParam.
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_COMMAND, MAKEWPARAM(IDC_ENTRY, EN_SETFOCUS), 0),
                      0);
            EXPECT_FALSE(GetUpdateRect(g_hWndMain, &rc, FALSE)) << "entry focus invalidated";
            // A change of the entry text invalidates exactly the result area.
            SetWindowTextW(g_hWndEdit, u"3");
            EXPECT_TRUE(GetUpdateRect(g_hWndMain, &rc, FALSE));
            // The invalid area starts at the portrait result top and spans the full width of 240,
            // so the entry field above it is not repainted.
            EXPECT_EQ(rc.top, 99);
            EXPECT_EQ(rc.left, 0);
            EXPECT_EQ(rc.right, 240);

            // The entry field gets its colours; another control gets none.
            HDC hdc = GetDC(g_hWndEdit);
            // Two results in one message: the return value is the background brush, and the
            // colours are left in the device context for the reads below.
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_CTLCOLOREDIT, (WPARAM)hdc, (LPARAM)g_hWndEdit),
                      (LRESULT)g_hbrEdit);
            EXPECT_EQ(GetTextColor(hdc), RGB(100, 200, 200));
            EXPECT_EQ(GetBkColor(hdc), RGB(50, 50, 50));
            // The same message with another window's handle, which shows that the answer depends
            // on lParam.
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_CTLCOLOREDIT, (WPARAM)hdc, (LPARAM)g_hWndMenuBar),
                      0);
            ReleaseDC(g_hWndEdit, hdc);

            // Every setting change re-applies the layout and answers 1.
            EXPECT_EQ(SendMessageW(g_hWndMain, WM_SETTINGCHANGE, 12345, 0), 1);
        });
}

// Gives screen coordinates; the rectangle starts out as zeros.
RECT WindowRect(HWND hwnd)
{
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    return rc;
}

// Compares side by side instead of as a whole, so a failure names the window and the edge that is
// off.
void ExpectRect(const RECT &rc, const test::rect &expected, const char *what)
{
    EXPECT_EQ(rc.left, expected.left) << what;
    EXPECT_EQ(rc.top, expected.top) << what;
    EXPECT_EQ(rc.right, expected.right) << what;
    EXPECT_EQ(rc.bottom, expected.bottom) << what;
}

// Finds the panel by class name among the top-level windows, because the program's globals used
// here hold no handle for it. Returns null if there is none, so callers check before measuring it.
// It is found whether visible or not, which the check after lowering needs.
HWND InputPanel()
{
    for (HWND hwnd : plat::top_level_windows())
    {
        if (plat::window_class_name(hwnd) == u"InputPanel")
        {
            return hwnd;
        }
    }
    return nullptr;
}

// The entry field's font, spelled out where the field is made, is the paint font template's
// at height 25, field for field.
TEST(Window, EntryFontIsThePaintFontTemplate)
{
    DeviceSession session;
    session.Start();
    session.Do(
        []
        {
            LOGFONTW lfEntry = {}, lfPaint = {};
            ASSERT_EQ(GetObjectW(g_hFont, sizeof lfEntry, &lfEntry), (int)sizeof lfEntry);
            HFONT hfont = CreatePaintFont(25);
            ASSERT_EQ(GetObjectW(hfont, sizeof lfPaint, &lfPaint), (int)sizeof lfPaint);
            DeleteObject(hfont);
            EXPECT_EQ(memcmp(&lfEntry, &lfPaint, sizeof lfEntry), 0);
        });
}

class Rotation : public ::testing::TestWithParam<test::rotation_case>
{
};

// The windows, the screen and the program's layout in the orientation of the row, with
// the input panel up and then lowered by the menu bar's keyboard button.
TEST_P(Rotation, WindowsSitWhereTheOrientationPutsThem)
{
    const test::rotation_case &c = GetParam();
    const test::orientation o = test::orientation_of(c);
    DeviceSession session;
    SessionOptions options;
    options.rotation = c.start_degrees;
    session.Start(options);
    session.Run(c.after);
    EXPECT_EQ(g_state.nOrient, o == test::portrait ? 0 : 1);
    EXPECT_EQ(g_state.nRotation, o == test::portrait ? 0 : 90);
    EXPECT_EQ(g_layout.nResultTop, test::result_top(o));
    EXPECT_EQ(g_layout.nListRows, test::visible_rows(o));
    // The category list's backgrounds, placed from the layout's metrics, are the rows' hit
    // rectangles of the fixed table.
    for (int r = 0; r < g_layout.nListRows; r++)
    {
        RECT rc = {g_layout.nCatListLeft, g_layout.nCatListTop + r * g_layout.nRowPitch,
                   g_layout.nCatListLeft + g_layout.nCatListWidth,
                   g_layout.nCatListTop + (r + 1) * g_layout.nRowPitch};
        const RECT &row = g_arcCategoryRow[r][g_state.nOrient];
        EXPECT_TRUE(EqualRect(&rc, &row)) << "category row " << r;
    }
    session.Do(
        [&]
        {
            EXPECT_EQ(plat::screen_width(), c.width);
            EXPECT_EQ(plat::screen_height(), c.height);
            EXPECT_EQ(plat::screen_rotation(), c.degrees);
            ExpectRect(WindowRect(g_hWndMain), c.main, "main window");
            ExpectRect(WindowRect(g_hWndEdit), c.edit, "entry field");
            ASSERT_NE(InputPanel(), nullptr);
            ExpectRect(WindowRect(InputPanel()), c.panel, "input panel");
            EXPECT_TRUE(IsWindowVisible(InputPanel()));
            EXPECT_EQ(GetFocus(), g_hWndEdit);
        });
    session.Run(test::tap_keyboard_button(o));
    session.Do(
        [&]
        {
            ExpectRect(WindowRect(g_hWndMain), c.main_lowered, "main window, panel down");
            ExpectRect(WindowRect(g_hWndEdit), c.edit, "entry field, panel down");
            EXPECT_FALSE(IsWindowVisible(InputPanel()));
        });
}

INSTANTIATE_TEST_SUITE_P(Orientations, Rotation, ::testing::ValuesIn(test::kRotationCases),
                         test::row_name<::testing::TestParamInfo<test::rotation_case>>);

TEST(Window, RotationPutsTheResultListBackAtItsTop)
{
    DeviceSession session;
    session.Start();
    // Each value differs from the rotation before it, starting from 0, so every step is a real
    // turn.
    for (int nDegrees : {90, 180, 270, 0})
    {
        // Planted anew for each turn, so that the 0 below shows a reset by that turn.
        session.Do([] { g_state.nResultScroll = 17; });
        session.Rotate(nDegrees);
        EXPECT_EQ(g_state.nResultScroll, 0) << nDegrees;
    }
}

// The category dropdown covers the entry field in portrait only.
TEST(Window, RotationWithCategoryListOpenKeepsTheEntryRule)
{
    DeviceSession session;
    session.Start();
    session.Run(test::tap_category_button());
    // The rule applies only with the list open, so a tap that failed to open it ends the test.
    ASSERT_EQ(g_state.bCategoryListOpen, 1);
    session.Do([] { EXPECT_FALSE(IsWindowVisible(g_hWndEdit)); });
    session.Rotate(90);
    session.Do([] { EXPECT_TRUE(IsWindowVisible(g_hWndEdit)); });
    // Back in portrait the field must be hidden again, although nothing has tapped the list in
    // between.
    session.Rotate(0);
    session.Do([] { EXPECT_FALSE(IsWindowVisible(g_hWndEdit)); });
    EXPECT_EQ(g_state.bCategoryListOpen, 1);
}

// A category chosen in portrait hides the field, which loses the focus to the main window:
// keys then reach nothing, until a tap on the field takes the focus back and raises the
// input panel. In landscape the field stays shown and keeps the focus.
TEST(Window, ACategoryChosenInPortraitTakesTheFocusUntilTheFieldIsTapped)
{
    DeviceSession session;
    session.Start();
    session.Run(test::choose_category(test::weight) + test::type("5"));
    session.Do(
        []
        {
            EXPECT_EQ(GetFocus(), g_hWndMain);
            EXPECT_FALSE(IsWindowVisible(InputPanel()));
        });
    EXPECT_EQ(session.EntryText(), "") << "typed while the field had no focus";
    session.Run(test::tap_entry_field() + test::type("5"));
    session.Do(
        []
        {
            EXPECT_EQ(GetFocus(), g_hWndEdit);
            EXPECT_TRUE(IsWindowVisible(InputPanel()));
        });
    EXPECT_EQ(session.EntryText(), "5");

    session.Rotate(90);
    session.Run(test::choose_category(test::volume, test::landscape) + test::type("7"));
    session.Do([] { EXPECT_EQ(GetFocus(), g_hWndEdit); });
    EXPECT_EQ(session.EntryText(), "7");
}

} // namespace
