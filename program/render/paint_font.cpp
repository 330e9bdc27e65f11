// The paint font template and the shrinking of a text to fit its column.
#include "render/paint.h"

// The smallest height a text is shrunk to; below it the text is drawn clipped.
#define MIN_FONT_HEIGHT 1

HFONT CreatePaintFont(int nHeight)
{
    LOGFONTW lf = {};
    lf.lfHeight = nHeight;
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = CLEARTYPE_COMPAT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    wcscpy(lf.lfFaceName, TEXT("Tahoma"));
    return CreateFontIndirectW(&lf);
}

HFONT ReplacePaintFont(HDC hdc, HFONT hfontCurrent, int nHeight)
{
    HFONT hfontNew = CreatePaintFont(nHeight);
    SelectObject(hdc, hfontNew);
    DeleteObject(hfontCurrent);
    return hfontNew;
}

// A text exactly as wide as the column keeps its height; once shrinking starts it goes on
// until the text is strictly narrower, or the height has reached 1.
HFONT ShrinkTextToFit(HDC hdc, HFONT hfontCurrent, int nHeight, const WCHAR *pszText, int nWidth)
{
    int nLength = (int)wcslen(pszText);
    SIZE size = {};
    GetTextExtentExPointW(hdc, pszText, nLength, 0, NULL, NULL, &size);
    if (size.cx > nWidth)
    {
        do
        {
            if (nHeight <= MIN_FONT_HEIGHT)
            {
                break;
            }
            nHeight = nHeight - 1;
            hfontCurrent = ReplacePaintFont(hdc, hfontCurrent, nHeight);
            GetTextExtentExPointW(hdc, pszText, nLength, 0, NULL, NULL, &size);
        } while (size.cx >= nWidth);
    }
    return hfontCurrent;
}
