// StretchBlt of a single source row downwards (the scroll thumbs) is a copy of that row into
// every destination row; these cases pin where the copies land and what stays untouched.
#include "canvas.h"

#include <gtest/gtest.h>

namespace {

struct RowCase {
    const char *what;
    int x, y, w, h; // destination
    int src_y;      // which row of the 3 x 2 source
};

TEST(GdiStretchRow, EachDestinationRowIsTheSourceRow) {
    const COLORREF top[3] = {RGB(10, 20, 30), RGB(200, 0, 0), RGB(0, 0, 200)};
    const COLORREF bottom[3] = {RGB(1, 2, 3), RGB(0, 200, 0), RGB(90, 90, 90)};
    Canvas source(3, 2);
    for (int x = 0; x < 3; ++x) {
        SetPixel(source.dc, x, 0, top[x]);
        SetPixel(source.dc, x, 1, bottom[x]);
    }
    const RowCase cases[] = {
        {"inside the canvas", 2, 3, 3, 12, 0},
        {"the second source row", 1, 1, 3, 5, 1},
        {"hanging off the top left", -1, -4, 3, 9, 0},
        {"hanging off the bottom right", 8, 15, 3, 40, 1},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(10, 20, RGB(50, 50, 50));
        EXPECT_TRUE(
            StretchBlt(canvas.dc, c.x, c.y, c.w, c.h, source.dc, 0, c.src_y, 3, 1, SRCCOPY));
        const COLORREF *row = c.src_y == 0 ? top : bottom;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x) {
                bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                ASSERT_EQ(canvas.at(x, y), inside ? row[x - c.x] : RGB(50, 50, 50))
                    << x << "," << y;
            }
    }
}

} // namespace
