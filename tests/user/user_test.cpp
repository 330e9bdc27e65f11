// Message order, sending, painting, timers, subclassing and destruction.
#include "fixture.h"

#include <algorithm>
#include <optional>

namespace {

using test::any_lparam;
using test::any_params;
using test::matches;
using test::posted;
using test::sent;

// The four sources are made ready in the reverse of the order in which they must be taken: the
// timer is due first and the message is posted last, yet the posted message comes out first and
// the tick last.
TEST_F(UserTest, GetMessageTakesPostedThenInputThenPaintThenTimer) {
    HWND w = make(0, 26, 240, 348);
    // This takes the paint due from creation, so the WM_PAINT seen later comes from the
    // InvalidateRect below.
    pump();
    SetTimer(w, 5, 10, nullptr);
    // The tests move the clock themselves, which makes the 10 ms timer due without any waiting.
    host.clock_ms += 10;
    InvalidateRect(w, nullptr, FALSE);
    plat::queue_stylus(WM_LBUTTONDOWN, 5, 40);
    PostMessageW(w, WM_USER, 1, 2);
    EXPECT_TRUE(matches(test::taken(pump()), {{w, WM_USER, 1, 2},
                                              {w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 14)},
                                              {w, WM_PAINT},
                                              {w, WM_TIMER, 5, 0}}));
}

// GetMessageW returns FALSE for WM_QUIT, which is what ends a message loop, and the exit code
// travels in wParam.
TEST_F(UserTest, PostQuitMessageEndsGetMessageWithItsCode) {
    PostQuitMessage(3);
    MSG msg;
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

// Nothing is queued here, so GetMessageW would have to wait; the requested stop makes it return
// FALSE instead. Only the return value is checked, not the contents of msg.
TEST_F(UserTest, RequestedStopEndsAnIdleGetMessage) {
    plat::request_loop_stop();
    MSG msg;
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
}

std::vector<std::string> g_trace;
HWND g_other;
// Each level sends to the next and builds on its result, so the final number proves the whole
// chain ran: the innermost returns 4, the inner makes it 40 and the outer 41.
LRESULT CALLBACK NestingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER) {
        g_trace.push_back("enter outer");
        // The inner procedure runs to its end inside this call, so its trace lines fall between
        // the two lines of the outer level.
        LRESULT r = SendMessageW(hwnd, WM_USER + 1, 0, 0);
        g_trace.push_back("outer got " + std::to_string(r));
        return r + 1;
    }
    if (msg == WM_USER + 1) {
        g_trace.push_back("enter inner");
        return SendMessageW(g_other, WM_USER + 2, 0, 0) * 10;
    }
    if (msg == WM_USER + 2) {
        g_trace.push_back("innermost");
        return 4;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST_F(UserTest, SendMessageCallsAtOnceAndReentrantly) {
    ASSERT_NE(register_class(u"nest", NestingProc), 0);
    HWND a = CreateWindowExW(0, u"nest", u"a", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The second window must exist before the send below, because the handler of WM_USER + 1
    // passes the call on to it through g_other.
    g_other =
        CreateWindowExW(0, u"nest", u"b", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessageW(a, WM_USER, 0, 0), 41);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"enter outer", "enter inner", "innermost",
                                                 "outer got 40"}));
    EXPECT_EQ(SendMessageW((HWND)(uintptr_t)0x123456, WM_USER, 0, 0), 0); // no such window
}

// The rectangles are in client coordinates of the window that each row creates, 100 wide and 60
// high.
struct PaintCase {
    const char *what;
    std::vector<RECT> invalid; // an empty rectangle here stands for a null one
    RECT expected;
};

