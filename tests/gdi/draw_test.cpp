// Fills, lines, blits and pixels on small bitmaps and on surface DCs.
#include "canvas.h"
#include "gdi/surface.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks the drawing calls pixel by pixel, first on a memory DC's bitmap through Canvas and then
// on a surface DC with an origin and a clip. Most tests look at a few chosen pixels and then use
// count_not or ink over the canvas, so stray pixels fail as well as missing ones. Pens and brushes
// are put back or deleted by each test, because a selected object must not be deleted. The last
// tests cover what a DC reports about its surface and how long a surface DC lives.
const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

TEST(GdiFill, FillRectLeavesOutTheRightColumnAndBottomRow) {
    Canvas c(10, 10);
    HBRUSH brush = CreateSolidBrush(RGB(4, 0, 0));
    RECT rc = {2, 3, 6, 8};
    EXPECT_TRUE(FillRect(c.dc, &rc, brush));
    RECT ink = c.ink(kBlack);
    EXPECT_EQ(ink.left, 2);
    EXPECT_EQ(ink.top, 3);
    EXPECT_EQ(ink.right, 6);
    EXPECT_EQ(ink.bottom, 8);
    // Columns 2 to 5 and rows 3 to 7, so the last filled pixel is (5, 7).
    EXPECT_EQ(c.count_not(kBlack, rc), 4 * 5);
    EXPECT_EQ(c.at(5, 7), RGB(4, 0, 0)); // the exact colour, channels in their places
    DeleteObject(brush);
}

