// Stylus routing, capture coordinates, focus messages, keys and window DCs.
#include "fixture.h"
#include "gdi/surface.h"

namespace {

// One row of the capture test. A message's lParam packs each client coordinate into 16 bits, so a
// point left of or above the window shows up as a large WORD: with the window at screen (20, 30),
// the point (5, 10) gives -15 and -20, which read back as 65521 and 65516.
struct StylusCase {
    const char *what;
    int x, y;    // screen point
    WORD cx, cy; // expected client coordinates, as LOWORD and HIWORD
};

// The capturing window must get the down, the move and the up wherever they fall, with coordinates
// relative to its own client origin and not clipped to its size: screen (239, 399) gives 219 and
// 369, though the window is only 100 by 100.
TEST_F(UserTest, CapturedStylusMessagesCarryClientCoordinatesEvenOutside) {
    HWND w = make(20, 30, 100, 100);
    make(150, 30, 50, 50); // another window under some of the points
    pump();
    const StylusCase cases[] = {
        {"inside", 25, 40, 5, 10},
        {"left and above", 5, 10, 65521, 65516},
        {"over another window", 160, 40, 140, 10},
        {"right and below", 239, 399, 219, 369},
    };
    for (const StylusCase &c : cases) {
        // Capture is set again for each row, so a row does not depend on whether it survived the
        // stylus up that ended the row before.
        SetCapture(w);
        g_log.clear();
        plat::queue_stylus(WM_LBUTTONDOWN, c.x, c.y);
        plat::queue_stylus(WM_MOUSEMOVE, c.x, c.y);
        plat::queue_stylus(WM_LBUTTONUP, c.x, c.y);
        pump();
        for (UINT m : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}) {
            auto got = of(m);
            // The assertion stops the test here when the message is missing, which keeps the
            // got[0] below within bounds.
            ASSERT_EQ(got.size(), 1u) << c.what << " " << m;
            EXPECT_EQ(got[0].hwnd, w) << c.what;
            EXPECT_EQ(LOWORD(got[0].lParam), c.cx) << c.what;
            EXPECT_EQ(HIWORD(got[0].lParam), c.cy) << c.what;
        }
    }
}

