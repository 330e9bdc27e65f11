// Copies into the device screen: a blit writes only the pixels that differ, so after it the
// screen holds the source wherever the blit reached, and the damage presented to the host
// holds every pixel that changed (a host that copies only the presented rectangles shows
// the screen as it is). Changes at the ends of rows, inside and across groups of pixels,
// in bands close together and far apart, and in rows of every width up to a screen's.
#include "canvas.h"
#include "device/device.h"
#include "gdi/surface.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct CopyCase {
    const char *what;
    int width, height;                        // of the block copied to the screen's (3, 5)
    std::vector<std::pair<int, int>> changed; // block pixels that differ from the screen
};

const CopyCase kCases[] = {
    {"nothing differs", 40, 20, {}},
    {"the first pixel", 40, 20, {{0, 0}}},
    {"the last pixel", 40, 20, {{39, 19}}},
    {"both ends of one row", 40, 20, {{0, 7}, {39, 7}}},
    {"inside one group of four", 40, 20, {{13, 2}}},
    {"either side of a group's edge", 40, 20, {{15, 4}, {16, 4}}},
    {"bands close together", 40, 30, {{5, 1}, {30, 6}}},
    {"bands far apart", 40, 30, {{5, 1}, {30, 25}}},
    {"a narrow block", 3, 9, {{2, 0}, {0, 8}}},
    {"a block of one pixel", 1, 1, {{0, 0}}},
    {"a width between groups", 7, 4, {{6, 1}, {3, 3}}},
    {"a whole row", 21, 3, {{0, 1}, {1, 1}, {2, 1}, {10, 1}, {19, 1}, {20, 1}}},
    {"inside and across groups of sixteen", 57, 6, {{16, 0}, {31, 1}, {32, 1}, {40, 3}, {56, 5}}},
    {"a screen's width, in groups of thirty-two",
     190,
     8,
     {{31, 0}, {32, 0}, {100, 1}, {189, 2}, {64, 3}, {127, 3}, {8, 4}, {181, 4}, {95, 6}, {96, 7}}},
};

TEST(GdiScreenCopy, WritesWhatDiffersAndPresentsEveryChange) {
    test::host host;
    plat::device_init(host, plat::device_options{});
    const COLORREF kBase = RGB(10, 20, 30), kNew = RGB(200, 100, 50);
    for (const CopyCase &c : kCases) {
        SCOPED_TRACE(c.what);
        // The screen shows a patterned background, all of it presented.
        HDC screen = plat::create_surface_dc(plat::screen(), 0, 0, nullptr);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
                SetPixel(screen, x, y, RGB(x, y, 7));
        Canvas block(c.width, c.height);
        BitBlt(block.dc, 0, 0, c.width, c.height, screen, 3, 5, SRCCOPY);
        plat::present_damage();
        ASSERT_EQ(host.unshown_change(), "");
        for (auto [x, y] : c.changed)
            SetPixel(block.dc, x, y, (x + y) % 2 ? kNew : kBase);
        EXPECT_TRUE(BitBlt(screen, 3, 5, c.width, c.height, block.dc, 0, 0, SRCCOPY));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                COLORREF want = GetPixel(block.dc, x, y);
                ASSERT_EQ(GetPixel(screen, 3 + x, 5 + y), want) << "at block " << x << "," << y;
            }
        EXPECT_EQ(plat::has_damage(), !c.changed.empty());
        plat::present_damage();
        EXPECT_EQ(host.unshown_change(), "");
        plat::destroy_surface_dc(screen);
    }
}

} // namespace
