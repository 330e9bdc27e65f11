// The 400 x 400 back buffer, one square for both orientations, and the paint cycle.
#include "render/images.h"
#include "render/paint.h"
#include "state/handles.h"

HDC g_hdcBack;
HBITMAP g_hbmBack;

// Runs while the main window is being created, before its handle is stored: the device
// context is then that of the display, which the buffer is compatible with either way.
void CreateBackBuffer()
{
    HDC hdc = GetDC(g_hWndMain);
    g_hdcBack = CreateCompatibleDC(hdc);
    g_hbmBack = CreateCompatibleBitmap(hdc, BACK_BUFFER_SIZE, BACK_BUFFER_SIZE);
    SelectObject(g_hdcBack, g_hbmBack);
    ReleaseDC(g_hWndMain, hdc);
    LoadAllImages();
}

// Recomposes the screen from black and copies only the invalid rectangle. Only that
// rectangle is cleared first: nothing else of the back buffer is ever copied, so what is
// left elsewhere from earlier paints does not matter.
void PaintWindow(HDC hdc, PAINTSTRUCT *pps)
{
    const RECT *prc = &pps->rcPaint;
    FillRect(g_hdcBack, prc, (HBRUSH)GetStockObject(BLACK_BRUSH));
    PaintScreen(g_hdcBack);
    BitBlt(hdc, prc->left, prc->top, prc->right - prc->left, prc->bottom - prc->top, g_hdcBack,
           prc->left, prc->top, SRCCOPY);
}
