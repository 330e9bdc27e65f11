// Draws a bitmap resource at its natural size or stretched, through a memory device
// context that lives only for the copy.
#include "render/bitmaps.h"
#include "state/handles.h"

HBITMAP LoadProgramBitmap(int nId)
{
    return LoadBitmapW(g_hInst, MAKEINTRESOURCEW(nId));
}

void BlitBitmap(HDC hdc, int x, int y, HBITMAP hbm)
{
    HDC hdcMem = CreateCompatibleDC(hdc);
    HGDIOBJ hOld = SelectObject(hdcMem, hbm);
    BITMAP bm = {};
    GetObjectW(hbm, sizeof(bm), &bm);
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, hdcMem, 0, 0, SRCCOPY);
    SelectObject(hdcMem, hOld);
    DeleteDC(hdcMem);
}

void StretchBitmap(HDC hdc, int x, int y, int nWidth, int nHeight, HBITMAP hbm)
{
    HDC hdcMem = CreateCompatibleDC(hdc);
    HGDIOBJ hOld = SelectObject(hdcMem, hbm);
    BITMAP bm = {};
    GetObjectW(hbm, sizeof(bm), &bm);
    StretchBlt(hdc, x, y, nWidth, nHeight, hdcMem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    SelectObject(hdcMem, hOld);
    DeleteDC(hdcMem);
}
