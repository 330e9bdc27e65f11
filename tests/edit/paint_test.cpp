// How the control looks and where a tap puts the caret: the parent's brush and text
// colour, the border, the line at the top, the system caret blinking by inverting the
// screen, the text's scrolling.
#include "edit_fixture.h"

#include "device/device.h"
#include "user/hooks.h"

namespace {

const uint32_t kBack = 0x323232;
const uint32_t kInk = 0x64C8C8; // RGB(100, 200, 200) as 0xRRGGBB
const uint32_t kBlack = 0x000000;
const uint32_t kWhite = 0xFFFFFF;
const uint32_t kInverted = 0xCDCDCD; // the background under the caret, inverted

// The caret of an empty field stands right after the border and the 1-pixel gap, at the top
// of the line, which starts there too.
const int kCaretX = 2;
const int kLineTop = 2;
// Half the height of 34, so a probe here crosses the caret and stays clear of the top and bottom
// border.
const int kMiddleY = 17;

TEST_F(EditTest, PaintsWithTheParentsColours) {
    CreateEdit(ES_NUMBER);
    SetFocus(m_hwndParent); // no caret
    Idle();
    EXPECT_EQ(Pixel(70, kMiddleY), kBack);
    EXPECT_EQ(Pixel(0, kMiddleY), kBlack) << "border";
    EXPECT_EQ(Pixel(70, 0), kBlack) << "border";
    EXPECT_EQ(Pixel(139, 33), kBlack) << "border";
    EXPECT_EQ(Pixel(1, 1), kBack) << "inside the border";
}

TEST_F(EditTest, WithoutAnAnswerItIsBlackOnWhite) {
    DeleteObject(g_hbrEdit);
    g_hbrEdit = nullptr;
    CreateEdit(ES_NUMBER);
    Idle();
    EXPECT_EQ(Pixel(70, kMiddleY), kWhite);
    EXPECT_EQ(Pixel(kCaretX, kMiddleY), kBlack) << "white inverted under the caret";
}

int g_nEditTimers = 0;
WNDPROC g_pfnEdit = nullptr;
LRESULT CALLBACK CountTimers(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) ++g_nEditTimers;
    return CallWindowProcW(g_pfnEdit, hwnd, msg, wParam, lParam);
}

TEST_F(EditTest, CaretIsTheSystemsBlinkingByInvertingWithoutMessages) {
    int nPaints = 0;
    plat::set_paint_hook([&](HWND hwnd, bool begin) { nPaints += hwnd == m_hwndEdit && begin; });
    CreateEdit(ES_NUMBER);
    g_nEditTimers = 0;
    g_pfnEdit = (WNDPROC)SetWindowLongW(m_hwndEdit, GWL_WNDPROC, (LONG_PTR)CountTimers);
    Idle();
    POINT pt = {};
    ASSERT_TRUE(GetCaretPos(&pt));
    EXPECT_EQ(pt.x, kCaretX);
    EXPECT_EQ(pt.y, kLineTop);
    EXPECT_EQ(Pixel(kCaretX, kMiddleY), kInverted);
    EXPECT_EQ(Pixel(kCaretX + 1, kMiddleY), kBack) << "one pixel wide";
    EXPECT_EQ(Pixel(kCaretX, kLineTop - 1), kBack) << "the line's height, from its top";
    EXPECT_EQ(Pixel(kCaretX, kLineTop), kInverted);
    int nPaintsBefore = nPaints, nCtlColorBefore = g_nCtlColor;
    struct {
        int ms;
        uint32_t pixel;
        const char *what;
    } blinks[] = {{499, kInverted, "still on"},
                  {1, kBack, "off after half a second"},
                  {500, kInverted, "on again"},
                  {750, kBack, "off in the next half"}};
    for (auto b : blinks) {
        Advance(b.ms);
        EXPECT_EQ(Pixel(kCaretX, kMiddleY), b.pixel) << b.what;
    }
    EXPECT_EQ(nPaints, nPaintsBefore) << "blinking repaints nothing";
    EXPECT_EQ(g_nCtlColor, nCtlColorBefore) << "blinking asks for no colours";
    EXPECT_EQ(g_nEditTimers, 0) << "no timer of the control blinks it";

    Type("1");
    ASSERT_TRUE(GetCaretPos(&pt));
    EXPECT_GT(pt.x, kCaretX) << "after the typed digit";
    EXPECT_EQ(Pixel(pt.x, kMiddleY), kInverted) << "shown at once where it moved";
    SetFocus(m_hwndParent);
    Idle();
    EXPECT_FALSE(GetCaretPos(&pt)) << "destroyed with the focus";
    EXPECT_EQ(Pixel(kCaretX, kMiddleY), kBack) << "gone without the focus";
    Advance(1000);
    EXPECT_EQ(Pixel(kCaretX, kMiddleY), kBack);
    plat::set_paint_hook(nullptr);
}

