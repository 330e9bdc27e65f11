// Solid fills into bitmaps may be written late (a repaint's black clear is mostly covered by
// what follows), so every drawing call must leave exactly the pixels an immediate fill would
// have. Each case draws the same steps on a memory DC and on a surface DC (which writes every
// fill at once) and compares the two, reading the bitmap both through a blit and pixel by pixel.
#include "canvas.h"
#include "gdi/surface.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

constexpr int kW = 40, kH = 30;

// A surface DC over an image of its own: its fills are always written at once.
struct Surface {
    Surface() {
        image = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, nullptr, 0);
        dc = plat::create_surface_dc(image, 0, 0, nullptr);
    }
    ~Surface() {
        plat::destroy_surface_dc(dc);
        pixman_image_unref(image);
    }
    uint32_t pixel(int x, int y) const {
        return pixman_image_get_data(image)[y * kW + x] & 0xffffff;
    }
    pixman_image_t *image;
    HDC dc;
};

void Fill(HDC dc, RECT rc, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

// Where the two drawings differ inside rc, as "x,y" for the first few pixels; empty when
// they agree. The bitmap is read by blitting rc of it onto a clean surface.
std::string Differences(const Canvas &canvas, const Surface &reference, RECT rc) {
    Surface copy;
    BitBlt(copy.dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, canvas.dc, rc.left,
           rc.top, SRCCOPY);
    std::ostringstream out;
    int shown = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (copy.pixel(x, y) != reference.pixel(x, y) && shown++ < 5)
                out << x << "," << y << " ";
    return out.str();
}

std::string DifferencesByPixel(const Canvas &canvas, const Surface &reference) {
    std::ostringstream out;
    int shown = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            COLORREF c = canvas.at(x, y);
            uint32_t p = reference.pixel(x, y);
            if (c != RGB(p >> 16, (p >> 8) & 0xff, p & 0xff) && shown++ < 5)
                out << x << "," << y << " ";
        }
    return out.str();
}

// A picture to copy from: bands of colour with a few single pixels.
struct Source {
    Source() : canvas(12, 10, RGB(10, 200, 30)) {
        Fill(canvas.dc, {0, 0, 12, 4}, RGB(250, 20, 90));
        SetPixel(canvas.dc, 3, 6, RGB(1, 2, 3));
        SetPixel(canvas.dc, 11, 9, RGB(200, 100, 50));
    }
    Canvas canvas;
};

using Step = std::function<void(HDC dc, HDC source)>;

struct DeferredCase {
    const char *what;
    std::vector<Step> steps;
};

Step FillStep(RECT rc, COLORREF color) {
    return [=](HDC dc, HDC) { Fill(dc, rc, color); };
}

Step TextStep(int x, int y, const char16_t *text, int bk_mode) {
    return [=](HDC dc, HDC) {
        HFONT font = MakeFont(14);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, bk_mode);
        SetBkColor(dc, RGB(0, 0, 200));
        SetTextColor(dc, RGB(255, 255, 0));
        RECT rc = {x, y, kW, kH};
        DrawTextW(dc, text, -1, &rc, DT_SINGLELINE | DT_NOCLIP);
        SelectObject(dc, old);
        DeleteObject(font);
    };
}

Step LineStep(POINT from, POINT to, int width) {
    return [=](HDC dc, HDC) {
        HPEN pen = CreatePen(PS_SOLID, width, RGB(90, 90, 250));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
        SelectObject(dc, old);
        DeleteObject(pen);
    };
}

Step BlitStep(int x, int y, int sx, int sy, int w, int h) {
    return [=](HDC dc, HDC source) { BitBlt(dc, x, y, w, h, source, sx, sy, SRCCOPY); };
}

Step SelfBlitStep(int x, int y, int sx, int sy, int w, int h) {
    return [=](HDC dc, HDC) { BitBlt(dc, x, y, w, h, dc, sx, sy, SRCCOPY); };
}

Step StretchStep(int x, int y, int w, int h) {
    return [=](HDC dc, HDC source) { StretchBlt(dc, x, y, w, h, source, 0, 0, 12, 10, SRCCOPY); };
}

Step PixelStep(int x, int y) {
    return [=](HDC dc, HDC) { SetPixel(dc, x, y, RGB(7, 8, 9)); };
}

const RECT kAll = {0, 0, kW, kH};
const COLORREF kRed = RGB(200, 0, 0), kGrey = RGB(30, 30, 30), kDark = RGB(4, 0, 0);