// However many rectangles are invalidated, one paint follows, covering the smallest box around
// them all. In the first row the smallest left and top are 10 and 5 and the largest right and
// bottom are 40 and 20. What lies outside the 100 by 60 client area is cut off.
TEST_F(UserTest, InvalidationsGiveOnePaintWithTheirBoundingBoxClippedToTheClient) {
    const PaintCase cases[] = {
        {"two rectangles", {{10, 10, 20, 20}, {30, 5, 40, 15}}, {10, 5, 40, 20}},
        {"one inside another", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {0, 0, 50, 50}},
        {"past the client area", {{90, 40, 200, 200}}, {90, 40, 100, 60}},
        {"above and left of it", {{-20, -20, 5, 5}}, {0, 0, 5, 5}},
        {"null rectangle", {{0, 0, 0, 0}}, {0, 0, 100, 60}},
    };
    for (const PaintCase &c : cases) {
        HWND w = make(20, 30, 100, 60);
        // The paint due from creation is taken first; otherwise it would merge with the rectangles
        // of the row and cover the whole client area.
        pump();
        g_paints.clear();
        // The empty rectangle from the table is turned into a null pointer, which invalidates the
        // whole client area.
        for (const RECT &r : c.invalid)
            InvalidateRect(w, IsRectEmpty(&r) && r.left == 0 && r.right == 0 ? nullptr : &r, FALSE);
        std::vector<MSG> taken = pump();
        ASSERT_EQ(g_paints.size(), 1u) << c.what;
        EXPECT_EQ(g_paints[0].first, w) << c.what;
        EXPECT_TRUE(EqualRect(&g_paints[0].second, &c.expected))
            << c.what << ": " << g_paints[0].second.left << "," << g_paints[0].second.top << ","
            << g_paints[0].second.right << "," << g_paints[0].second.bottom;
        DestroyWindow(w);
        pump();
    }
}

// The first call finds nothing to paint, as the pump has already handled the paint from creation.
// The second paints before it returns, and the empty pump at the end shows that it used up the
// invalid area.
TEST_F(UserTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
    HWND w = make(0, 26, 100, 100);
    pump();
    g_paints.clear();
    UpdateWindow(w);
    EXPECT_TRUE(g_paints.empty());
    RECT r = {1, 2, 3, 4};
    InvalidateRect(w, &r, FALSE);
    UpdateWindow(w);
    ASSERT_EQ(g_paints.size(), 1u);
    EXPECT_TRUE(pump().empty());
}

// UpdateWindow paints, before it returns, the window and those of its children that show and
// have something to paint, each after its parent; nothing is left for the loop.
TEST_F(UserTest, UpdateWindowPaintsTheChildrenToo) {
    // Each row marks some of three nested windows invalid and lists, by index, which of them paint
    // and in which order. In the hidden row the grandchild is invalid too, but it must stay
    // unpainted because its parent does not show.
    struct Case {
        const char *what;
        bool parent_invalid, child_invalid, grandchild_invalid, child_shown;
        std::vector<int> painted; // 0 the parent, 1 the child, 2 the grandchild
    } cases[] = {
        {"all invalid", true, true, true, true, {0, 1, 2}},
        {"only the child", false, true, false, true, {1}},
        {"only the grandchild", false, false, true, true, {2}},
        {"the parent and the grandchild", true, false, true, true, {0, 2}},
        {"the child hidden", true, true, true, false, {0}},
        {"nothing", false, false, false, true, {}},
    };
    for (const Case &c : cases) {
        HWND parent = make(0, 26, 200, 200);
        HWND child = make(10, 10, 100, 100, parent, c.child_shown ? WS_VISIBLE : 0);
        HWND grandchild = make(5, 5, 50, 50, child);
        // The paints from creation are taken here, so only the windows marked below are invalid
        // when UpdateWindow is called.
        pump();
        const HWND windows[] = {parent, child, grandchild};
        const bool invalid[] = {c.parent_invalid, c.child_invalid, c.grandchild_invalid};
        for (int i = 0; i < 3; i++)
            if (invalid[i]) InvalidateRect(windows[i], nullptr, FALSE);
        g_paints.clear();
        UpdateWindow(parent);
        std::vector<int> painted;
        // Handles are turned back into indices in the order the paints were recorded, so the
        // comparison checks the order as well as the set.
        for (const auto &p : g_paints)
            for (int i = 0; i < 3; i++)
                if (p.first == windows[i]) painted.push_back(i);
        EXPECT_EQ(painted, c.painted) << c.what;
        g_log.clear();
        // The loop must find no paint left over, not even for windows that are invalid but hidden.
        pump();
        EXPECT_TRUE(of(WM_PAINT).empty()) << c.what << ": left for the loop";
        DestroyWindow(parent);
        pump();
    }
}

// Invalidating a hidden window gives no paint while it is hidden. Once it is shown, one paint
// arrives, not one for the earlier invalidation and another for the showing.
TEST_F(UserTest, HiddenWindowsDoNotPaint) {
    HWND w = make(0, 26, 100, 100, nullptr, 0);
    InvalidateRect(w, nullptr, FALSE);
    g_paints.clear();
    pump();
    EXPECT_TRUE(g_paints.empty());
    ShowWindow(w, SW_SHOW);
    pump();
    EXPECT_EQ(g_paints.size(), 1u);
}

