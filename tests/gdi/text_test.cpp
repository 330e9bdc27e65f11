// Fonts and text: cell heights, placement by the DT_ flags, clipping, the fallback face,
// colours, measuring and the dump's hook. No golden images: the checks are about where
// ink lands and what the measurements say.
#include "canvas.h"
#include "gdi/surface.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Canvases start out black here, so ink means any pixel that differs from kBlack, including the
// grey edges of white letters.
const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// A canvas with a font selected, transparent background, white text.
struct TextCanvas : Canvas {
    // The Canvas base is built first, so dc is there when the body selects the font. The replaced
    // font is kept for the destructor.
    TextCanvas(int w, int h, LONG height, const char *face = "Tahoma", LONG weight = FW_NORMAL)
        : Canvas(w, h) {
        font = MakeFont(height, face, weight);
        old_font = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kWhite);
    }
    // This runs before the Canvas destructor, while dc is still alive. The font has to leave the
    // DC first, because a selected object is not deleted.
    ~TextCanvas() {
        SelectObject(dc, old_font);
        DeleteObject(font);
    }
    // rc is a copy, so a rectangle changed by DrawTextW never reaches the caller; tests that need
    // the changed one call DrawTextW directly. The length -1 means up to the terminating zero.
    int draw(const std::u16string &text, RECT rc, UINT format) {
        return DrawTextW(dc, text.c_str(), -1, &rc, format);
    }
    SIZE extent(const std::u16string &text) {
        // The -1 values cannot pass for a measurement, so they stand out if the call fails without
        // writing a size. Its result is not checked here.
        SIZE size = {-1, -1};
        GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &size);
        return size;
    }
    HFONT font;
    HGDIOBJ old_font;
};

TEST(GdiText, APositiveHeightIsTheCellHeight) {
    for (LONG height : {20, 23, 25}) {
        SCOPED_TRACE(height);
        TextCanvas c(200, 40, height);
        TEXTMETRICW tm = {};
        ASSERT_TRUE(GetTextMetricsW(c.dc, &tm));
        // A positive height asks for ascent plus descent together, so for 23 the two must add up
        // to exactly 23.
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, height);
        EXPECT_EQ(tm.tmHeight, height);
        EXPECT_GT(tm.tmDescent, 0);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_EQ(c.extent(u"Metre").cy, height);
        // Capitals with accents and letters with descenders stay inside the cell.
        c.draw(u"ÉMgjy", {0, 10, 200, 40}, DT_SINGLELINE | DT_TOP);
        RECT ink = c.ink(kBlack);
        EXPECT_GE(ink.top, 10);
        EXPECT_LE(ink.bottom, 10 + height);
        // The bounds above would also hold for very little ink; this makes sure that letters of a
        // plausible size were drawn.
        EXPECT_GT(ink.bottom - ink.top, height / 2);
    }
}

TEST(GdiText, NegativeHeightIsTheEmAndZeroADefault) {
    TextCanvas em(10, 10, -20);
    TEXTMETRICW tm = {};
    GetTextMetricsW(em.dc, &tm);
    // A negative height asks for the em, which is the cell without its internal leading: -20 gives
    // an em of 20 and a taller cell.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_GT(tm.tmHeight, 20);
    TextCanvas zero(10, 10, 0);
    GetTextMetricsW(zero.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 16);
}

TEST(GdiText, SmallerHeightsMeasureNarrower) {
    TextCanvas c(10, 10, 20);
    int previous = c.extent(u"Kilometre").cx;
    int first = previous;
    for (LONG h = 19; h >= 8; --h) {
        HFONT f = MakeFont(h);
        HGDIOBJ old = SelectObject(c.dc, f);
        DeleteObject(old); // refused for the canvas's own font while it is selected: harmless
        int w = c.extent(u"Kilometre").cx;
        // Equal widths are allowed, since rounding to whole pixels can give two neighbouring
        // heights the same width.
        EXPECT_LE(w, previous) << h;
        previous = w;
        SelectObject(c.dc, c.font);
        DeleteObject(f);
    }
    // The steps alone would accept a width that never changes. Going from 20 to 8 should leave
    // about 40 percent, so two thirds leaves room for rounding.
    EXPECT_LT(previous, first * 2 / 3);
}

