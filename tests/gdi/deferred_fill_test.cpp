// Solid fills into bitmaps may be written late (a repaint's black clear is mostly covered by
// what follows), and text over pixels owed one colour is copied from glyphs blended over it
// beforehand, so every drawing call must leave exactly the pixels immediate fills and
// blending would have. Each case draws the same steps on a memory DC and on a surface DC
// (which writes every fill at once and blends every glyph) and compares the two, reading the
// bitmap both through a blit and pixel by pixel.
#include "canvas.h"
#include "gdi/surface.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

// Builds drawing calls as Step functions and runs each one twice, first on a Canvas and then on a
// Surface, with the same source picture. Both targets have the size below and start out black, so
// any difference comes from the steps. Differences and DifferencesByPixel return the places that
// disagree as text, so an empty string means a match and a failure prints coordinates. One test
// runs a list of named cases, the other a long random mix that also reads the canvas along the
// way.
constexpr int kW = 40, kH = 30;

// A surface DC over an image of its own: its fills are always written at once.
struct Surface {
    Surface(int w = kW, int h = kH) : w(w), h(h) {
        image = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, nullptr, 0);
        dc = plat::create_surface_dc(image, 0, 0, nullptr);
    }
    ~Surface() {
        plat::destroy_surface_dc(dc);
        pixman_image_unref(image);
    }
    uint32_t pixel(int x, int y) const {
        return pixman_image_get_data(image)[y * w + x] & 0xffffff;
    }
    int w, h;
    pixman_image_t *image;
    HDC dc;
};

void Fill(HDC dc, RECT rc, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rc, brush);
    // The brush is gone as soon as the call returns, so a fill that is written later cannot depend
    // on the handle.
    DeleteObject(brush);
}

// Where the two drawings differ inside rc, as "x,y" for the first few pixels; empty when
// they agree. The bitmap is read by blitting rc of it onto a clean surface.
std::string Differences(const Canvas &canvas, const Surface &reference, RECT rc) {
    Surface copy(reference.w, reference.h);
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
    for (int y = 0; y < reference.h; ++y)
        for (int x = 0; x < reference.w; ++x) {
            COLORREF c = canvas.at(x, y);
            uint32_t p = reference.pixel(x, y);
            if (c != RGB(p >> 16, (p >> 8) & 0xff, p & 0xff) && shown++ < 5)
                out << x << "," << y << " ";
        }
    return out.str();
}

// A picture to copy from: bands of colour with a few single pixels.
struct Source {
    // The bands and the odd pixels make a copy that is shifted or scaled wrongly show up, which a
    // single flat colour would not.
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
    // Captured by value, since the step runs long after the arguments of this function are gone.
    return [=](HDC dc, HDC) { Fill(dc, rc, color); };
}

Step TextStep(int x, int y, const char16_t *text, int bk_mode) {
    return [=](HDC dc, HDC) {
        HFONT font = MakeFont(14);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, bk_mode);
        SetBkColor(dc, RGB(0, 0, 200));
        SetTextColor(dc, RGB(255, 255, 0));
        RECT rc = {x, y, x + 1000, y + 1000};
        DrawTextW(dc, text, -1, &rc, DT_SINGLELINE | DT_NOCLIP);
        SelectObject(dc, old);
        DeleteObject(font);
    };
}

// Text with advances of its own: tight ones make the glyphs' boxes overlap, which a copy of
// each glyph blended on its own would get wrong.
Step SpacedTextStep(int x, int y, const char16_t *text, int advance, COLORREF color) {
    return [=](HDC dc, HDC) {
        HFONT font = MakeFont(16, "Tahoma", FW_BOLD);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, color);
        int n = (int)std::char_traits<char16_t>::length(text);
        std::vector<INT> dx((size_t)n, advance);
        ExtTextOutW(dc, x, y, 0, nullptr, (LPCWSTR)text, (UINT)n, dx.data());
        SelectObject(dc, old);
        DeleteObject(font);
    };
}

// Text cut by the rectangle it is drawn in.
Step ClippedTextStep(RECT rc, const char16_t *text) {
    return [=](HDC dc, HDC) {
        HFONT font = MakeFont(14);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 0));
        RECT r = rc;
        DrawTextW(dc, text, -1, &r, DT_SINGLELINE);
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
        // The old pen goes back first, because a pen that is still selected must not be deleted.
        SelectObject(dc, old);
        DeleteObject(pen);
    };
}

Step BlitStep(int x, int y, int sx, int sy, int w, int h) {
    return [=](HDC dc, HDC source) { BitBlt(dc, x, y, w, h, source, sx, sy, SRCCOPY); };
}

