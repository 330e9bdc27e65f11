// The system caret: its ownership and counted hiding, its blinking by the device clock, and
// its inverted pixels, which show only where its window shows and never stay behind in what
// the window paints.
#include "fixture.h"
#include "gdi/surface.h"

namespace {

const uint32_t kFill = 0x204060;
const uint32_t kInverted = 0xDFBF9F;

// Windows of this class fill their client area with kFill whenever they paint.
LRESULT CALLBACK FillProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x40, 0x60));
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

uint32_t pixel(int x, int y) {
    pixman_image_t *s = plat::screen();
    return pixman_image_get_data(s)[y * pixman_image_get_stride(s) / 4 + x] & 0xffffff;
}

class CaretTest : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        register_class(u"fill", FillProc);
    }
    void TearDown() override {
        DestroyCaret();
        UserTest::TearDown();
    }
    HWND fill(int x, int y, int w, int h, HWND parent = nullptr, DWORD ex = 0) {
        return CreateWindowExW(ex, u"fill", u"", WS_VISIBLE | (parent ? WS_CHILD : 0), x, y, w, h,
                               parent, nullptr, nullptr, nullptr);
    }
    // Runs the device to idle, where the caret is put on the screen.
    void idle() { plat::run_until_idle(); }
    // Moves the clock on and runs to idle.
    void advance(int ms) {
        host.clock_ms += (uint64_t)ms;
        idle();
    }
};

TEST_F(CaretTest, ItIsHiddenUntilShownAndHidingIsCounted) {
    HWND w = fill(0, 26, 100, 100);
    HWND other = fill(120, 26, 100, 100);
    idle();
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 10));
    SetCaretPos(10, 10);
    idle();
    EXPECT_EQ(pixel(10, 36), kFill) << "created hidden";
    EXPECT_FALSE(ShowCaret(other)) << "another window's ShowCaret";
    EXPECT_TRUE(ShowCaret(w));
    idle();
    EXPECT_EQ(pixel(10, 36), kInverted);
    EXPECT_EQ(pixel(11, 45), kInverted) << "2 x 10";
    EXPECT_EQ(pixel(12, 36), kFill);
    EXPECT_EQ(pixel(10, 46), kFill);
    EXPECT_TRUE(HideCaret(w));
    EXPECT_TRUE(HideCaret(nullptr)) << "null means the caret's own window";
    EXPECT_TRUE(ShowCaret(w));
    idle();
    EXPECT_EQ(pixel(10, 36), kFill) << "hidden twice, shown once";
    EXPECT_TRUE(ShowCaret(w));
    idle();
    EXPECT_EQ(pixel(10, 36), kInverted);
    EXPECT_FALSE(ShowCaret(w)) << "not hidden";
    POINT pt = {};
    EXPECT_TRUE(GetCaretPos(&pt));
    EXPECT_EQ(pt.x, 10);
    EXPECT_EQ(pt.y, 10);
    EXPECT_TRUE(DestroyCaret());
    idle();
    EXPECT_EQ(pixel(10, 36), kFill);
    EXPECT_FALSE(GetCaretPos(&pt));
    EXPECT_FALSE(ShowCaret(w));
}

TEST_F(CaretTest, ItBlinksByTheClockAndStartsOverWhenMoved) {
    HWND w = fill(0, 26, 100, 100);
    idle();
    CreateCaret(w, nullptr, 1, 10);
    ShowCaret(w);
    idle();
    EXPECT_EQ(GetCaretBlinkTime(), 500u);
    struct {
        int ms;
        bool on;
    } steps[] = {{499, true}, {1, false}, {499, false}, {1, true}, {1000, true}, {250, true}};
    for (auto s : steps) {
        advance(s.ms);
        EXPECT_EQ(pixel(0, 26), s.on ? kInverted : kFill) << "after " << s.ms;
    }
    advance(250);
    EXPECT_EQ(pixel(0, 26), kFill) << "off";
    SetCaretPos(5, 0);
    idle();
    EXPECT_EQ(pixel(5, 26), kInverted) << "shown at once where it moved";
    EXPECT_EQ(pixel(0, 26), kFill) << "and gone from where it was";
}

TEST_F(CaretTest, PaintingUnderItNeverKeepsItsPixels) {
    HWND w = fill(0, 26, 100, 100);
    idle();
    CreateCaret(w, nullptr, 1, 10);
    SetCaretPos(10, 10);
    ShowCaret(w);
    idle();
    ASSERT_EQ(pixel(10, 36), kInverted);
    // Drawn over while shown, by a paint and by a DC of its own: once idle, the caret is
    // inverted over what was drawn, exactly once.
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    idle();
    EXPECT_EQ(pixel(10, 36), kInverted);
    HDC dc = GetDC(w);
    HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
    RECT rc = {0, 0, 50, 50};
    FillRect(dc, &rc, white);
    ReleaseDC(w, dc);
    idle();
    EXPECT_EQ(pixel(10, 36), 0x000000u) << "white inverted";
    EXPECT_EQ(pixel(11, 36), 0xFFFFFFu);
    HideCaret(w);
    idle();
    EXPECT_EQ(pixel(10, 36), 0xFFFFFFu) << "nothing left behind";
}

TEST_F(CaretTest, ItShowsOnlyWhereItsWindowShows) {
    HWND w = fill(0, 26, 100, 100);
    HWND front = fill(0, 31, 100, 20, nullptr, WS_EX_TOPMOST);
    idle();
    CreateCaret(w, nullptr, 1, 30);
    SetCaretPos(10, 0);
    ShowCaret(w);
    idle();
    EXPECT_EQ(pixel(10, 26), kInverted);
    EXPECT_EQ(pixel(10, 40), kFill) << "under the window in front";
    EXPECT_EQ(pixel(10, 52), kInverted);
    DestroyWindow(front);
    idle();
    EXPECT_EQ(pixel(10, 40), kInverted) << "uncovered";
    ShowWindow(w, SW_HIDE);
    idle();
    EXPECT_NE(pixel(10, 40), kInverted) << "not with its window hidden";
    ShowWindow(w, SW_SHOW);
    idle();
    EXPECT_EQ(pixel(10, 40), kInverted);
    DestroyWindow(w);
    idle();
    POINT pt;
    EXPECT_FALSE(GetCaretPos(&pt)) << "it goes with its window";
}

} // namespace