// Periods that pass without the tick being taken do not add up: after 50 ms a 1 ms timer gives a
// single WM_TIMER. The period then counts from the moment the tick was taken, so nothing is due
// until the clock moves again.
TEST_F(UserTest, ATimerHasAtMostOnePendingTickAndRunsOnTheDeviceClock) {
    HWND w = make(0, 26, 10, 10);
    pump();
    EXPECT_EQ(SetTimer(w, 1, 1, nullptr), 1u);
    host.clock_ms += 50; // fifty periods pass while nothing is taken
    std::vector<MSG> taken = pump();
    EXPECT_EQ(std::count_if(taken.begin(), taken.end(),
                            [](const MSG &m) { return m.message == WM_TIMER; }),
              1);
    EXPECT_TRUE(pump().empty()); // the next tick is one period after the last was taken
    host.clock_ms += 1;
    taken = pump();
    // Exactly one message may be taken here, which also makes the reads of taken[0] valid.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, (UINT)WM_TIMER);
    EXPECT_EQ(taken[0].wParam, 1u);
}

// The tick is already due when the timer is stopped, yet it must not be delivered. Stopping the
// timer again, or stopping id 9, which was never started, returns FALSE.
TEST_F(UserTest, KillTimerDropsAPendingTickAndFailsForAStoppedTimer) {
    HWND w = make(0, 26, 10, 10);
    pump();
    SetTimer(w, 2, 5, nullptr);
    host.clock_ms += 5;
    EXPECT_TRUE(KillTimer(w, 2));
    EXPECT_TRUE(pump().empty());
    EXPECT_FALSE(KillTimer(w, 2));
    EXPECT_FALSE(KillTimer(w, 9));
}

// Setting the same id again replaces the timer and restarts its period. Counting from the first
// call, the timer was due at 10 ms, but the second call at 8 ms moves that to 18 ms: nothing comes
// at 13 ms and one tick comes at 18 ms.
TEST_F(UserTest, SetTimerRestartsARunningTimer) {
    HWND w = make(0, 26, 10, 10);
    pump();
    SetTimer(w, 1, 10, nullptr);
    host.clock_ms += 8;
    SetTimer(w, 1, 10, nullptr); // due again 10 ms from now
    host.clock_ms += 5;
    EXPECT_TRUE(pump().empty());
    host.clock_ms += 5;
    EXPECT_EQ(pump().size(), 1u);
}

UINT_PTR g_timer_proc_id = 0;
// The callback leaves the id in a global because it has no other way to reach the test.
void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    g_timer_proc_id = id;
}

// With a procedure given to SetTimer, dispatching the tick calls that procedure in place of the
// window's own, so the log must hold no WM_TIMER.
TEST_F(UserTest, ATimerProcedureIsCalledByDispatchMessage) {
    HWND w = make(0, 26, 10, 10);
    pump();
    SetTimer(w, 4, 3, TimerProc);
    host.clock_ms += 3;
    g_log.clear();
    pump();
    EXPECT_EQ(g_timer_proc_id, 4u);
    EXPECT_TRUE(of(WM_TIMER).empty());
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// SubclassProc calls through this pointer for every message, so it must be set before the window
// receives anything after the replacement.
WNDPROC g_previous = nullptr;
// Adding 100 for WM_USER makes the chain visible in the result: the original procedure returns 0,
// so a total of 100 shows that both ran. Other messages pass through unchanged.
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER) return 100 + CallWindowProcW(g_previous, hwnd, msg, wp, lp);
    return CallWindowProcW(g_previous, hwnd, msg, wp, lp);
}

TEST_F(UserTest, SubclassingReturnsThePreviousProcedureAndChainsToIt) {
    HWND w = make(0, 26, 10, 10);
    WNDPROC original = (WNDPROC)GetWindowLongW(w, GWL_WNDPROC);
    // SetWindowLongW returns the value it replaces, which for GWL_WNDPROC is the procedure to
    // chain to.
    g_previous = (WNDPROC)SetWindowLongW(w, GWL_WNDPROC, (LONG_PTR)SubclassProc);
    EXPECT_EQ(g_previous, original);
    EXPECT_EQ((WNDPROC)GetWindowLongW(w, GWL_WNDPROC), SubclassProc);
    g_log.clear();
    EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 100);
    ASSERT_EQ(of(WM_USER).size(), 1u); // the original procedure still saw it
}