TEST(GdiDeferredFill, EveryCallSeesTheFillsMadeBeforeIt) {
    const DeferredCase cases[] = {
        {"a fill over all of an earlier one",
         {FillStep(kAll, kGrey), FillStep({-5, -5, 50, 50}, kRed)}},
        {"a band across the top", {FillStep(kAll, kGrey), FillStep({0, 0, kW, 9}, kRed)}},
        {"a band across the bottom", {FillStep(kAll, kGrey), FillStep({0, 12, kW, kH}, kDark)}},
        {"a band down the left", {FillStep(kAll, kGrey), FillStep({0, 0, 7, kH}, kRed)}},
        {"a band down the right", {FillStep(kAll, kGrey), FillStep({33, 0, kW, kH}, kRed)}},
        {"a fill in the middle", {FillStep(kAll, kGrey), FillStep({5, 5, 20, 20}, kRed)}},
        {"fills overlapping each other",
         {FillStep({0, 0, 25, 20}, kGrey), FillStep({10, 5, 40, 30}, kRed),
          FillStep({0, 15, 40, 22}, kDark)}},
        {"lines across a backdrop",
         {FillStep(kAll, kGrey), FillStep({0, 8, kW, kH}, kDark), LineStep({0, 8}, {kW, 8}, 1),
          LineStep({0, 19}, {kW, 19}, 1), LineStep({3, 0}, {3, kH}, 2)}},
        {"a slanted line",
         {FillStep(kAll, kGrey), LineStep({2, 3}, {37, 26}, 1), LineStep({30, 2}, {5, 20}, 3)}},
        {"blended text",
         {FillStep(kAll, kGrey), FillStep({0, 10, kW, kH}, kDark),
          TextStep(2, 12, u"Ag%", TRANSPARENT)}},
        {"text on its own background",
         {FillStep(kAll, kGrey), TextStep(4, 2, u"mm", OPAQUE), TextStep(6, 14, u"x", OPAQUE)}},
        {"a copy over part of a fill",
         {FillStep(kAll, kGrey), BlitStep(5, 5, 0, 0, 12, 10), BlitStep(-3, 25, 2, 2, 10, 10)}},
        {"a copy over a whole band",
         {FillStep(kAll, kGrey), BlitStep(0, 0, 0, 0, 12, 10), BlitStep(12, 0, 0, 0, 12, 10)}},
        {"a copy within the bitmap",
         {FillStep(kAll, kGrey), FillStep({0, 0, 10, 10}, kRed),
          SelfBlitStep(15, 12, 0, 5, 20, 10)}},
        {"a stretched copy",
         {FillStep(kAll, kGrey), StretchStep(3, 2, 30, 5), StretchStep(20, 10, 4, 19)}},
        {"a clear cut by lines, texts and copies in the middle of its rows",
         {FillStep(kAll, kGrey), LineStep({0, 6}, {kW, 6}, 1), TextStep(20, 8, u"8", TRANSPARENT),
          TextStep(4, 9, u"W", TRANSPARENT), BlitStep(30, 10, 0, 0, 3, 12),
          LineStep({0, 22}, {kW, 22}, 1), FillStep({12, 24, 16, 27}, kRed),
          TextStep(10, 14, u"%", TRANSPARENT)}},
        {"single pixels",
         {FillStep(kAll, kGrey), PixelStep(0, 0), PixelStep(39, 29),
          FillStep({0, 0, kW, 1}, kRed)}},
    };
    for (const DeferredCase &c : cases) {
        SCOPED_TRACE(c.what);
        Source source;
        Canvas canvas(kW, kH);
        Surface reference;
        Fill(reference.dc, kAll, RGB(0, 0, 0));
        for (const Step &step : c.steps) {
            step(canvas.dc, source.canvas.dc);
            step(reference.dc, source.canvas.dc);
        }
        // Reading a part first, then the whole, then pixel by pixel.
        EXPECT_EQ(Differences(canvas, reference, {10, 10, 20, 20}), "");
        EXPECT_EQ(Differences(canvas, reference, kAll), "");
        EXPECT_EQ(DifferencesByPixel(canvas, reference), "");
    }
}

TEST(GdiDeferredFill, ALongRandomMixOfCallsMatchesImmediateFills) {
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const COLORREF colours[] = {kRed, kGrey, kDark, RGB(0, 0, 0)};
    Source source;
    Canvas canvas(kW, kH);
    Surface reference;
    Fill(reference.dc, kAll, RGB(0, 0, 0));
    for (int i = 0; i < 600; ++i) {
        Step step;
        int x = pick(-5, kW), y = pick(-5, kH);
        switch (pick(0, 9)) {
        case 0:
            step = FillStep(kAll, colours[pick(0, 3)]);
            break;
        case 1:
        case 2:
            step = FillStep({x, y, x + pick(0, 45), y + pick(0, 35)}, colours[pick(0, 3)]);
            break;
        case 3:
            step =
                LineStep({x, y}, {pick(-5, kW + 5), pick(0, 1) ? y : pick(-5, kH + 5)}, pick(1, 2));
            break;
        case 4:
            step = TextStep(x, y, u"W8", pick(0, 1) ? OPAQUE : TRANSPARENT);
            break;
        case 5:
            step = BlitStep(x, y, pick(0, 6), pick(0, 5), pick(1, 14), pick(1, 12));
            break;
        case 6:
            step = SelfBlitStep(x, y, pick(0, kW), pick(0, kH), pick(1, 20), pick(1, 20));
            break;
        case 7:
            step = StretchStep(x, y, pick(1, 30), pick(1, 20));
            break;
        case 8:
            step = PixelStep(pick(0, kW - 1), pick(0, kH - 1));
            break;
        default: {
            // Read a part now and then, as the final copy of a paint does.
            RECT part = {pick(0, kW - 1), pick(0, kH - 1), 0, 0};
            part.right = pick((int)part.left + 1, kW);
            part.bottom = pick((int)part.top + 1, kH);
            ASSERT_EQ(Differences(canvas, reference, part), "") << "after step " << i;
            continue;
        }
        }
        step(canvas.dc, source.canvas.dc);
        step(reference.dc, source.canvas.dc);
    }
    EXPECT_EQ(Differences(canvas, reference, kAll), "");
    EXPECT_EQ(DifferencesByPixel(canvas, reference), "");
}

} // namespace
