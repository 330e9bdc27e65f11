// How the control looks and where a tap puts the caret: the parent's brush and text
// colour, the border, the blinking caret in the text colour, the text's scrolling.
#include "edit_fixture.h"

#include "device/device.h"

namespace {

const uint32_t kBack = 0x323232;
const uint32_t kInk = 0x64C8C8; // RGB(100, 200, 200) as 0xRRGGBB
const uint32_t kBlack = 0x000000;
const uint32_t kWhite = 0xFFFFFF;

// The caret of an empty field stands right after the border and the padding.
const int kCaretX = 4;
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
    EXPECT_EQ(Pixel(kCaretX, kMiddleY), kBlack) << "caret in black";
}

TEST_F(EditTest, CaretBlinksInTheTextColourWhileFocused) {
    CreateEdit(ES_NUMBER);
    Idle();
    EXPECT_EQ(Pixel(kCaretX, kMiddleY), kInk);
    EXPECT_EQ(Pixel(kCaretX + 1, kMiddleY), kBack) << "one pixel wide";
    Advance(500);
    EXPECT_EQ(Pixel(kCaretX, kMiddleY), kBack) << "off after half a second";
    Advance(500);
    EXPECT_EQ(Pixel(kCaretX, kMiddleY), kInk) << "on again";
    SetFocus(m_hwndParent);
    Idle();
    EXPECT_EQ(Pixel(kCaretX, kMiddleY), kBack) << "gone without the focus";
    Advance(1000);
    EXPECT_EQ(Pixel(kCaretX, kMiddleY), kBack);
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
    // The caret at the end of the text is inside the box, left of the padding.
    bool bCaret = false;
    for (int x = 100; x < 137; x++) {
        bool bColumn = true;
        for (int y = 10; y < 24; y++)
            bColumn = bColumn && Pixel(x, y) == kInk;
        bCaret = bCaret || bColumn;
    }
    EXPECT_TRUE(bCaret);
    EXPECT_EQ(Pixel(138, kMiddleY), kBack) << "nothing drawn over the padding";
}

TEST_F(EditTest, TapFocusesAndPlacesTheCaret) {
    CreateEdit(ES_NUMBER);
    Type("1234");
    SetFocus(m_hwndParent);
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
    HGDIOBJ hOld = SelectObject(hdc, m_hFont);
    SIZE one = {}, two = {};
    GetTextExtentPoint32W(hdc, u"8", 1, &one);
    GetTextExtentPoint32W(hdc, u"88", 2, &two);
    SelectObject(hdc, hOld);
    ReleaseDC(m_hwndEdit, hdc);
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
