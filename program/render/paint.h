// The back buffer and the paint cycle: every WM_PAINT recomposes the whole screen into the
// back buffer and copies the invalid rectangle to the window.
#pragma once

#include <windows.h>

#define BACK_BUFFER_SIZE 400

extern HDC g_hdcBack;
extern HBITMAP g_hbmBack;

void CreateBackBuffer();
void PaintWindow(HDC hdc, PAINTSTRUCT *pps);

// Composing the screen, in the order PaintScreen calls the steps.
void PaintScreen(HDC hdc);
void PaintResultList(HDC hdc);
void PaintResultBackdrop(HDC hdc);
void PaintResultScrollBar(HDC hdc);
void PaintBackground(HDC hdc);
void PaintCategoryButton(HDC hdc);
void PaintUnitButton(HDC hdc);
void PaintCategoryTitle(HDC hdc);
void PaintUnitTitle(HDC hdc);

// The two dropdowns.
void PaintCategoryList(HDC hdc);
void PaintCategoryIcons(HDC hdc);
void PaintCategoryNames(HDC hdc);
void PaintPressedCategory(HDC hdc);
void PaintCategoryListScrollBar(HDC hdc);
void PaintUnitList(HDC hdc);
void PaintPressedUnit(HDC hdc);
void PaintUnitListScrollBar(HDC hdc);

// Fonts of the paint steps: all made from one template, only the height differs.
HFONT CreatePaintFont(int nHeight);
// Creates a font of the given height, selects it in place of hfontCurrent and deletes that
// one; returns the new font.
HFONT ReplacePaintFont(HDC hdc, HFONT hfontCurrent, int nHeight);
// Shrinks the selected font one height step at a time until the text is narrower than
// nWidth, never below height 1; returns the font then selected.
HFONT ShrinkTextToFit(HDC hdc, HFONT hfontCurrent, int nHeight, const WCHAR *pszText, int nWidth);
