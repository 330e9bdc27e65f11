// Bitmaps from the program's resources: decoded from PNG, shared between handles until one
// of them is drawn into.
#include "canvas.h"
#include "stub_program.h"
#include "device/device.h"
#include "gdi/surface.h"

#include <gtest/gtest.h>

namespace {

// Loads bitmaps from the stub program's resources with LoadBitmapW and checks their size, depth
// and colours, and that no GDI object is left behind. The pixel checks mostly go through Blit,
// which copies a bitmap onto a Canvas where single pixels can be read back. The table below holds
// the expected colours of the 3x2 resource, by row and then column. The leak tests note
// plat::live_gdi_objects() first and expect the same number at the end.
const COLORREF kPixels[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90)}};

// Draws a bitmap at the canvas's origin as the program's BlitBitmap does.
void Blit(Canvas &c, HBITMAP bm) {
    // A bitmap can be a blit source only while selected into a DC, so a memory DC is made for this
    // one copy.
    HDC mem = CreateCompatibleDC(c.dc);
    HGDIOBJ old = SelectObject(mem, bm);
    BITMAP info = {};
    GetObjectW(bm, sizeof info, &info);
    BitBlt(c.dc, 0, 0, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the DC here, because GDI does not delete a bitmap that is still
    // selected and the callers delete theirs after blitting.
    SelectObject(mem, old);
    DeleteDC(mem);
}

TEST(GdiBitmaps, LoadBitmapDecodesTheResourcePng) {
    HBITMAP bm = LoadBitmapW(plat::program_instance(), MAKEINTRESOURCEW(test::stub::kBitmap3x2));
    ASSERT_NE(bm, nullptr);
    BITMAP info = {};
    EXPECT_EQ(GetObjectW(bm, sizeof info, &info), (int)sizeof info);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 24);
    // The backdrop is a colour that the resource does not contain, and the canvas is one column
    // and one row larger than the bitmap.
    Canvas c(4, 3, RGB(1, 1, 1));
    Blit(c, bm);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(c.at(x, y), kPixels[y][x]) << x << "," << y;
    // Column 3 is just past the bitmap's width, so it must still show the backdrop.
    EXPECT_EQ(c.at(3, 0), RGB(1, 1, 1));
    EXPECT_TRUE(DeleteObject(bm));
}

TEST(GdiBitmaps, MissingAndCorruptResourcesGiveNoBitmap) {
    int start = plat::live_gdi_objects();
    // No resource has this id as far as the test expects, so the load gives null.
    EXPECT_EQ(LoadBitmapW(plat::program_instance(), MAKEINTRESOURCEW(299)), nullptr);
    EXPECT_EQ(LoadBitmapW(plat::program_instance(), MAKEINTRESOURCEW(test::stub::kBitmapCorrupt)),
              nullptr);
    EXPECT_EQ(LoadBitmapW(plat::program_instance(), MAKEINTRESOURCEW(test::stub::kBitmapCorrupt)),
              nullptr); // still, and cheaply
    EXPECT_EQ(LoadBitmapW(plat::program_instance(), nullptr), nullptr);
    EXPECT_EQ(LoadBitmapW((HINSTANCE)0x1234, MAKEINTRESOURCEW(test::stub::kBitmap3x2)), nullptr);
    EXPECT_EQ(plat::live_gdi_objects(), start);
}

TEST(GdiBitmaps, DrawingIntoOneHandleLeavesTheOthersAsLoaded) {
    HBITMAP first = LoadBitmapW(plat::program_instance(), MAKEINTRESOURCEW(test::stub::kBitmap3x2));
    HBITMAP second =
        LoadBitmapW(plat::program_instance(), MAKEINTRESOURCEW(test::stub::kBitmap3x2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both come from the same resource, yet each load gives a handle of its own.
    EXPECT_NE(first, second);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, first);
    EXPECT_EQ(GetPixel(mem, 0, 0), kPixels[0][0]);
    SetPixel(mem, 0, 0, RGB(9, 9, 9));
    // Covers columns 1 and 2 of row 1 only, so (1, 0), (2, 0) and (0, 1) keep their loaded colours
    // for the checks at the end.
    RECT rc = {1, 1, 3, 2};
    FillRect(mem, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(9, 9, 9));
    SelectObject(mem, old);
    DeleteDC(mem);

    Canvas c(3, 2);
    // This handle existed before the drawing and the third is loaded after it. Together they show
    // that the write reached neither an open handle nor what later loads start from.
    Blit(c, second);
    EXPECT_EQ(c.at(0, 0), kPixels[0][0]);
    EXPECT_EQ(c.at(1, 1), kPixels[1][1]);
    HBITMAP third = LoadBitmapW(plat::program_instance(), MAKEINTRESOURCEW(test::stub::kBitmap3x2));
    c.fill(0);
    Blit(c, third);
    EXPECT_EQ(c.at(0, 0), kPixels[0][0]);
    // The drawn-into handle kept its own pixels.
    c.fill(0);
    Blit(c, first);
    EXPECT_EQ(c.at(0, 0), RGB(9, 9, 9));
    EXPECT_EQ(c.at(2, 0), kPixels[0][2]);
    EXPECT_EQ(c.at(0, 1), kPixels[1][0]);
    EXPECT_EQ(c.at(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(c.at(2, 1), RGB(255, 255, 255));
    for (HBITMAP h : {first, second, third})
        EXPECT_TRUE(DeleteObject(h));
}

TEST(GdiBitmaps, LoadingAndDeletingAtEveryPaintFreesEverything) {
    Canvas c(3, 2);
    // Counted after the canvas is made, since its own DC and bitmap stay alive through the loop.
    int with_canvas = plat::live_gdi_objects();
    for (int i = 0; i < 100; ++i) {
        HBITMAP bm =
            LoadBitmapW(plat::program_instance(), MAKEINTRESOURCEW(test::stub::kBitmap3x2));
        Blit(c, bm);
        DeleteObject(bm);
    }
    EXPECT_EQ(plat::live_gdi_objects(), with_canvas);
    EXPECT_EQ(c.at(2, 0), kPixels[0][2]);
}

TEST(GdiBitmaps, ACompatibleBitmapIsBlackAnd32BitsEvenFromAMemoryDc) {
    HDC mem = CreateCompatibleDC(nullptr);
    // On Windows a new memory DC holds a monochrome bitmap, and a bitmap compatible with it is
    // monochrome too. Here 32 bits are expected, which Canvas relies on for its colours.
    HBITMAP bm = CreateCompatibleBitmap(mem, 5, 4);
    ASSERT_NE(bm, nullptr);
    BITMAP info = {};
    GetObjectW(bm, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidth, 5);
    HGDIOBJ old = SelectObject(mem, bm);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(GetPixel(mem, x, y), RGB(0, 0, 0));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

} // namespace