TEST(GdiText, TextIsClippedToItsRectangleUnlessToldOtherwise) {
    TextCanvas c(160, 60, 25);
    RECT rc = {10, 12, 60, 40};
    c.draw(u"WWWWWWWWWWWW", rc, DT_SINGLELINE | DT_VCENTER);
    RECT all = {0, 0, 160, 60};
    int inside = c.count_not(kBlack, rc);
    // Without a minimum, the comparison with the whole canvas would also pass when nothing was
    // drawn, as 0 equals 0.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(c.count_not(kBlack, all), inside); // no pixel outside

    // Right-aligned text wider than its rectangle loses its left part, nothing more.
    c.fill(kBlack);
    c.draw(u"-123456789.123456", rc, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    inside = c.count_not(kBlack, rc);
    EXPECT_GT(inside, 50);
    EXPECT_EQ(c.count_not(kBlack, all), inside);
    EXPECT_EQ(c.ink(kBlack).left, rc.left); // cut at the left edge

    c.fill(kBlack);
    c.draw(u"WWWWWWWWWWWW", rc, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    // With DT_NOCLIP the whole canvas must hold more ink than the rectangle, which means that some
    // of it landed outside.
    EXPECT_GT(c.count_not(kBlack, all), c.count_not(kBlack, rc));
}

// The expected placement is spelled out beside the flags and must agree with them. With both flags
// of an axis false, the text stays at the left or top.
struct PlaceCase {
    const char *what;
    UINT format;
    bool centre_x, right, centre_y, bottom;
};

TEST(GdiText, TheFormatFlagsPlaceTheTextInItsRectangle) {
    const int W = 200, H = 50, cell = 20;
    const PlaceCase cases[] = {
        {"left top", DT_SINGLELINE | DT_LEFT | DT_TOP, false, false, false, false},
        {"right", DT_SINGLELINE | DT_RIGHT, false, true, false, false},
        {"centre", DT_SINGLELINE | DT_CENTER, true, false, false, false},
        {"vcentre", DT_SINGLELINE | DT_VCENTER, false, false, true, false},
        {"bottom", DT_SINGLELINE | DT_BOTTOM, false, false, false, true},
        {"right vcentre", DT_SINGLELINE | DT_RIGHT | DT_VCENTER, false, true, true, false},
        {"centre vcentre", DT_SINGLELINE | DT_CENTER | DT_VCENTER, true, false, true, false},
    };
    // The reference is drawn at the top left, and each case is expected to be the same picture
    // shifted. The canvas leaves 10 pixels around the rectangle on every side.
    TextCanvas ref(W + 20, H + 20, cell);
    const std::u16string text = u"Ab";
    int w = ref.extent(text).cx;
    ASSERT_GT(w, 0);
    ref.draw(text, {10, 10, 10 + W, 10 + H}, DT_SINGLELINE);
    RECT base = ref.ink(kBlack);
    for (const PlaceCase &pc : cases) {
        SCOPED_TRACE(pc.what);
        TextCanvas c(W + 20, H + 20, cell);
        c.draw(text, {10, 10, 10 + W, 10 + H}, pc.format);
        // The shift is the free space, or half of it when centred, rounded down. A text 25 wide
        // would move 175 to the right edge or 87 to the centre.
        int dx = pc.right ? W - w : pc.centre_x ? (W - w) / 2 : 0;
        // The free height is 50 - 20 = 30, so the text moves down by 30 at the bottom and by 15
        // when centred.
        int dy = pc.bottom ? H - cell : pc.centre_y ? (H - cell) / 2 : 0;
        RECT ink = c.ink(kBlack);
        // Ink is compared with the reference's ink and not with the rectangle, because letters
        // don't fill their cells to the edge.
        EXPECT_EQ(ink.left, base.left + dx);
        EXPECT_EQ(ink.right, base.right + dx);
        EXPECT_EQ(ink.top, base.top + dy);
        EXPECT_EQ(ink.bottom, base.bottom + dy);
    }
}

TEST(GdiText, DrawTextReturnsTheHeightDrawn) {
    TextCanvas c(100, 60, 20);
    EXPECT_EQ(c.draw(u"Ab", {0, 0, 100, 60}, DT_SINGLELINE), 20);
    // With DT_VCENTER or DT_BOTTOM the result reaches from the rectangle's top to the
    // text's bottom, as documented.
    EXPECT_EQ(c.draw(u"Ab", {0, 0, 100, 60}, DT_SINGLELINE | DT_VCENTER), 20 + 20);
    // The free space above counts too: 40 above plus 20 of text is 60. Centred, it is 20 above
    // plus 20 of text.
    EXPECT_EQ(c.draw(u"Ab", {0, 0, 100, 60}, DT_SINGLELINE | DT_BOTTOM), 60);
    EXPECT_EQ(DrawTextW(c.dc, u"Ab", -1, nullptr, DT_SINGLELINE), 0);
}

TEST(GdiText, CalcRectMeasuresWithoutDrawing) {
    TextCanvas c(100, 60, 20);
    // The rectangle is 1 x 1, too small for the text, so right and bottom must be worked out by
    // the call while left and top stay put.
    RECT rc = {5, 7, 6, 8};
    EXPECT_EQ(DrawTextW(c.dc, u"Metre", -1, &rc, DT_SINGLELINE | DT_CALCRECT), 20);
    EXPECT_EQ(rc.left, 5);
    EXPECT_EQ(rc.right, 5 + c.extent(u"Metre").cx);
    EXPECT_EQ(rc.bottom, 7 + 20);
    EXPECT_EQ(c.ink(kBlack).right, 0);
    // Without DT_SINGLELINE the text breaks at line ends.
    rc = {0, 0, 1, 1};
    // A CR LF pair is one break and the lone LF another, so there are three lines of 20. The width
    // of 1 breaks nothing, as word breaking was not asked for.
    EXPECT_EQ(DrawTextW(c.dc, u"ab\r\ncd\ne", -1, &rc, DT_CALCRECT), 60);
    EXPECT_EQ(rc.bottom, 60);
}

TEST(GdiText, TextTakesTheTextColourExactlyWhereFullyCovered) {
    TextCanvas c(40, 40, 25);
    SetTextColor(c.dc, RGB(100, 200, 200));
    c.draw(u"█", {5, 5, 40, 40}, DT_SINGLELINE); // a full block: solid coverage inside
    RECT ink = c.ink(kBlack);
    // The block must be wide enough for its middle to lie clear of the edges, where partial
    // coverage would mix the colour with black.
    ASSERT_GT(ink.right - ink.left, 4);
    EXPECT_EQ(c.at((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2), RGB(100, 200, 200));
}

TEST(GdiText, OpaqueModeFillsTheTextCellWithTheBackgroundColour) {
    const COLORREF red = RGB(200, 0, 0);
    TextCanvas c(80, 40, 20);
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, red);
    c.draw(u"ab", {10, 10, 80, 40}, DT_SINGLELINE);
    // The cell is as wide as the measured text and one line high, from 10 to 30. The fill must
    // match it on all four sides.
    RECT cell = {10, 10, 10 + c.extent(u"ab").cx, 30};
    EXPECT_EQ(c.ink(kBlack).left, cell.left);
    EXPECT_EQ(c.ink(kBlack).right, cell.right);
    EXPECT_EQ(c.ink(kBlack).top, cell.top);
    EXPECT_EQ(c.ink(kBlack).bottom, cell.bottom);
    EXPECT_EQ(c.count_not(kBlack, cell), (cell.right - cell.left) * 20); // nothing left black
    EXPECT_EQ(c.at(cell.left, cell.top), red);

    c.fill(kBlack);
    SetBkMode(c.dc, TRANSPARENT);
    c.draw(u"ab", {10, 10, 80, 40}, DT_SINGLELINE);
    EXPECT_EQ(c.at(cell.left, cell.top), kBlack);
}

TEST(GdiText, ExtentsAddUpAndFitCountsWhatFits) {
    TextCanvas c(10, 10, 20);
    SIZE abc = c.extent(u"abc");
    // The widths add up exactly, so no kerning is applied between b and c.
    EXPECT_EQ(abc.cx, c.extent(u"ab").cx + c.extent(u"c").cx);
    int dx[3] = {};
    int fit = -1;
    SIZE size = {};
    ASSERT_TRUE(GetTextExtentExPointW(c.dc, u"abc", 3, 1 << 30, &fit, dx, &size));
    EXPECT_EQ(fit, 3);
    EXPECT_EQ(size.cx, abc.cx);
    EXPECT_EQ(size.cy, 20);
    // Each entry is the width up to and including its character, so the entries rise strictly and
    // the last is the whole width.
    EXPECT_LT(0, dx[0]);
    EXPECT_LT(dx[0], dx[1]);
    EXPECT_LT(dx[1], dx[2]);
    EXPECT_EQ(dx[2], abc.cx);
    // The limit is inclusive: exactly the width of two characters fits two, and one pixel less
    // fits one.
    GetTextExtentExPointW(c.dc, u"abc", 3, dx[1], &fit, nullptr, &size);
    EXPECT_EQ(fit, 2);
    GetTextExtentExPointW(c.dc, u"abc", 3, dx[1] - 1, &fit, nullptr, &size);
    EXPECT_EQ(fit, 1);
    // Only the size is needed; a surrogate pair counts as two units in the partial extents.
    EXPECT_TRUE(GetTextExtentExPointW(c.dc, u"a", 1, 0, nullptr, nullptr, &size));
    int pair_dx[3] = {};
    EXPECT_TRUE(GetTextExtentExPointW(c.dc, u"a\U0001D400", 3, 0, nullptr, pair_dx, &size));
    // Both halves of the pair carry the position after the whole character, so no entry points
    // into its middle. The limit of 0 cuts nothing off when no fit is asked for.
    EXPECT_EQ(pair_dx[1], pair_dx[2]);
    EXPECT_EQ(pair_dx[2], size.cx);
    EXPECT_FALSE(GetTextExtentExPointW(c.dc, u"abc", -1, 0, nullptr, nullptr, &size));
    EXPECT_FALSE(GetTextExtentExPointW(c.dc, u"abc", 3, 0, nullptr, nullptr, nullptr));
}

TEST(GdiText, ABoldWeightDrawsWiderStrokes) {
    TextCanvas normal(120, 40, 23), bold(120, 40, 23, "Tahoma", FW_BOLD);
    normal.draw(u"Metre", {0, 0, 120, 40}, DT_SINGLELINE);
    bold.draw(u"Metre", {0, 0, 120, 40}, DT_SINGLELINE);
    EXPECT_GT(bold.count_not(kBlack, {0, 0, 120, 40}), normal.count_not(kBlack, {0, 0, 120, 40}));
}

TEST(GdiText, EveryDrawTextIsReportedToTheHook) {
    struct Call {
        HDC dc;
        RECT rc;
        COLORREF color;
        LONG height;
        std::u16string text;
    };
    // The hook below writes into this vector by reference, so it has to be removed before the
    // vector goes out of scope.
    std::vector<Call> calls;
    plat::set_draw_text_hook(
        [&](HDC dc, const RECT &rc, COLORREF color, LONG height, const WCHAR *text, int n) {
            calls.push_back({dc, rc, color, height, std::u16string(text, (size_t)n)});
        });
    TextCanvas c(100, 40, 23);
    SetTextColor(c.dc, RGB(100, 100, 100));
    // This rectangle starts at x = 147 on a canvas 100 wide, so the hook must be told even about
    // text that leaves no visible ink.
    RECT rc = {147, 56, 211, 90};
    DrawTextW(c.dc, u"Metre", -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    DrawTextW(c.dc, u"Metre", 3, &rc, DT_SINGLELINE);
    plat::set_draw_text_hook(nullptr);
    DrawTextW(c.dc, u"unseen", -1, &rc, DT_SINGLELINE);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].dc, c.dc);
    EXPECT_EQ(calls[0].rc.left, 147);
    EXPECT_EQ(calls[0].rc.bottom, 90);
    EXPECT_EQ(calls[0].color, RGB(100, 100, 100));
    EXPECT_EQ(calls[0].height, 23);
    EXPECT_EQ(calls[0].text, u"Metre");
    // An explicit length of 3 cuts the text short, and the hook gets only the part drawn.
    EXPECT_EQ(calls[1].text, u"Met");
}

TEST(GdiText, ExtTextOutDrawsFromTheTopLeftPoint) {
    TextCanvas c(100, 50, 20);
    EXPECT_TRUE(ExtTextOutW(c.dc, 30, 15, 0, nullptr, u"Ab", 2, nullptr));
    TextCanvas ref(100, 50, 20);
    ref.draw(u"Ab", {30, 15, 100, 50}, DT_SINGLELINE);
    // The whole pictures are compared, so both calls must place and shade every pixel alike.
    EXPECT_EQ(c.picture(), ref.picture());

    // ETO_OPAQUE fills the rectangle; ETO_CLIPPED keeps the text inside it.
    c.fill(kBlack);
    SetBkColor(c.dc, RGB(0, 0, 90));
    RECT rc = {30, 15, 40, 35};
    EXPECT_TRUE(ExtTextOutW(c.dc, 30, 15, ETO_OPAQUE | ETO_CLIPPED, &rc, u"WWW", 3, nullptr));
    EXPECT_EQ(c.ink(kBlack).left, 30);
    EXPECT_EQ(c.ink(kBlack).right, 40);
    // All 10 x 20 pixels differ from black. The DC is in transparent mode, so the fill comes from
    // ETO_OPAQUE and not from the background mode.
    EXPECT_EQ(c.count_not(kBlack, rc), 10 * 20);
    EXPECT_FALSE(ExtTextOutW(c.dc, 0, 0, 0, nullptr, nullptr, 3, nullptr));
}

TEST(GdiText, ControlCharactersAndEmptyTextDrawNothing) {
    TextCanvas c(60, 30, 20);
    c.draw(u"", {0, 0, 60, 30}, DT_SINGLELINE);
    c.draw(u"\t\x01\x7f", {0, 0, 60, 30}, DT_SINGLELINE);
    RECT rc = {0, 0, 60, 30};
    // A null text of length 0 counts as empty and still returns the line height; a null text with
    // a length is refused with 0.
    EXPECT_EQ(DrawTextW(c.dc, nullptr, 0, &rc, DT_SINGLELINE), 20);
    EXPECT_EQ(DrawTextW(c.dc, nullptr, 5, &rc, DT_SINGLELINE), 0);
    EXPECT_EQ(c.ink(kBlack).right, 0);
}

TEST(GdiText, TextOnAWindowDcIsOffsetByItsOriginAndKeptInsideItsClip) {
    pixman_image_t *screen = pixman_image_create_bits(PIXMAN_x8r8g8b8, 80, 60, nullptr, 0);
    pixman_region32_t clip;
    pixman_region32_init_rect(&clip, 10, 20, 30, 25); // the window's visible part
    HDC dc = plat::create_surface_dc(screen, 10, 20, &clip);
    pixman_region32_fini(&clip);
    HFONT font = MakeFont(25);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    // In screen terms this is -10 to 110 across and 15 to 60 down, beyond the clip on all four
    // sides, so clipping to the rectangle alone would let ink out.
    RECT rc = {-20, -5, 100, 40};
    DrawTextW(dc, u"WWWWWWWW", -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    int inside = 0, outside = 0;
    // One 32-bit value per pixel and 80 to a row. The top byte of x8r8g8b8 holds no colour, so the
    // test for ink masks it off.
    const uint32_t *px = pixman_image_get_data(screen);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            if (px[y * 80 + x] & 0xffffff)
                (x >= 10 && x < 40 && y >= 20 && y < 45 ? inside : outside)++;
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    SelectObject(dc, old);
    DeleteObject(font);
    // The DC draws into the image, so it goes first and the image's reference is dropped last.
    plat::destroy_surface_dc(dc);
    pixman_image_unref(screen);
}

} // namespace
