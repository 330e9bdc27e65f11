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

// Recomposes the whole screen from black, then copies only the invalid rectangle to the
// window: nothing of an earlier paint survives in the back buffer.
void PaintWindow(HDC hdc, PAINTSTRUCT *pps)
{
    const RECT rcBack = {0, 0, BACK_BUFFER_SIZE, BACK_BUFFER_SIZE};
    const RECT *prc = &pps->rcPaint;
    FillRect(g_hdcBack, &rcBack, (HBRUSH)GetStockObject(BLACK_BRUSH));
    PaintScreen(g_hdcBack);
    BitBlt(hdc, prc->left, prc->top, prc->right - prc->left, prc->bottom - prc->top, g_hdcBack,
           prc->left, prc->top, SRCCOPY);
}