// Without a capture the point alone picks the window. The child sits at (4, 58) in the client area
// of back, which starts at screen (0, 26), so it covers screen rows 84 to 117 and takes the point
// (10, 90).
TEST_F(UserTest, WithoutCaptureTheStylusGoesToTheDeepestVisibleWindowInFront) {
    HWND back = make(0, 26, 240, 348);
    HWND child = make(4, 58, 135, 34, back);
    // Style 0 leaves out WS_VISIBLE. The point (160, 90) lies inside this child, so the down
    // reaching back shows that hidden windows are passed over.
    HWND hidden_child = make(150, 58, 50, 34, back, 0);
    HWND front = make(0, 300, 240, 74, nullptr, WS_VISIBLE, WS_EX_TOPMOST);
    (void)hidden_child;
    pump();
    struct Case {
        int x, y;
        // The point (10, 310) is inside both back and front and must go to front. The point (10,
        // 10) is above every window made here, so its null handle means that no down may be
        // delivered at all.
        HWND expected;
    } cases[] = {{10, 90, child}, {160, 90, back}, {10, 310, front}, {10, 10, nullptr}};
    for (const Case &c : cases) {
        g_log.clear();
        plat::queue_stylus(WM_LBUTTONDOWN, c.x, c.y);
        // The up ends the stroke, so the next row starts with the stylus lifted.
        plat::queue_stylus(WM_LBUTTONUP, c.x, c.y);
        pump();
        auto downs = of(WM_LBUTTONDOWN);
        if (!c.expected) {
            EXPECT_TRUE(downs.empty());
            continue;
        }
        ASSERT_EQ(downs.size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(downs[0].hwnd, c.expected) << c.x << "," << c.y;
    }
}

// The target is chosen with the capture in force when the event is taken, not the one in force at
// the down. The up at (130, 40) lies over b, yet it must go to a.
TEST_F(UserTest, CaptureTakenWhileHandlingADownAppliesToTheNextEvent) {
    HWND a = make(0, 26, 100, 100);
    HWND b = make(120, 26, 100, 100);
    pump();
    plat::queue_stylus(WM_LBUTTONDOWN, 10, 40);
    MSG msg;
    // Taking the down by hand, without dispatching it, lets the test change the capture between
    // the down and the up.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    SetCapture(a); // as a handler of the down would
    plat::queue_stylus(WM_LBUTTONUP, 130, 40);
    g_log.clear();
    pump();
    ASSERT_EQ(of(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(of(WM_LBUTTONUP)[0].hwnd, a);
    (void)b;
}

// The window losing the capture hears of it, with the window that gains it, whichever call
// moves the capture; taking a capture it already has, or releasing none, tells nobody.
TEST_F(UserTest, TheWindowLosingTheCaptureHearsCaptureChanged) {
    HWND a = make(0, 26, 100, 100);
    HWND b = make(120, 26, 100, 100);
    pump();
    // The setup with before and the call under test both go through SetCapture or ReleaseCapture.
    // Only messages from the second one are compared, and take doubles as the capture expected
    // afterwards.
    struct Case {
        const char *what;
        HWND before; // the capture before the call
        HWND take;   // the window SetCapture takes it for; null: ReleaseCapture
        // When a window takes the capture, lParam carries its handle; after a plain release it is
        // 0.
        std::vector<test::expected_message> expected;
    } cases[] = {
        {"taken from none", nullptr, a, {}},
        {"taken again by its holder", a, a, {}},
        {"taken by another window", a, b, {{a, WM_CAPTURECHANGED, 0, (LPARAM)b, test::sent}}},
        {"released by its holder", a, nullptr, {{a, WM_CAPTURECHANGED, 0, 0, test::sent}}},
        {"released with none", nullptr, nullptr, {}},
    };
    for (const Case &c : cases) {
        // This puts the capture in a known state whatever the previous row left, and the clear
        // below discards the messages that doing so may cause.
        if (c.before)
            SetCapture(c.before);
        else
            ReleaseCapture();
        g_log.clear();
        if (c.take)
            SetCapture(c.take);
        else
            ReleaseCapture();
        EXPECT_TRUE(test::matches(g_log.of({WM_CAPTURECHANGED}), c.expected, &g_log)) << c.what;
        EXPECT_EQ(GetCapture(), c.take) << c.what;
    }
}

// The first and last moves are queued while the stylus is up and must vanish, leaving one move
// between the down and the up. Client y is screen y less the window's top of 26, so 40 becomes 14
// and 41 becomes 15.
TEST_F(UserTest, MovesComeOnlyWhileTheStylusIsDown) {
    HWND w = make(0, 26, 240, 348);
    pump();
    g_log.clear();
    plat::queue_stylus(WM_MOUSEMOVE, 10, 40);
    plat::queue_stylus(WM_LBUTTONDOWN, 10, 40);
    plat::queue_stylus(WM_MOUSEMOVE, 11, 41);
    plat::queue_stylus(WM_LBUTTONUP, 11, 41);
    plat::queue_stylus(WM_MOUSEMOVE, 12, 42);
    pump();
    EXPECT_TRUE(test::matches(g_log.of({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}),
                              {{w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 14), test::posted},
                               {w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(11, 15), test::posted},
                               {w, WM_LBUTTONUP, 0, MAKELPARAM(11, 15), test::posted}}));
}

// SetFocus returns the window that had the focus before. Each message names the other party in
// wParam: the old window learns who gains the focus and the new one who lost it. The log is
// compared unfiltered, so a stray message of another kind fails the test too.
TEST_F(UserTest, SetFocusSendsKillFocusToTheOldAndSetFocusToTheNew) {
    HWND a = make(0, 26, 10, 10);
    HWND b = make(20, 26, 10, 10);
    EXPECT_EQ(SetFocus(a), nullptr);
    g_log.clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_TRUE(test::matches(g_log.of(), {{a, WM_KILLFOCUS, (WPARAM)b, 0, test::sent},
                                           {b, WM_SETFOCUS, (WPARAM)a, 0, test::sent}}));
    g_log.clear();
    EXPECT_EQ(SetFocus(b), b); // already there: no messages
    EXPECT_TRUE(test::matches(g_log.of(), {}));
    EXPECT_EQ(GetFocus(), b);
}

// The tap at (130, 40) lands on b, which is then hidden and shown again; neither may take the
// focus from a.
TEST_F(UserTest, TapsAndOtherWindowsVisibilityLeaveTheFocusWhereItIs) {
    HWND a = make(0, 26, 100, 100);
    HWND b = make(120, 26, 100, 100);
    SetFocus(a);
    pump();
    plat::queue_stylus(WM_LBUTTONDOWN, 130, 40);
    plat::queue_stylus(WM_LBUTTONUP, 130, 40);
    pump();
    ShowWindow(b, SW_HIDE);
    ShowWindow(b, SW_SHOW);
    EXPECT_EQ(GetFocus(), a);
}

// Hiding the focus window, or a window that holds it, moves the focus to the hidden
// window's parent with the focus messages; showing it again leaves the focus there.
TEST_F(UserTest, HidingTheFocusWindowMovesTheFocusToItsParent) {
    // The rows use indices because the windows are made afresh for each one: 0 is the top-level
    // window, 1 its child and 2 the grandchild.
    struct Case {
        const char *what;
        int focused; // index into the windows below
        int hidden;
        // The heir is the parent of the hidden window, not of the focused one: with the grandchild
        // focused and the child hidden, the focus goes to index 0.
        int heir; // -1: nowhere
    } cases[] = {
        {"the focus window, a child", 1, 1, 0},
        {"the parent of the focus window", 2, 1, 0},
        {"a top-level focus window", 0, 0, -1},
        {"a top-level window holding the focus", 2, 0, -1},
    };
    for (const Case &c : cases) {
        HWND top = make(0, 26, 240, 348);
        HWND child = make(4, 58, 135, 34, top);
        HWND grandchild = make(1, 1, 20, 20, child);
        HWND windows[] = {top, child, grandchild};
        HWND focused = windows[c.focused], hidden = windows[c.hidden];
        HWND heir = c.heir < 0 ? nullptr : windows[c.heir];
        SetFocus(focused);
        pump();
        g_log.clear();
        ShowWindow(hidden, SW_HIDE);
        EXPECT_EQ(GetFocus(), heir) << c.what;
        std::vector<test::expected_message> expected = {
            {focused, WM_KILLFOCUS, (WPARAM)heir, 0, test::sent}};
        // With no heir the focus goes nowhere, so the loss is the only message expected.
        if (heir) expected.push_back({heir, WM_SETFOCUS, (WPARAM)focused, 0, test::sent});
        EXPECT_TRUE(test::matches(g_log.of({WM_KILLFOCUS, WM_SETFOCUS}), expected)) << c.what;
        g_log.clear();
        ShowWindow(hidden, SW_SHOW);
        EXPECT_EQ(GetFocus(), heir) << c.what << ": showing does not bring the focus back";
        EXPECT_TRUE(test::matches(g_log.of({WM_KILLFOCUS, WM_SETFOCUS}), {})) << c.what;
        DestroyWindow(top);
        // The focus is cleared so that the next row does not start with one left from this row.
        SetFocus(nullptr);
        pump();
    }
}

TEST_F(UserTest, KeysGoToTheFocusWindowWithTheirCharacterAndToTheParentOnceItHides) {
    HWND p = make(0, 26, 240, 348);
    HWND a = make(0, 0, 100, 100, p);
    SetFocus(a);
    pump();
    g_log.clear();
    plat::queue_key(VK_OEM_PERIOD, u'.', false, false);
    // A character of 0 stands for a key that types nothing, so the left arrow gives a down and an
    // up with no WM_CHAR between them.
    plat::queue_key(VK_LEFT, 0, false, false);
    pump();
    for (const test::message &m : g_log.of())
        EXPECT_EQ(m.hwnd, a);
    // The lParam of key messages is left out of the comparison; the window, message, wParam and
    // the fact that they were posted still count.
    const unsigned queued = test::posted | test::any_lparam;
    EXPECT_TRUE(test::matches(g_log.of({WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
                              {{a, WM_KEYDOWN, VK_OEM_PERIOD, 0, queued},
                               {a, WM_CHAR, u'.', 0, queued},
                               {a, WM_KEYUP, VK_OEM_PERIOD, 0, queued},
                               {a, WM_KEYDOWN, VK_LEFT, 0, queued},
                               {a, WM_KEYUP, VK_LEFT, 0, queued}}));

    // Hiding a hands the focus to its parent p, so the key queued next must arrive there with all
    // three of its messages.
    ShowWindow(a, SW_HIDE);
    pump();
    g_log.clear();
    plat::queue_key('1', u'1', false, false);
    pump();
    EXPECT_TRUE(
        test::matches(g_log.of({WM_KEYDOWN, WM_CHAR, WM_KEYUP}), {{p, WM_KEYDOWN, '1', 0, queued},
                                                                  {p, WM_CHAR, u'1', 0, queued},
                                                                  {p, WM_KEYUP, '1', 0, queued}}))
        << "the hidden window gets no keys";
}

SHORT g_ctrl_at_keydown = 0;
// The key state has to be read inside the procedure, because it belongs to the message being
// handled; the test could not ask for it after the pump.
LRESULT CALLBACK KeyStateProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_KEYDOWN) g_ctrl_at_keydown = GetKeyState(VK_CONTROL);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// GetKeyState sets the high bit of its SHORT for a key that is down, which makes the value
// negative. The second key comes without Ctrl and must read exactly 0, so the modifier does not
// stick from one key to the next.
TEST_F(UserTest, GetKeyStateTellsTheModifiersOfTheKeyBeingHandled) {
    HWND a = make(0, 26, 100, 100);
    SetWindowLongW(a, GWL_WNDPROC, (LONG_PTR)KeyStateProc);
    SetFocus(a);
    plat::queue_key('V', u'v', true, false);
    pump();
    EXPECT_LT(g_ctrl_at_keydown, 0);
    plat::queue_key('V', u'v', false, false);
    pump();
    EXPECT_EQ(g_ctrl_at_keydown, 0);
}

// A result of 0 tells a message loop that the key was not consumed and should be translated and
// dispatched as usual.
TEST_F(UserTest, TranslateAcceleratorWithoutATableTranslatesNothing) {
    MSG msg = {};
    msg.message = WM_KEYDOWN;
    msg.wParam = 'V';
    EXPECT_EQ(TranslateAcceleratorW(nullptr, nullptr, &msg), 0);
}

// An action queued between two keys runs between them. It counts the WM_CHAR messages at the
// moment it runs, so it must see the 1 but not yet the 2.
TEST_F(UserTest, InputActionsRunInOrderWithTheInput) {
    HWND a = make(0, 26, 100, 100);
    SetFocus(a);
    std::vector<std::string> order;
    plat::queue_key('1', u'1', false, false);
    plat::queue_input_action(
        [&]() { order.push_back("action with " + std::to_string(of(WM_CHAR).size())); });
    plat::queue_key('2', u'2', false, false);
    g_log.clear();
    pump();
    EXPECT_EQ(order, std::vector<std::string>{"action with 1"});
    EXPECT_EQ(of(WM_CHAR).size(), 2u);
}

// Reads one pixel without its top byte. The stride is in bytes and a pixel takes four, so with a
// stride of 960 the point (5, 30) is at index 30 * 240 + 5 = 7205. The point must lie on the
// screen.
uint32_t pixel(int x, int y) {
    pixman_image_t *s = plat::screen();
    return pixman_image_get_data(s)[y * pixman_image_get_stride(s) / 4 + x] & 0xffffff;
}

// The fill covers the whole client area of back, so clipping alone decides which pixels turn red.
// In screen coordinates the child starts at (10, 36) and contains (15, 40), front contains (110,
// 30), and back ends above row 374.
TEST_F(UserTest, AWindowDcDrawsOnlyWhereTheWindowShows) {
    HWND back = make(0, 26, 240, 348);
    HWND child = make(10, 10, 50, 50, back);
    HWND front = make(100, 26, 50, 50);
    (void)child;
    (void)front;
    pump();
    HDC dc = GetDC(back);
    RECT all = {0, 0, 240, 348};
    // RGB keeps red in the lowest byte, while the screen pixel has it in bits 16 to 23, hence
    // 0xff0000 in the check below.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    ReleaseDC(back, dc);
    DeleteObject(red);
    EXPECT_EQ(pixel(5, 30), 0xff0000u);   // the window itself
    EXPECT_EQ(pixel(15, 40), 0x000000u);  // its child
    EXPECT_EQ(pixel(110, 30), 0x000000u); // the window in front
    EXPECT_EQ(pixel(5, 380), 0x000000u);  // below it
    EXPECT_TRUE(plat::has_damage());
}

} // namespace
