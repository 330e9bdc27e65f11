// A small memory DC with its own bitmap, the stage of most GDI tests, and helpers that
// read what was drawn on it.
#pragma once

#include "windows.h"

#include <string>

struct Canvas {
    Canvas(int width, int height, COLORREF fill = RGB(0, 0, 0));
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    void fill(COLORREF color);
    // The smallest rectangle holding every pixel that differs from the colour; empty
    // (all zero) when none does.
    RECT ink(COLORREF background) const;
    // How many pixels differ from the colour inside the rectangle.
    int count_not(COLORREF background, const RECT &rc) const;
    // The pixels as text, one character per pixel, for comparing two drawings.
    std::string picture() const;

    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

// A font from the paint font template with the given height and face.
HFONT MakeFont(LONG height, const char *face = "Tahoma", LONG weight = FW_NORMAL);