// GWL_ID and GetDlgCtrlID must work on the same stored value, so changing one shows in the other.
// GetParent gives null for a top-level window.
TEST_F(UserTest, WindowLongsKeepIdStyleAndUserData) {
    HWND parent = make(0, 26, 100, 100);
    HWND child = make(1, 2, 3, 4, parent);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetParent(parent), nullptr);
    SetWindowLongW(child, GWL_ID, 105);
    EXPECT_EQ(GetDlgCtrlID(child), 105);
    // The return value is the previous one, and user data that was never set reads as 0.
    EXPECT_EQ(SetWindowLongW(child, GWL_USERDATA, 77), 0);
    EXPECT_EQ(GetWindowLongW(child, GWL_USERDATA), 77);
    EXPECT_TRUE(GetWindowLongW(child, GWL_STYLE) & WS_CHILD);
}

// A window hears WM_DESTROY before its children do, and each child's own subtree is finished
// before the next child starts. Of the two children, the one made later goes first, so the order
// is parent, sibling, child, grandchild.
TEST_F(UserTest, DestroyWindowSendsWmDestroyToTheWindowThenItsChildren) {
    HWND parent = make(0, 26, 100, 100);
    HWND child = make(0, 0, 50, 50, parent);
    HWND grandchild = make(0, 0, 10, 10, child);
    HWND sibling = make(50, 0, 50, 50, parent);
    // Focus and capture are put on windows below the one destroyed, to check that both are given
    // up when the windows go away with their parent.
    SetFocus(grandchild);
    SetCapture(child);
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(parent));
    // The names only label handles in a failure report, so they can be set after the windows are
    // gone.
    g_log.name(parent, "parent");
    g_log.name(child, "child");
    g_log.name(grandchild, "grandchild");
    g_log.name(sibling, "sibling");
    EXPECT_TRUE(matches(of(WM_DESTROY),
                        {{parent, WM_DESTROY, 0, 0, sent},
                         {sibling, WM_DESTROY, 0, 0, sent},
                         {child, WM_DESTROY, 0, 0, sent},
                         {grandchild, WM_DESTROY, 0, 0, sent}},
                        &g_log));
    for (HWND h : {parent, child, grandchild, sibling})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    // The handle no longer stands for a window, so destroying it a second time fails.
    EXPECT_FALSE(DestroyWindow(parent));
}

// The window's procedure does not act on WM_CLOSE itself; passing it to DefWindowProcW is what
// destroys the window.
TEST_F(UserTest, WmCloseDestroysThroughDefWindowProc) {
    HWND w = make(0, 26, 10, 10);
    SendMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
}

// The message is already in the queue when its window is destroyed, and it must never reach a
// procedure.
TEST_F(UserTest, PostedMessagesOfADestroyedWindowAreDropped) {
    HWND w = make(0, 26, 10, 10);
    pump();
    PostMessageW(w, WM_USER, 0, 0);
    DestroyWindow(w);
    g_log.clear();
    pump();
    EXPECT_TRUE(of(WM_USER).empty());
}

// Setting the title sends WM_SETTEXT once. A buffer of 5 holds four characters and the terminator,
// so reading gives "Tavo" and returns 4, while the length query still reports all 7.
TEST_F(UserTest, TitlesGoThroughWmSetTextAndWmGetText) {
    HWND w = make(0, 26, 10, 10);
    g_log.clear();
    EXPECT_TRUE(SetWindowTextW(w, u"Tavorin"));
    EXPECT_EQ(of(WM_SETTEXT).size(), 1u);
    WCHAR buf[5];
    EXPECT_EQ(GetWindowTextW(w, buf, 5), 4);
    EXPECT_EQ(std::u16string(buf), u"Tavo");
    EXPECT_EQ(GetWindowTextLengthW(w), 7);
}

