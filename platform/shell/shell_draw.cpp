// Drawing helpers of the shell's windows: gradients, solid and slightly rounded fills and
// labels in the device's sans-serif face. Each call creates and frees its own GDI objects.
#include "shell/shell_internal.h"

#include <algorithm>

namespace plat {

// Right and bottom are exclusive. An empty or inverted rectangle returns before a brush is made,
// so callers may pass one without checking.
void fill_solid(HDC dc, const RECT &rc, COLORREF color) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

void draw_vertical_gradient(HDC dc, const RECT &rc, COLORREF top, COLORREF bottom) {
    int h = rc.bottom - rc.top;
    for (int y = 0; y < h; y++) {
        // t runs from 0 on the first row to 255 on the last, so both end colours are reached
        // exactly: with h = 26, row 5 gives 5 * 255 / 25 = 51, a fifth of the way. A single row
        // takes the top colour, which also avoids dividing by zero.
        int t = h > 1 ? y * 255 / (h - 1) : 0;
        auto mix = [t](int a, int b) { return (BYTE)(a + (b - a) * t / 255); };
        COLORREF c =
            RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                mix(GetBValue(top), GetBValue(bottom)));
        RECT row = {rc.left, rc.top + y, rc.right, rc.top + y + 1};
        fill_solid(dc, row, c);
    }
}

void fill_rounded(HDC dc, const RECT &rc, COLORREF color) {
    if (rc.right - rc.left < 3 || rc.bottom - rc.top < 3) {
        fill_solid(dc, rc, color);
        return;
    }
    HBRUSH brush = CreateSolidBrush(color);
    // The middle block runs the full height; the one-pixel strips on either side start a row lower
    // and end a row higher, which leaves the corners undrawn.
    RECT inner = {rc.left + 1, rc.top, rc.right - 1, rc.bottom};
    FillRect(dc, &inner, brush);
    RECT left = {rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1};
    FillRect(dc, &left, brush);
    RECT right = {rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1};
    FillRect(dc, &right, brush);
    DeleteObject(brush);
}

void draw_label(HDC dc, const std::u16string &text, RECT rc, UINT format, COLORREF color,
                int height, bool bold) {
    if (text.empty()) return;
    LOGFONTW lf = {};
    lf.lfHeight = height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    const char16_t face[] = u"Tahoma";
    // The count includes the terminating zero, so seven units are copied for the six letters.
    std::copy(face, face + sizeof face / sizeof face[0], lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old_font = SelectObject(dc, font);
    int old_mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old_color = SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), (int)text.size(), &rc,
              format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, old_color);
    SetBkMode(dc, old_mode);
    // The font has to leave the DC before it is deleted, because GDI objects must not be deleted
    // while selected.
    SelectObject(dc, old_font);
    DeleteObject(font);
}

} // namespace plat
