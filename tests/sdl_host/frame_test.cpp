// The interactive host's pixel work: which scale fits, where a window point lands on the
// device screen, how changed rectangles are gathered and how the screen is enlarged.
#include "frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavorin_sdl {
namespace {

// Checks the arithmetic between the device screen and an enlarged window: choosing a whole scale,
// mapping points back, clipping and gathering changed rectangles, and copying pixels as square
// blocks. Rectangles are gathered in screen pixels, while a copy reports the area it wrote in
// window pixels. The copy tests fill the window with a marker first, so a stray write shows as
// well as a wrong one.
struct ScaleCase {
    const char *what;
    int screen_w, screen_h, avail_w, avail_h, scale;
};

// The smaller of the two whole quotients wins: 1912 / 240 gives 7 but 1040 / 400 gives 2, so the
// scale is 2. It never falls below 1, even for an area of 0 by 0.
TEST(ChooseScale, LargestWholeScaleThatFits) {
    const ScaleCase kCases[] = {
        {"small virtual screen", 240, 400, 800, 600, 1},
        {"full HD, height decides", 240, 400, 1912, 1040, 2},
        {"exactly two screens high", 240, 400, 480, 800, 2},
        {"one pixel short of three", 240, 400, 1000, 1199, 2},
        {"landscape on a wide display", 400, 240, 2552, 1400, 5},
        {"width decides", 240, 400, 700, 4000, 2},
        {"smaller than the screen still shows it", 240, 400, 100, 100, 1},
        {"no usable area", 240, 400, 0, 0, 1},
    };
    for (const ScaleCase &c : kCases)
        EXPECT_EQ(choose_scale(c.screen_w, c.screen_h, c.avail_w, c.avail_h), c.scale) << c.what;
}

// Plain integer division rounds towards zero and would put window point -1 at scale 2 on column 0,
// as if it were inside. Rounding down gives -1, and keeps every screen pixel the same width during
// a drag across the edge.
TEST(WindowToScreen, RoundsTowardsMinusInfinity) {
    const struct {
        int window, scale, screen;
    } kCases[] = {
        {0, 1, 0},   {5, 1, 5},   {-7, 1, -7}, // scale 1 passes points as they are
        {0, 2, 0},   {1, 2, 0},   {2, 2, 1},   // inside the window
        {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2}, // dragged beyond the left or top edge
        {-1, 3, -1}, {-4, 3, -2}, {599, 3, 199},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(window_to_screen(c.window, c.scale), c.screen)
            << c.window << " at scale " << c.scale;
}

// The rectangle spans x from -5 to 15 and y from 390 to 420, which leaves 15 columns and 10 rows.
TEST(Clip, KeepsThePartInside) {
    screen_rect r = clip({-5, 390, 20, 30}, 240, 400);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 390);
    EXPECT_EQ(r.w, 15);
    EXPECT_EQ(r.h, 10);
    // Right and bottom edges are exclusive: column 240 is the first one outside, and a rectangle
    // ending at row 0 covers nothing.
    EXPECT_TRUE(is_empty(clip({240, 0, 10, 10}, 240, 400)));
    EXPECT_TRUE(is_empty(clip({0, -10, 10, 10}, 240, 400)));
}

bool same(const screen_rect &a, const screen_rect &b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(DirtyRegion, DropsRectanglesAlreadyCovered) {
    dirty_region d;
    d.add({0, 0, 100, 100});
    d.add({10, 10, 5, 5}); // inside the first
    d.add({0, 0, 0, 50});  // empty
    std::vector<screen_rect> rects = d.take();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(same(rects[0], {0, 0, 100, 100}));
    // Taking the rectangles also empties the region, so the next round starts afresh.
    EXPECT_TRUE(d.empty());
}

// The reverse order of the test above: the last rectangle covers both earlier ones, which must go
// so that no pixels are copied twice.
TEST(DirtyRegion, ALargerRectangleSwallowsEarlierOnes) {
    dirty_region d;
    d.add({10, 10, 5, 5});
    d.add({200, 300, 5, 5});
    d.add({0, 0, 240, 400});
    std::vector<screen_rect> rects = d.take();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(same(rects[0], {0, 0, 240, 400}));
}

TEST(DirtyRegion, ManyRectanglesBecomeTheirBoundingBox) {
    dirty_region d;
    // One rectangle more than the limit, none touching another, so neither covering nor overlap
    // can bring the number down.
    for (int i = 0; i <= dirty_region::max_rects; ++i)
        d.add({i * 10, i * 5, 3, 3});
    std::vector<screen_rect> rects = d.take();
    ASSERT_EQ(rects.size(), 1u);
    int last = dirty_region::max_rects;
    // The last rectangle starts at (last * 10, last * 5) and is 3 wide and high, which gives the
    // far corner of the box.
    EXPECT_TRUE(same(rects[0], {0, 0, last * 10 + 3, last * 5 + 3}));
}

// A 3 x 2 screen whose pixels are numbered 1..6, and a window buffer filled with a marker.
struct ScaleCopy : ::testing::Test {
    // Differs from all the source pixels, so an unwritten window pixel can be told from a copied
    // one.
    static constexpr uint32_t kUntouched = 0xDEADBEEF;
    std::vector<uint32_t> src{1, 2, 3, 4, 5, 6};
    std::vector<uint32_t> win;
    // The result points into win, so a second call makes an earlier one invalid. The rows have no
    // padding: the stride equals the width.
    pixels32 window(int w, int h) {
        win.assign((size_t)w * h, kUntouched);
        return {win.data(), w, h, w};
    }
    // Reads win itself and takes only the stride from p, so p must come from the latest call of
    // window().
    uint32_t at(const pixels32 &p, int x, int y) const { return win[(size_t)y * p.stride + x]; }
};

// Window pixel (4, 5) at scale 3 lies over screen pixel (1, 1), which is src[1 * 3 + 1] = 5.
TEST_F(ScaleCopy, EveryPixelBecomesASquareBlock) {
    pixels32 dst = window(9, 6);
    screen_rect w = scale_copy(src.data(), 3, 2, 3, {0, 0, 3, 2}, 3, dst);
    EXPECT_TRUE(same(w, {0, 0, 9, 6}));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(at(dst, x, y), src[(y / 3) * 3 + x / 3]) << x << "," << y;
}

// Screen pixel (1, 1) becomes the 2 x 2 block at (2, 2); the rectangle returned is in window
// pixels.
TEST_F(ScaleCopy, WritesOnlyTheChangedRectangle) {
    pixels32 dst = window(6, 4);
    screen_rect w = scale_copy(src.data(), 3, 2, 3, {1, 1, 1, 1}, 2, dst);
    EXPECT_TRUE(same(w, {2, 2, 2, 2}));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
            EXPECT_EQ(at(dst, x, y), inside ? 5u : kUntouched) << x << "," << y;
        }
}

TEST_F(ScaleCopy, StaysInsideBothBuffers) {
    // The rectangle reaches past the screen, and the window is smaller than the screen's
    // enlarged image (a window manager may have shrunk it).
    pixels32 dst = window(5, 3);
    // The rectangle is first cut to the 3 x 2 screen, 6 x 4 when enlarged, then to the 5 x 3
    // window. That splits the last blocks: window pixel (4, 2) is still screen pixel (2, 1),
    // number 6.
    screen_rect w = scale_copy(src.data(), 3, 2, 3, {-4, -4, 100, 100}, 2, dst);
    EXPECT_TRUE(same(w, {0, 0, 5, 3}));
    EXPECT_EQ(at(dst, 4, 2), 6u);
    EXPECT_EQ(at(dst, 0, 0), 1u);
}

TEST_F(ScaleCopy, HonoursTheSourceStride) {
    // A screen 2 pixels wide stored with rows of 3.
    pixels32 dst = window(2, 2);
    // The second row starts at index 3, so 3 is skipped as padding; stepping by the width would
    // give 3 and 4 there.
    scale_copy(src.data(), 2, 2, 3, {0, 0, 2, 2}, 1, dst);
    EXPECT_EQ(win, (std::vector<uint32_t>{1, 2, 4, 5}));
}

TEST_F(ScaleCopy, NothingOutsideTheScreenIsWritten) {
    pixels32 dst = window(6, 4);
    // Column 3 is the first one past the screen, so the result is empty and all 6 * 4 = 24 window
    // pixels keep the marker.
    EXPECT_TRUE(is_empty(scale_copy(src.data(), 3, 2, 3, {3, 0, 4, 4}, 2, dst)));
    EXPECT_EQ(win, std::vector<uint32_t>(24, kUntouched));
}

// Every scale, with rectangles and windows that cut blocks, against the definition: a
// window pixel inside the rectangle written is the screen pixel it lies over, and nothing
// else is touched.
struct EnlargeCase {
    // The rectangle is in screen pixels and the window size in window pixels.
    int scale;
    screen_rect rect;
    int win_w, win_h;
};

// The screen is 7 x 5, so at scale 2 a window of 14 x 10 fits exactly and one of 13 x 9 cuts the
// last column and row of blocks in half. Every rectangle here lies within the screen; the expected
// area below depends on that.
const EnlargeCase kEnlargeCases[] = {
    {1, {0, 0, 7, 5}, 7, 5},   {2, {0, 0, 7, 5}, 14, 10}, {3, {1, 1, 5, 3}, 21, 15},
    {4, {2, 0, 5, 5}, 28, 20}, {5, {0, 2, 7, 3}, 35, 25}, {2, {0, 0, 7, 5}, 13, 9},
    {3, {3, 1, 4, 4}, 20, 14}, {4, {0, 0, 7, 5}, 27, 18}, {16, {6, 4, 1, 1}, 112, 80},
    {2, {1, 0, 6, 5}, 14, 9},  {2, {0, 1, 7, 4}, 14, 10}, {2, {0, 0, 5, 5}, 14, 10},
};

TEST(ScaleCopyAtEveryScale, MatchesNearestNeighbour) {
    // Rows are stored 9 apart but only 7 wide. Each stored pixel, padding included, gets a value
    // of its own, so a read from the wrong row or from the padding is noticed.
    constexpr int sw = 7, sh = 5, stride = 9;
    std::vector<uint32_t> screen((size_t)stride * sh);
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = 0x100000u + (uint32_t)i;
    for (const EnlargeCase &c : kEnlargeCases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " window " + std::to_string(c.win_w) +
                     "x" + std::to_string(c.win_h));
        const uint32_t untouched = 0xDEADBEEF;
        std::vector<uint32_t> win((size_t)c.win_w * c.win_h, untouched);
        pixels32 dst{win.data(), c.win_w, c.win_h, c.win_w};
        screen_rect w = scale_copy(screen.data(), sw, sh, stride, c.rect, c.scale, dst);
        // Enlarging first and clipping to the window is enough, as no rectangle reaches past the
        // screen. Scale 3 with {1, 1, 5, 3} gives {3, 3, 15, 9}.
        screen_rect want =
            clip({c.rect.x * c.scale, c.rect.y * c.scale, c.rect.w * c.scale, c.rect.h * c.scale},
                 c.win_w, c.win_h);
        EXPECT_TRUE(same(w, want));
        for (int y = 0; y < c.win_h; ++y)
            for (int x = 0; x < c.win_w; ++x) {
                bool inside =
                    x >= want.x && x < want.x + want.w && y >= want.y && y < want.y + want.h;
                // In that case window pixel (17, 11) lies over screen pixel (5, 3), stored at 3 *
                // 9 + 5 = 32.
                uint32_t expect =
                    inside ? screen[(size_t)(y / c.scale) * stride + x / c.scale] : untouched;
                // Ends the test at the first wrong pixel, since one slip could otherwise report
                // thousands.
                ASSERT_EQ(win[(size_t)y * c.win_w + x], expect) << x << "," << y;
            }
    }
}

} // namespace
} // namespace tavorin_sdl