// Both class and title must match, and case counts: the lower-case title finds nothing.
TEST_F(UserTest, FindWindowMatchesClassAndTitleExactly) {
    HWND w = CreateWindowExW(0, kLogClass, u"Tavorin", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                             nullptr);
    // The decoy has the same title as w, so only the class can tell the two apart.
    HWND decoy = plat::create_foreign_window(u"TAVORIN", u"Tavorin", nullptr);
    struct Case {
        const WCHAR *cls, *title;
        HWND expected;
    } cases[] = {
        {kLogClass, u"Tavorin", w},       {u"LOG", u"Tavorin", nullptr},
        {kLogClass, u"tavorin", nullptr}, {u"TAVORIN", u"Tavorin", decoy},
        {u"TAVORIN", u"Other", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindWindowW(c.cls, c.title), c.expected)
            << plat::to_utf8(c.cls) << "/" << plat::to_utf8(c.title);
    // The fallback supplies a handle for a class and title that no window made here has.
    plat::set_find_window_fallback([](const std::u16string &cls, const std::u16string &title) {
        return cls == u"REMOTE" && title == u"R" ? (HWND)(uintptr_t)0x4242 : nullptr;
    });
    EXPECT_EQ(FindWindowW(u"REMOTE", u"R"), (HWND)(uintptr_t)0x4242);
}

// The handle is passed with its low bit set, and the call must still find the window behind it and
// run the callback exactly once.
TEST_F(UserTest, SetForegroundWindowOnAnotherProgramsWindowRunsItsCallback) {
    int called = 0;
    HWND other = plat::create_foreign_window(u"TAVORIN", u"Tavorin", [&]() { ++called; });
    EXPECT_TRUE(SetForegroundWindow((HWND)((uintptr_t)other | 1)));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(plat::owner_of(other), plat::window_owner::other);
}

// CW_USEDEFAULT for position and size gives the area from row 26 to row 374 over the full width of
// 240, not the whole screen.
TEST_F(UserTest, DefaultWindowPlacementIsTheWorkArea) {
    HWND w = CreateWindowExW(0, kLogClass, u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 374);
}

// All of these messages are sent before CreateWindowExW returns. WM_MOVE carries the position as
// given, so the child and the top-level window both report (3, 4), although the child's is
// relative to its parent. A hidden window gets the first three messages but no WM_SHOWWINDOW.
TEST_F(UserTest, CreateWindowSendsCreateThenSizeThenMoveThenShowWindow) {
    struct Case {
        const char *what;
        bool child;
        DWORD style;
    } cases[] = {{"top-level, visible", false, WS_VISIBLE},
                 {"child, visible", true, WS_VISIBLE},
                 {"top-level, hidden", false, 0}};
    HWND parent = make(0, 26, 240, 348);
    for (const Case &c : cases) {
        g_log.clear();
        HWND w = make(3, 4, 50, 60, c.child ? parent : nullptr, c.style);
        std::vector<test::expected_message> expected = {
            {w, WM_CREATE, 0, 0, sent | any_lparam},
            {w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 60), sent},
            {w, WM_MOVE, 0, MAKELPARAM(3, 4), sent}};
        if (c.style & WS_VISIBLE) expected.push_back({w, WM_SHOWWINDOW, TRUE, 0, sent});
        EXPECT_TRUE(matches(g_log.of({WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}), expected))
            << c.what;
        EXPECT_EQ(IsWindowVisible(w) != FALSE, (c.style & WS_VISIBLE) != 0) << c.what;
    }
}