TEST(GdiFill, EmptyInvertedAndOffCanvasRectanglesAreHarmless) {
    Canvas c(10, 10);
    HBRUSH brush = CreateSolidBrush(kWhite);
    // In order: no width, left beyond right, wholly above and to the left, wholly below and to the
    // right.
    const RECT rects[] = {{5, 5, 5, 9}, {6, 2, 3, 8}, {-100, -100, -50, -50}, {20, 20, 40, 40}};
    for (const RECT &rc : rects)
        EXPECT_TRUE(FillRect(c.dc, &rc, brush));
    // ink() gives an all-zero box when nothing was drawn, so a right edge of 0 stands for an
    // untouched canvas.
    EXPECT_EQ(c.ink(kBlack).right, 0);
    // A rectangle hanging over every edge fills just the canvas.
    RECT big = {-5, -5, 0x7fffffff, 0x7fffffff};
    // The width of this rectangle, 0x7fffffff + 5, does not fit in a 32-bit int, so it has to be
    // clipped before any size is worked out.
    EXPECT_TRUE(FillRect(c.dc, &big, brush));
    EXPECT_EQ(c.count_not(kWhite, {0, 0, 10, 10}), 0);
    // The null brush paints nothing.
    c.fill(kBlack);
    RECT rc = {0, 0, 10, 10};
    EXPECT_TRUE(FillRect(c.dc, &rc, (HBRUSH)GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(c.ink(kBlack).right, 0);
    // A missing rectangle is a failure, unlike an empty one, which succeeds and draws nothing.
    EXPECT_EQ(FillRect(c.dc, nullptr, brush), 0);
    DeleteObject(brush);
}

// The number of points in lit is compared with the number of changed pixels, so each pixel must be
// listed exactly once.
struct LineCase {
    const char *what;
    POINT from, to;
    std::vector<POINT> lit; // every pixel the line sets
};

TEST(GdiLines, LineToDrawsFromTheStartUpToButNotIncludingTheEnd) {
    // The sloped cases fix how halves are rounded. From (0, 0) to (6, 3) y grows by half a pixel
    // per column, and at x = 1 the value 0.5 stays at 0, while at x = 3 the value 1.5 stays at 1.
    // The steep case steps along y instead, giving one pixel per row.
    const LineCase cases[] = {
        {"right", {1, 5}, {5, 5}, {{1, 5}, {2, 5}, {3, 5}, {4, 5}}},
        {"left", {5, 5}, {1, 5}, {{5, 5}, {4, 5}, {3, 5}, {2, 5}}},
        {"down", {3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
        {"up", {3, 4}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}},
        {"diagonal", {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"shallow", {0, 0}, {6, 3}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {"steep up-left", {6, 7}, {4, 1}, {{6, 7}, {6, 6}, {5, 5}, {5, 4}, {5, 3}, {4, 2}}},
        {"single point", {2, 2}, {2, 2}, {}},
    };
    for (const LineCase &lc : cases) {
        SCOPED_TRACE(lc.what);
        Canvas c(10, 10);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(30, 30, 30));
        HGDIOBJ old = SelectObject(c.dc, pen);
        MoveToEx(c.dc, lc.from.x, lc.from.y, nullptr);
        EXPECT_TRUE(LineTo(c.dc, lc.to.x, lc.to.y));
        for (const POINT &p : lc.lit)
            EXPECT_EQ(c.at(p.x, p.y), RGB(30, 30, 30)) << p.x << "," << p.y;
        // With every listed pixel lit, an equal count proves that no other pixel was touched.
        EXPECT_EQ(c.count_not(kBlack, {0, 0, 10, 10}), (int)lc.lit.size());
        SelectObject(c.dc, old);
        DeleteObject(pen);
    }
}

TEST(GdiLines, CurrentPositionMovesWithEachCall) {
    Canvas c(10, 10);
    HGDIOBJ old = SelectObject(c.dc, GetStockObject(WHITE_PEN));
    POINT previous = {-1, -1};
    MoveToEx(c.dc, 1, 1, &previous);
    // A new DC starts at (0, 0), and MoveToEx hands back the position it replaces.
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    LineTo(c.dc, 4, 1);
    LineTo(c.dc, 4, 5); // continues from (4, 1), which the first line left out
    MoveToEx(c.dc, 0, 0, &previous);
    // The position is the end given to LineTo, even though that pixel itself is not drawn.
    EXPECT_EQ(previous.x, 4);
    EXPECT_EQ(previous.y, 5);
    EXPECT_EQ(c.at(4, 1), kWhite);
    EXPECT_EQ(c.at(4, 4), kWhite);
    EXPECT_EQ(c.at(4, 5), kBlack);
    SelectObject(c.dc, old);
}

TEST(GdiLines, WidePensCoverTheirWidthAndTheNullPenDrawsNothing) {
    Canvas c(12, 12);
    HPEN wide = CreatePen(PS_SOLID, 3, kWhite);
    HGDIOBJ old = SelectObject(c.dc, wide);
    MoveToEx(c.dc, 2, 5, nullptr);
    LineTo(c.dc, 9, 5);
    RECT ink = c.ink(kBlack);
    EXPECT_EQ(ink.left, 2);
    EXPECT_EQ(ink.right, 9);
    // Three rows centred on y = 5 are rows 4 to 6, and the box's bottom is one past them. The
    // columns stay 2 to 8, so the width adds nothing at the ends.
    EXPECT_EQ(ink.top, 4);
    EXPECT_EQ(ink.bottom, 7);
    c.fill(kBlack);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    MoveToEx(c.dc, 0, 0, nullptr);
    EXPECT_TRUE(LineTo(c.dc, 10, 10));
    EXPECT_EQ(c.ink(kBlack).right, 0);
    SelectObject(c.dc, old);
    DeleteObject(wide);
}

TEST(GdiLines, LinesReachingFarOffTheCanvasAreCutCheaply) {
    Canvas c(20, 20);
    HGDIOBJ old = SelectObject(c.dc, GetStockObject(WHITE_PEN));
    MoveToEx(c.dc, -2000000000, -1000000000, nullptr);
    // The line spans 4,000,000,000 columns, more than a 32-bit int can hold, so the slope needs
    // wider arithmetic. Walking it pixel by pixel would also take far too long.
    EXPECT_TRUE(LineTo(c.dc, 2000000000, 1000000001));
    MoveToEx(c.dc, 5, -2000000000, nullptr);
    EXPECT_TRUE(LineTo(c.dc, 5, 2000000000));
    // Counts column 5 alone, which the vertical line must fill from top to bottom. The slanted
    // line's other pixels do not matter here.
    EXPECT_EQ(c.count_not(kBlack, {5, 0, 6, 20}), 20);
    SelectObject(c.dc, old);
}

// A bitmap of the given pixels in its own memory DC.
struct Source {
    // Pixels are given row by row and there must be w * h of them. For a 2x2 bitmap the third
    // entry is (0, 1).
    Source(int w, int h, const std::vector<COLORREF> &pixels) : canvas(w, h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(canvas.dc, x, y, pixels[y * w + x]);
    }
    Canvas canvas;
};

TEST(GdiBlit, StretchBltSamplesTheNearestPixel) {
    const COLORREF a = RGB(74, 76, 74), b = RGB(200, 0, 0), d = RGB(0, 0, 200), e = RGB(0, 200, 0);
    {
        SCOPED_TRACE("4x1 thumb to 4x221");
        Source thumb(4, 1, {a, b, d, e});
        Canvas c(6, 230);
        // Only the height is scaled: one source row is repeated over rows 2 to 222, while the four
        // columns stay as they are.
        EXPECT_TRUE(StretchBlt(c.dc, 1, 2, 4, 221, thumb.canvas.dc, 0, 0, 4, 1, SRCCOPY));
        for (int y = 2; y < 223; ++y) {
            ASSERT_EQ(c.at(1, y), a) << y;
            ASSERT_EQ(c.at(2, y), b) << y;
            ASSERT_EQ(c.at(3, y), d) << y;
            ASSERT_EQ(c.at(4, y), e) << y;
        }
        EXPECT_EQ(c.count_not(kBlack, {0, 0, 6, 230}), 4 * 221);
    }
    {
        SCOPED_TRACE("2x2 to 4x4");
        Source square(2, 2, {a, b, d, e});
        Canvas c(4, 4);
        EXPECT_TRUE(StretchBlt(c.dc, 0, 0, 4, 4, square.canvas.dc, 0, 0, 2, 2, SRCCOPY));
        // Each source pixel becomes a 2x2 block with hard edges, so any blending between
        // neighbours would fail.
        const COLORREF want[4][4] = {{a, a, b, b}, {a, a, b, b}, {d, d, e, e}, {d, d, e, e}};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(c.at(x, y), want[y][x]) << x << "," << y;
    }
}

TEST(GdiBlit, ZeroOrNegativeSizesDrawNothing) {
    Source thumb(4, 1, {kWhite, kWhite, kWhite, kWhite});
    Canvas c(8, 8);
    // Each row is destination width and height, then source width and height, with one of the four
    // zero or negative.
    const int sizes[][4] = {{4, 0, 4, 1},  {4, -3, 4, 1}, {0, 5, 4, 1},
                            {-4, 5, 4, 1}, {4, 5, 0, 1},  {4, 5, 4, -1}};
    for (const auto &s : sizes)
        StretchBlt(c.dc, 1, 1, s[0], s[1], thumb.canvas.dc, 0, 0, s[2], s[3], SRCCOPY);
    EXPECT_TRUE(BitBlt(c.dc, 0, 0, 0, 4, thumb.canvas.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(c.dc, 0, 0, 4, -1, thumb.canvas.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(c.ink(kBlack).right, 0);
}

TEST(GdiBlit, BitBltCopiesOnlyWhatLiesOnBothBitmaps) {
    Canvas src(4, 4, kWhite);
    Canvas c(10, 10);
    // Half of the source rectangle lies left of and above the source bitmap.
    EXPECT_TRUE(BitBlt(c.dc, 3, 3, 4, 4, src.dc, -2, -2, SRCCOPY));
    RECT ink = c.ink(kBlack);
    // The source starts at -2, so only its pixels 0 and 1 exist in each direction. They keep their
    // offset within the rectangle and land at 3 + 2 = 5 and 6.
    EXPECT_EQ(ink.left, 5);
    EXPECT_EQ(ink.top, 5);
    EXPECT_EQ(ink.right, 7);
    EXPECT_EQ(ink.bottom, 7);
    // Hanging over the destination's edges.
    c.fill(kBlack);
    EXPECT_TRUE(BitBlt(c.dc, 8, -2, 4, 4, src.dc, 0, 0, SRCCOPY));
    // Columns 8 and 9 and rows 0 and 1 are all that remains of the 4x4 square.
    EXPECT_EQ(c.count_not(kBlack, {0, 0, 10, 10}), 2 * 2);
    EXPECT_EQ(c.at(9, 1), kWhite);
    EXPECT_FALSE(BitBlt(c.dc, 0, 0, 4, 4, src.dc, 0, 0, 0x00EE0086)); // not SRCCOPY
}

TEST(GdiBlit, ABlitWithinOneDcReadsTheOriginalPixels) {
    Canvas c(6, 1);
    const COLORREF row[] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0),
                            RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0)};
    for (int x = 0; x < 6; ++x)
        SetPixel(c.dc, x, 0, row[x]);
    // Source and destination overlap by four pixels. Copying left to right in place would spread
    // the first pixel over the whole row.
    EXPECT_TRUE(BitBlt(c.dc, 1, 0, 5, 1, c.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(c.at(0, 0), row[0]);
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(c.at(x, 0), row[x - 1]) << x;
    EXPECT_TRUE(StretchBlt(c.dc, 0, 0, 6, 1, c.dc, 0, 0, 3, 1, SRCCOPY));
    // After the shift the reds are 1, 1, 2, 3, 4, 5. Stretching the first three over six pixels
    // gives 1, 1, 1, 1, 2, 2.
    EXPECT_EQ(c.at(5, 0), row[1]); // the shifted row's third pixel, doubled
}

TEST(GdiPixels, GetPixelAndSetPixelStayInsideTheBitmap) {
    Canvas c(3, 3);
    EXPECT_EQ(SetPixel(c.dc, 1, 2, RGB(100, 200, 200)), RGB(100, 200, 200));
    EXPECT_EQ(GetPixel(c.dc, 1, 2), RGB(100, 200, 200));
    // Column 3 is the first one outside a 3x3 bitmap.
    EXPECT_EQ(SetPixel(c.dc, 3, 0, kWhite), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc, -1, 0, kWhite), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc, 0, 3), CLR_INVALID);
    // Only the one valid write shows, so the refused ones did not wrap round into another row.
    EXPECT_EQ(c.count_not(kBlack, {0, 0, 3, 3}), 1);
}

// A window DC as the window manager makes it: an origin on the screen and a clip.
struct Surface {
    Surface() {
        image = pixman_image_create_bits(PIXMAN_x8r8g8b8, 20, 20, nullptr, 0);
        pixman_region32_t clip;
        // The clip is in image coordinates, not in the DC's own: it covers 5 to 14 both ways,
        // whatever the origin is.
        pixman_region32_init_rect(&clip, 5, 5, 10, 10);
        dc = plat::create_surface_dc(image, 5, 3, &clip);
        // The local region is released straight away, and the tests still see the clip through the
        // DC.
        pixman_region32_fini(&clip);
    }
    ~Surface() {
        plat::destroy_surface_dc(dc);
        pixman_image_unref(image);
    }
    uint32_t pixel(int x, int y) const {
        return pixman_image_get_data(image)[y * 20 + x] & 0xffffff;
    }
    // Reads the image itself rather than the DC, so pixels written outside the clip are counted
    // too.
    int lit() const {
        int n = 0;
        for (int i = 0; i < 400; ++i)
            n += (pixman_image_get_data(image)[i] & 0xffffff) != 0;
        return n;
    }
    pixman_image_t *image;
    HDC dc;
};

TEST(GdiSurface, DrawingOnAWindowDcIsOffsetAndClipped) {
    Surface s;
    ASSERT_NE(s.dc, nullptr);
    // A surface DC reports itself as an ordinary DC, not as a memory DC.
    EXPECT_EQ(GetObjectType(s.dc), (DWORD)OBJ_DC);
    HBRUSH brush = CreateSolidBrush(RGB(0x11, 0x22, 0x33));
    RECT all = {-50, -50, 50, 50};
    FillRect(s.dc, &all, brush);
    EXPECT_EQ(s.lit(), 100); // exactly the 10 x 10 clip
    // The image stores red in the high byte, so RGB(0x11, 0x22, 0x33) reads as 0x112233.
    EXPECT_EQ(s.pixel(5, 5), 0x112233u);
    EXPECT_EQ(s.pixel(14, 14), 0x112233u);
    EXPECT_EQ(s.pixel(15, 14), 0u);
    // DC (0, 2) is screen (5, 5); DC (0, 0) is screen (5, 3), outside the clip.
    EXPECT_EQ(GetPixel(s.dc, 0, 2), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(GetPixel(s.dc, 0, 0), CLR_INVALID);
    DeleteObject(brush);
}

TEST(GdiSurface, BlitsToAWindowDcRespectTheClip) {
    Surface s;
    Canvas src(20, 20, kWhite);
    // With the origin at (5, 3) this places the source at the image's top left corner and covers
    // all of it, so the clip alone limits the result to 100 pixels.
    EXPECT_TRUE(BitBlt(s.dc, -5, -3, 20, 20, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(s.lit(), 100);
    Canvas back(20, 20);
    // And from the window DC back into a bitmap: the DC's origin applies to the source.
    EXPECT_TRUE(BitBlt(back.dc, 0, 0, 3, 3, s.dc, 0, 2, SRCCOPY));
    EXPECT_EQ(back.count_not(kBlack, {0, 0, 20, 20}), 9);
}

TEST(GdiSurface, TheSurfaceOfADcIsWhatItDrawsOn) {
    Surface s;
    plat::dc_surface info;
    ASSERT_TRUE(plat::get_dc_surface(s.dc, &info));
    EXPECT_EQ(info.image, s.image);
    EXPECT_EQ(info.origin_x, 5);
    EXPECT_EQ(info.origin_y, 3);
    EXPECT_EQ(pixman_region32_n_rects(&info.clip), 1);
    // The clip's right edge is 5 + 10 = 15, so it is reported in image coordinates too.
    EXPECT_EQ(pixman_region32_extents(&info.clip)->x2, 15);
    // A successful call leaves the caller with a clip region to release, and it must go before the
    // same structure is filled again.
    pixman_region32_fini(&info.clip);

    Canvas c(7, 5);
    ASSERT_TRUE(plat::get_dc_surface(c.dc, &info));
    EXPECT_EQ(pixman_image_get_width(info.image), 7);
    EXPECT_EQ(info.origin_x, 0);
    // For a memory DC the clip is simply the whole 7x5 bitmap.
    EXPECT_EQ(pixman_region32_extents(&info.clip)->y2, 5);
    pixman_region32_fini(&info.clip);

    EXPECT_FALSE(plat::get_dc_surface((HDC)0x1234, &info));
}

TEST(GdiSurface, AWindowDcIsEndedByTheWindowManagerNotByDeleteDC) {
    int start = plat::live_gdi_objects();
    pixman_image_t *img = pixman_image_create_bits(PIXMAN_x8r8g8b8, 4, 4, nullptr, 0);
    HDC dc = plat::create_surface_dc(img, 0, 0, nullptr);
    EXPECT_EQ(plat::live_gdi_objects(), start + 1);
    // The refusal must leave the DC working, since it is drawn on below.
    EXPECT_FALSE(DeleteDC(dc));
    // The DC keeps its own reference: the image may go first.
    pixman_image_unref(img);
    RECT rc = {0, 0, 4, 4};
    EXPECT_TRUE(FillRect(dc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH)));
    plat::destroy_surface_dc(dc);
    plat::destroy_surface_dc(dc); // twice: the second is refused quietly
    // Back to the starting count, so the second call did not count the DC off twice.
    EXPECT_EQ(plat::live_gdi_objects(), start);
    EXPECT_EQ(plat::create_surface_dc(nullptr, 0, 0, nullptr), nullptr);
}

} // namespace