// Moving the caret alone only moves the system caret: the field repaints (asking its parent
// for colours) only when a selection shows or goes, or the text scrolls.
TEST_F(EditTest, MovingTheCaretAloneRepaintsNothing) {
    struct Selection {
        int from, to; // for EM_SETSEL; from < 0: none sent
    };
    const Selection kNone = {-1, -1};
    struct Case {
        const char *what;
        const char *typed;   // typed first, with the caret at its end
        Selection selected;  // then selected
        const char *keys;    // then, watched, pressed
        Selection selecting; // and selected
        bool repaints;
    } cases[] = {
        {"home", "1234", kNone, "<", kNone, false},
        {"left", "1234", kNone, "{", kNone, false},
        {"left twice", "1234", kNone, "{{", kNone, false},
        {"home then right", "1234", kNone, "<}", kNone, false},
        {"the caret set by EM_SETSEL", "1234", kNone, "", {1, 1}, false},
        {"a selection made", "1234", kNone, "", {0, 2}, true},
        {"a selection undone by a key", "1234", {0, 2}, "}", kNone, true},
        {"home scrolling a long text", "11111111111111111111111111111111", kNone, "<", kNone, true},
    };
    for (const Case &c : cases) {
        CreateEdit(ES_NUMBER, 40);
        Type(c.typed);
        if (c.selected.from >= 0)
            SendMessageW(m_hwndEdit, EM_SETSEL, (WPARAM)c.selected.from, (LPARAM)c.selected.to);
        Idle();
        int nPaints = 0;
        plat::set_paint_hook(
            [&](HWND hwnd, bool begin) { nPaints += hwnd == m_hwndEdit && begin; });
        int nCtlColor = g_nCtlColor;
        POINT before = {};
        GetCaretPos(&before);
        Type(c.keys);
        if (c.selecting.from >= 0)
            SendMessageW(m_hwndEdit, EM_SETSEL, (WPARAM)c.selecting.from, (LPARAM)c.selecting.to);
        Idle();
        plat::set_paint_hook(nullptr);
        EXPECT_EQ(nPaints > 0, c.repaints) << c.what;
        EXPECT_EQ(g_nCtlColor > nCtlColor, c.repaints) << c.what;
        POINT after = {};
        ASSERT_TRUE(GetCaretPos(&after)) << c.what;
        if (!c.repaints) {
            EXPECT_NE(after.x, before.x) << c.what << ": the caret moved";
            EXPECT_EQ(Pixel(after.x, kMiddleY), kInverted) << c.what << ": shown where it went";
            EXPECT_NE(Pixel(before.x, kMiddleY), kInverted) << c.what << ": gone from where it was";
        }
        DestroyWindow(m_hwndEdit);
        m_hwndEdit = nullptr;
        Idle();
    }
}

std::vector<LRESULT> g_erases; // what the control answered to each WM_ERASEBKGND
LRESULT CALLBACK RecordErases(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CallWindowProcW(g_pfnEdit, hwnd, msg, wParam, lParam);
    if (msg == WM_ERASEBKGND) g_erases.push_back(result);
    return result;
}

// Each change the control shows differently invalidates it for erasing, as the system's
// control does; it answers that the background is done, since it paints that with the text.
TEST_F(EditTest, ItsRepaintsEraseAndItPaintsTheBackgroundItself) {
    struct Case {
        const char *what;
        void (*change)(HWND edit);
        size_t erases;
    } cases[] = {
        {"typing", [](HWND edit) { SendMessageW(edit, WM_CHAR, u'5', 0); }, 1},
        {"the text set", [](HWND edit) { SetWindowTextW(edit, u"42"); }, 1},
        {"a selection", [](HWND edit) { SendMessageW(edit, EM_SETSEL, 0, -1); }, 1},
        {"the focus lost", [](HWND edit) { SetFocus(GetParent(edit)); }, 1},
        // Erased as it is resized, and again for what it invalidates on hearing WM_SIZE.
        {"resized", [](HWND edit) { MoveWindow(edit, 10, 10, 120, 34, TRUE); }, 2},
    };
    for (const Case &c : cases) {
        CreateEdit(ES_NUMBER);
        Type("12");
        Idle();
        g_pfnEdit = (WNDPROC)SetWindowLongW(m_hwndEdit, GWL_WNDPROC, (LONG_PTR)RecordErases);
        g_erases.clear();
        c.change(m_hwndEdit);
        Idle();
        EXPECT_EQ(g_erases, std::vector<LRESULT>(c.erases, 1)) << c.what;
        EXPECT_EQ(Pixel(60, kMiddleY), kBack) << c.what;
        DestroyWindow(m_hwndEdit);
        m_hwndEdit = nullptr;
        Idle();
    }
}