// A program's main window that focuses its child while handling WM_CREATE is activated
// there, before the child gets the focus, and not again once it is shown.
HWND g_hwndCreatedChild = nullptr;
// Since this procedure takes the place of the logging one, it records each message itself.
// Returning 0 from WM_CREATE lets the creation go on; -1 would cancel it.
LRESULT CALLBACK FocusChildAtCreate(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    g_log.record(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) {
        g_hwndCreatedChild = CreateWindowExW(0, kLogClass, u"", WS_CHILD | WS_VISIBLE, 4, 58, 135,
                                             34, hwnd, (HMENU)7, nullptr, nullptr);
        SetFocus(g_hwndCreatedChild);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

plat::window_owner g_ownerAtCreate;
// The owner is read while WM_CREATE is being handled, before CreateWindowExW has returned, so an
// owner assigned only afterwards would be noticed.
LRESULT CALLBACK RecordOwnerAtCreate(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CREATE) g_ownerAtCreate = plat::owner_of(hwnd);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// A window the device makes while the program runs is the device's from its first message,
// so nothing it hears as it is created counts as the program's.
TEST_F(UserTest, TheDevicesWindowsAreItsOwnFromTheirCreation) {
    register_class(u"owner at create", RecordOwnerAtCreate);
    // Two switches decide the owner: a window is the program's only if the program runs and no
    // device scope is open. The owner is settled at creation, so the checks still hold after the
    // running flag is switched off again.
    struct Case {
        const char *what;
        bool program_running, in_device_scope;
        plat::window_owner expected;
    } cases[] = {
        {"made by the program", true, false, plat::window_owner::program},
        {"made by the device while the program runs", true, true, plat::window_owner::device},
        {"made before the program runs", false, false, plat::window_owner::device},
    };
    for (const Case &c : cases) {
        plat::set_program_running(c.program_running);
        HWND hwnd;
        {
            // The optional opens the scope only in the rows that ask for it, and the closing brace
            // ends it right after the window is made.
            std::optional<plat::device_windows_scope> scope;
            if (c.in_device_scope) scope.emplace();
            // No row expects this value, so a WM_CREATE that never arrived cannot pass for a
            // correct owner.
            g_ownerAtCreate = plat::window_owner::other;
            hwnd = CreateWindowExW(WS_EX_TOPMOST, u"owner at create", u"", WS_POPUP, 0, 0, 10, 10,
                                   nullptr, nullptr, nullptr, nullptr);
        }
        plat::set_program_running(false);
        EXPECT_EQ(g_ownerAtCreate, c.expected) << c.what << ": in WM_CREATE";
        EXPECT_EQ(plat::owner_of(hwnd), c.expected) << c.what << ": after";
        DestroyWindow(hwnd);
    }
    // The scope's end gives the program's windows back to it.
    plat::set_program_running(true);
    // The device row above opened and closed a scope; a window made now, with the program running,
    // must count as the program's again.
    HWND hwnd = CreateWindowExW(0, u"owner at create", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
    plat::set_program_running(false);
    EXPECT_EQ(plat::owner_of(hwnd), plat::window_owner::program);
    DestroyWindow(hwnd);
}

// The child's whole creation happens inside the main window's WM_CREATE, so its messages come
// before the main window's WM_SIZE. WM_ACTIVATE must come ahead of the child's WM_SETFOCUS, whose
// wParam is 0 because no window had the focus, and there must be no second activation when the
// main window is shown.
TEST_F(UserTest, FocusGivenDuringCreationActivatesTheWindowFirst) {
    register_class(u"focus at create", FocusChildAtCreate);
    plat::set_program_running(true);
    g_log.clear();
    HWND main = CreateWindowExW(0, u"focus at create", u"", WS_VISIBLE, 0, 26, 240, 348, nullptr,
                                nullptr, nullptr, nullptr);
    plat::set_program_running(false);
    HWND child = g_hwndCreatedChild;
    g_log.name(main, "main");
    g_log.name(child, "child");
    EXPECT_TRUE(matches(
        g_log.of({WM_CREATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_SIZE, WM_SHOWWINDOW}),
        {{main, WM_CREATE, 0, 0, sent | any_lparam},
         {child, WM_CREATE, 0, 0, sent | any_lparam},
         {child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(135, 34), sent},
         {child, WM_SHOWWINDOW, TRUE, 0, sent},
         {main, WM_ACTIVATE, WA_ACTIVE, 0, sent},
         {child, WM_SETFOCUS, 0, 0, sent},
         {main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(240, 348), sent},
         {main, WM_SHOWWINDOW, TRUE, 0, sent}},
        &g_log));
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(GetFocus(), child);
    UnregisterClassW(u"focus at create", nullptr);
}

// Destroying the window that has the focus, or holds it, moves the focus out first (to the
// parent, or nowhere), and the active window is deactivated before it is destroyed.
TEST_F(UserTest, DestroyingTheFocusOrActiveWindowSendsKillFocusAndDeactivationFirst) {
    plat::set_program_running(true);
    HWND main = make(0, 26, 240, 348);
    HWND field = make(4, 58, 135, 34, main);
    plat::set_program_running(false);
    g_log.name(main, "main");
    g_log.name(field, "field");
    SetFocus(field);
    // The main window was made while the program ran and must already be the foreground one,
    // otherwise no deactivation could be expected below.
    ASSERT_EQ(GetForegroundWindow(), main);
    g_log.clear();
    DestroyWindow(field);
    EXPECT_TRUE(matches(g_log.of({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY}),
                        {{field, WM_KILLFOCUS, (WPARAM)main, 0, sent},
                         {main, WM_SETFOCUS, (WPARAM)field, 0, sent},
                         {field, WM_DESTROY, 0, 0, sent}},
                        &g_log));
    EXPECT_EQ(GetFocus(), main);
    g_log.clear();
    DestroyWindow(main);
    EXPECT_TRUE(matches(g_log.of({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY}),
                        {{main, WM_ACTIVATE, WA_INACTIVE, 0, sent},
                         {main, WM_KILLFOCUS, 0, 0, sent},
                         {main, WM_DESTROY, 0, 0, sent}},
                        &g_log));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

// Only for what changed, and WM_MOVE before WM_SIZE when both did.
TEST_F(UserTest, MoveWindowSendsSizeAndMoveOnlyForWhatChanged) {
    HWND w = make(0, 26, 240, 348);
    pump();
    // The rows build on each other: each starts from the place and size the previous one left. The
    // second only shortens the window from 348 to 322, the third only moves it from x 0 to 5, and
    // the last changes both.
    struct Case {
        int x, y, cx, cy;
        bool size, move;
    } cases[] = {{0, 26, 240, 348, false, false},
                 {0, 26, 240, 322, true, false},
                 {5, 26, 240, 322, false, true},
                 {0, 0, 400, 214, true, true}};
    for (const Case &c : cases) {
        g_log.clear();
        MoveWindow(w, c.x, c.y, c.cx, c.cy, FALSE);
        std::vector<test::expected_message> expected;
        // The move is added ahead of the size because the order of the two messages is part of the
        // check.
        if (c.move) expected.push_back({w, WM_MOVE, 0, MAKELPARAM(c.x, c.y), test::sent});
        if (c.size)
            expected.push_back({w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.cx, c.cy), test::sent});
        EXPECT_TRUE(test::matches(g_log.of({WM_SIZE, WM_MOVE}), expected, &g_log))
            << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
    }
}

// Moving, resizing, showing or hiding a window erases what it shows or uncovers before the
// call returns, parents before children and before the window hears WM_MOVE or WM_SIZE; the
// paints that follow erase nothing again.
TEST_F(UserTest, WhatAWindowChangeShowsOrUncoversIsErasedAtOnce) {
    using test::any_wparam;
    using test::posted;
    using test::sent;
    struct Case {
        const char *what;
        // When set, the child is created without WS_VISIBLE, so the change under test can be the
        // one that shows it.
        bool child_hidden_first;
        void (*change)(HWND parent, HWND child);
        // Rows of the parent (p) and the child (c), as indices into {parent, child}.
        struct Row {
            // An index is used because the windows do not exist yet when the table is built; the
            // loop below replaces it with the handle made for that row.
            int window;
            UINT message;
            WPARAM wParam;
            LPARAM lParam;
            unsigned flags;
        };
        std::vector<Row> expected;
    } cases[] = {
        {"the parent resized",
         false,
         [](HWND p, HWND) { MoveWindow(p, 0, 26, 240, 300, FALSE); },
         {{0, WM_ERASEBKGND, 0, 0, sent | any_wparam},
          {1, WM_ERASEBKGND, 0, 0, sent | any_wparam},
          {0, WM_SIZE, SIZE_RESTORED, MAKELPARAM(240, 300), sent},
          {0, WM_PAINT, 0, 0, posted},
          {1, WM_PAINT, 0, 0, posted}}},
        {"the child moved and resized",
         false,
         [](HWND, HWND c) { MoveWindow(c, 20, 10, 120, 30, FALSE); },
         {{0, WM_ERASEBKGND, 0, 0, sent | any_wparam},
          {1, WM_ERASEBKGND, 0, 0, sent | any_wparam},
          {1, WM_MOVE, 0, MAKELPARAM(20, 10), sent},
          {1, WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 30), sent},
          {0, WM_PAINT, 0, 0, posted},
          {1, WM_PAINT, 0, 0, posted}}},
        {"the child hidden",
         false,
         [](HWND, HWND c) { ShowWindow(c, SW_HIDE); },
         {{1, WM_SHOWWINDOW, FALSE, 0, sent},
          {0, WM_ERASEBKGND, 0, 0, sent | any_wparam},
          {0, WM_PAINT, 0, 0, posted}}},
        {"the child shown",
         true,
         [](HWND, HWND c) { ShowWindow(c, SW_SHOW); },
         {{1, WM_SHOWWINDOW, TRUE, 0, sent},
          {1, WM_ERASEBKGND, 0, 0, sent | any_wparam},
          {1, WM_PAINT, 0, 0, posted}}},
    };
    for (const Case &c : cases) {
        HWND parent = make(0, 26, 240, 348);
        HWND child = make(10, 10, 100, 30, parent, c.child_hidden_first ? 0 : WS_VISIBLE);
        pump();
        g_log.clear();
        // Erase, move, size and show messages are sent during this call, while the paints are only
        // taken by the pump after it. An erase that came late would therefore appear after the
        // others in the log, and a repeated one would be an extra entry.
        c.change(parent, child);
        pump();
        const HWND windows[] = {parent, child};
        std::vector<test::expected_message> expected;
        for (const auto &r : c.expected)
            expected.push_back({windows[r.window], r.message, r.wParam, r.lParam, r.flags});
        g_log.name(parent, "parent");
        g_log.name(child, "child");
        EXPECT_TRUE(test::matches(
            g_log.of({WM_ERASEBKGND, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_PAINT}), expected, &g_log))
            << c.what;
        DestroyWindow(parent);
        pump();
    }
}

// Shrinking the window from 348 to 300 uncovers nothing inside it, so a paint of the full 240 by
// 300 client area can only come from the rule that a size change invalidates everything.
TEST_F(UserTest, ARedrawClassIsRepaintedWholeWhenItsSizeChanges) {
    HWND w = make(0, 26, 240, 348);
    pump();
    g_paints.clear();
    MoveWindow(w, 0, 26, 240, 300, FALSE);
    pump();
    ASSERT_EQ(g_paints.size(), 1u);
    RECT whole = {0, 0, 240, 300};
    EXPECT_TRUE(EqualRect(&g_paints[0].second, &whole));
}

// Only the uncovered part is repainted, in the coordinates of the window beneath: front was at
// screen (20, 50) and back starts at (0, 26), which gives (20, 24) to (120, 124).
TEST_F(UserTest, HidingAWindowRepaintsWhatItCovered) {
    HWND back = make(0, 26, 240, 348);
    HWND front = make(20, 50, 100, 100);
    pump();
    g_paints.clear();
    ShowWindow(front, SW_HIDE);
    pump();
    ASSERT_EQ(g_paints.size(), 1u);
    EXPECT_EQ(g_paints[0].first, back);
    RECT beneath = {20, 24, 120, 124};
    EXPECT_TRUE(EqualRect(&g_paints[0].second, &beneath));
}

// A child's position counts from its parent's client origin: 10 + 4 = 14 and 26 + 58 = 84 on the
// screen, with the far corner at 14 + 135 = 149 and 84 + 34 = 118. Mapping the child's origin to
// the screen and back through the parent returns the 4 and 58 it was created with.
TEST_F(UserTest, RectanglesAreInScreenAndClientCoordinates) {
    HWND parent = make(10, 26, 200, 300);
    HWND child = make(4, 58, 135, 34, parent);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 14);
    EXPECT_EQ(r.top, 84);
    EXPECT_EQ(r.right, 149);
    EXPECT_EQ(r.bottom, 118);
    GetClientRect(child, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 135);
    EXPECT_EQ(r.bottom, 34);
    POINT p = {0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 14);
    EXPECT_EQ(p.y, 84);
    ScreenToClient(parent, &p);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 58);
}