Step SelfBlitStep(int x, int y, int sx, int sy, int w, int h) {
    // Source and destination are the same DC, so the call both reads and writes a bitmap that may
    // still have a fill waiting. The second argument is ignored.
    return [=](HDC dc, HDC) { BitBlt(dc, x, y, w, h, dc, sx, sy, SRCCOPY); };
}

Step StretchStep(int x, int y, int w, int h) {
    // Takes the whole 12x10 source picture and scales it to w by h.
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
        {"fills of two colours side by side",
         {FillStep(kAll, kGrey), FillStep({0, 5, 20, 25}, kRed), FillStep({20, 0, kW, 15}, kDark),
          TextStep(14, 6, u"8W", TRANSPARENT), BlitStep(10, 20, 0, 0, 12, 10),
          FillStep({5, 10, 35, 12}, kGrey)}},
        {"text over one colour, over two, and over a copy",
         {FillStep(kAll, kDark), TextStep(2, 2, u"42", TRANSPARENT),
          FillStep({0, 15, 18, kH}, kRed), TextStep(8, 14, u"0.5", TRANSPARENT),
          BlitStep(28, 14, 0, 0, 12, 10), TextStep(26, 16, u"m", TRANSPARENT)}},
        {"text twice in the same place",
         {FillStep(kAll, kGrey), TextStep(3, 5, u"88", TRANSPARENT),
          TextStep(3, 5, u"88", TRANSPARENT)}},
        {"glyphs set closer than their width",
         {FillStep(kAll, kDark), SpacedTextStep(1, 3, u"WWM", 6, RGB(250, 250, 250)),
          SpacedTextStep(2, 15, u"m%", 8, RGB(0, 200, 90))}},
        {"text cut by a clip", {FillStep(kAll, kGrey), ClippedTextStep({4, 4, 14, 12}, u"W8")}},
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

// Widths of one word of owed columns, of several, and past the widest that defers fills.
TEST(GdiDeferredFill, ALongRandomMixOfCallsMatchesImmediateFills) {
    const SIZE sizes[] = {{kW, kH}, {200, 24}, {700, 12}};
    for (SIZE size : sizes) {
        const int w = size.cx, h = size.cy;
        SCOPED_TRACE(w);
        std::mt19937 rng(20240611);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const COLORREF colours[] = {kRed, kGrey, kDark, RGB(0, 0, 0)};
        const RECT all = {0, 0, w, h};
        Source source;
        Canvas canvas(w, h);
        Surface reference(w, h);
        Fill(reference.dc, all, RGB(0, 0, 0));
        for (int i = 0; i < 900; ++i) {
            Step step;
            int x = pick(-5, w), y = pick(-5, h);
            switch (pick(0, 10)) {
            case 0:
                step = FillStep(all, colours[pick(0, 3)]);
                break;
            case 1:
            case 2:
                step =
                    FillStep({x, y, x + pick(0, w + 5), y + pick(0, h + 5)}, colours[pick(0, 3)]);
                break;
            case 3:
                step = LineStep({x, y}, {pick(-5, w + 5), pick(0, 1) ? y : pick(-5, h + 5)},
                                pick(1, 2));
                break;
            case 4:
                step = TextStep(x, y, u"W8", pick(0, 1) ? OPAQUE : TRANSPARENT);
                break;
            case 5:
                step = BlitStep(x, y, pick(0, 6), pick(0, 5), pick(1, 14), pick(1, 12));
                break;
            case 6:
                step = SelfBlitStep(x, y, pick(0, w), pick(0, h), pick(1, 90), pick(1, 20));
                break;
            case 7:
                step = StretchStep(x, y, pick(1, 90), pick(1, 20));
                break;
            case 8:
                step = PixelStep(pick(0, w - 1), pick(0, h - 1));
                break;
            case 9:
                step = SpacedTextStep(x, y, u"0.5%", pick(5, 12), colours[pick(0, 3)]);
                break;
            default: {
                // Read a part now and then, as the final copy of a paint does.
                RECT part = {pick(0, w - 1), pick(0, h - 1), 0, 0};
                part.right = pick((int)part.left + 1, w);
                part.bottom = pick((int)part.top + 1, h);
                ASSERT_EQ(Differences(canvas, reference, part), "") << "after step " << i;
                continue;
            }
            }
            step(canvas.dc, source.canvas.dc);
            step(reference.dc, source.canvas.dc);
        }
        EXPECT_EQ(Differences(canvas, reference, all), "");
        EXPECT_EQ(DifferencesByPixel(canvas, reference), "");
    }
}

} // namespace