TEST_F(EditTest, TheLineStandsAtTheTopInsideTheBorder) {
    CreateEdit(ES_NUMBER);
    SetFocus(m_hwndParent); // no caret
    Type("");
    SetWindowTextW(m_hwndEdit, u"888");
    Idle();
    int nTop = -1, nLeft = -1;
    for (int y = 0; y < 34 && nTop < 0; y++)
        for (int x = 1; x < 60; x++)
            if (Pixel(x, y) != kBack && Pixel(x, y) != kBlack) {
                nTop = y;
                break;
            }
    for (int x = 1; x < 60 && nLeft < 0; x++)
        for (int y = 1; y < 33; y++)
            if (Pixel(x, y) != kBack) {
                nLeft = x;
                break;
            }
    // The glyphs' ink starts a little inside their cell, which starts at (2, 2).
    EXPECT_GE(nTop, kLineTop);
    EXPECT_LE(nTop, kLineTop + 6) << "not centred in the 34-pixel field";
    EXPECT_GE(nLeft, kCaretX);
    EXPECT_LE(nLeft, kCaretX + 3);
}

TEST_F(EditTest, TypedTextIsDrawnInTheTextColour) {
    CreateEdit(ES_NUMBER);
    Type("888");
    int nInk = 0;
    for (int x = 4; x < 60; x++)
        for (int y = 5; y < 30; y++)
            nInk += Pixel(x, y) == kInk;
    EXPECT_GT(nInk, 20);
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretVisible) {
    CreateEdit(ES_NUMBER, 40);
    Type("11111111111111111111111111111111");
    // The caret at the end of the text is inside the box, left of the gap.
    POINT pt = {};
    ASSERT_TRUE(GetCaretPos(&pt));
    EXPECT_GE(pt.x, 100);
    EXPECT_LE(pt.x, 138);
    bool bColumn = true;
    for (int y = 10; y < 24; y++)
        bColumn = bColumn && Pixel(pt.x, y) != Pixel(pt.x - 1, y);
    EXPECT_TRUE(bColumn) << "the caret shows at x " << pt.x;
    EXPECT_EQ(Pixel(138, kMiddleY), kBack) << "nothing drawn over the gap";
}

TEST_F(EditTest, TapFocusesAndPlacesTheCaret) {
    CreateEdit(ES_NUMBER);
    Type("1234");
    SetFocus(m_hwndParent);
    // Left of kCaretX, so the nearest position is 0. The focus was moved away first, and the tap
    // has to bring it back.
    POINT pt = {2, kMiddleY};
    ClientToScreen(m_hwndEdit, &pt);
    plat::input_stylus_down(pt.x, pt.y);
    plat::input_stylus_up(pt.x, pt.y);
    Idle();
    EXPECT_EQ(GetFocus(), m_hwndEdit);
    EXPECT_EQ(Selection(), (DWORD)MAKELONG(0, 0));

    pt = {130, kMiddleY};
    ClientToScreen(m_hwndEdit, &pt);
    plat::input_stylus_down(pt.x, pt.y);
    plat::input_stylus_up(pt.x, pt.y);
    Idle();
    EXPECT_EQ(Selection(), (DWORD)MAKELONG(4, 4)) << "right of the text: its end";
}

TEST_F(EditTest, TapBetweenCharactersPicksTheNearerBoundary) {
    CreateEdit(0);
    Type("8888");
    HDC hdc = GetDC(m_hwndEdit);
    // A DC from GetDC does not come with the control's font; measuring without this would give
    // other widths than those drawn.
    HGDIOBJ hOld = SelectObject(hdc, m_hFont);
    SIZE one = {}, two = {};
    GetTextExtentPoint32W(hdc, u"8", 1, &one);
    GetTextExtentPoint32W(hdc, u"88", 2, &two);
    SelectObject(hdc, hOld);
    ReleaseDC(m_hwndEdit, hdc);
    // A tap 2 pixels before the first boundary is nearer to it than to the start only if the digit
    // is wider than 4. With a width of 12 the taps fall at 14 and 18, both nearest to the boundary
    // at 16.
    ASSERT_GT(one.cx, 4);
    struct {
        int x;
        int caret;
    } taps[] = {
        {kCaretX + one.cx - 2, 1},
        {kCaretX + one.cx + 2, 1},
        {kCaretX + two.cx - 1, 2},
    };
    for (auto t : taps) {
        POINT pt = {t.x, kMiddleY};
        ClientToScreen(m_hwndEdit, &pt);
        plat::input_stylus_down(pt.x, pt.y);
        plat::input_stylus_up(pt.x, pt.y);
        Idle();
        EXPECT_EQ(Selection(), (DWORD)MAKELONG(t.caret, t.caret)) << "x " << t.x;
    }
}

// A tap anywhere across a character outside the basic plane puts the caret before or after
// it, never between its two code units.
TEST_F(EditTest, TapNeverSplitsASurrogatePair) {
    CreateEdit(0);
    SetWindowTextW(m_hwndEdit, u"8😀8");
    for (int x = 0; x < 60; x++) {
        POINT pt = {x, kMiddleY};
        ClientToScreen(m_hwndEdit, &pt);
        plat::input_stylus_down(pt.x, pt.y);
        plat::input_stylus_up(pt.x, pt.y);
        Idle();
        EXPECT_NE(Selection(), (DWORD)MAKELONG(2, 2)) << "x " << x;
    }
}

} // namespace