// The topmost window is made first, yet the later ones stay behind it. Among ordinary windows the
// newest is in front, until SetForegroundWindow brings a ahead of b, though still not past bar.
TEST_F(UserTest, TopmostWindowsStayInFront) {
    HWND bar = make(0, 0, 240, 26, nullptr, WS_VISIBLE, WS_EX_TOPMOST);
    HWND a = make(0, 0, 240, 400);
    HWND b = make(0, 0, 240, 400);
    std::vector<HWND> order = plat::top_level_windows();
    EXPECT_EQ(order, (std::vector<HWND>{bar, b, a}));
    SetForegroundWindow(a);
    order = plat::top_level_windows();
    EXPECT_EQ(order, (std::vector<HWND>{bar, a, b}));
    EXPECT_EQ(GetForegroundWindow(), a);
}

// Ownership follows the running flag at the moment of creation and stays after the flag is
// cleared. With two program windows present, the main one is the first made.
TEST_F(UserTest, ProgramWindowsAreThoseCreatedWhileItRuns) {
    HWND device_window = make(0, 0, 10, 10);
    plat::set_program_running(true);
    HWND main = make(0, 26, 240, 348);
    HWND second = make(0, 26, 10, 10);
    plat::set_program_running(false);
    EXPECT_EQ(plat::owner_of(device_window), plat::window_owner::device);
    EXPECT_EQ(plat::owner_of(main), plat::window_owner::program);
    EXPECT_EQ(plat::program_main_window(), main);
    (void)second;
}

} // namespace
