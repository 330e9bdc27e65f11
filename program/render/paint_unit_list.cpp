// The unit dropdown: top line, row backgrounds, shadow, names, the pressed row and the
// scroll bar. The backgrounds stay put; the names move by whole rows with the offset.
#include "core/catalogue.h"
#include "render/bitmaps.h"
#include "render/images.h"
#include "render/paint.h"
#include "state/state.h"

// Draws the open unit dropdown from the scroll offset, orientation and pressed row in g_state, the
// metrics in g_layout and the unit table. PaintUnitList goes from back to front: line,
// backgrounds, shadow, names, and last the pressed row, which PaintPressedUnit draws over the
// normal one using the font, text colour and background mode already set on the DC.
// PaintUnitListScrollBar stands apart and reads the same offset in pixels, not whole rows.
#define LIST_LINE_COLOR RGB(107, 105, 107)
#define UNIT_TEXT_COLOR RGB(0, 0, 0)
#define PRESSED_TEXT_COLOR RGB(255, 255, 255)
#define LIST_FONT_HEIGHT 25

static int FirstUnitRow()
{
    // Integer division drops a partly scrolled row: offset 50 with 42-pixel rows gives 1. The
    // layout is all zero until ApplyLayoutMetrics has run, so that must come first or this divides
    // by zero.
    return g_state.nUnitScroll / g_layout.nListRowHeight;
}

// The background of visible row b is its hit rectangle, kept in the row table.
static RECT UnitRowRect(int b)
{
    return g_arcUnitRow[b][g_state.nOrient];
}

// Computed rather than read from the five-row table, because the name loop passes indices up to
// the unit count less one.
static RECT UnitTextRect(int b)
{
    RECT rc;
    if (g_state.nRotation == 0)
    {
        SetRect(&rc, 100, 94 + 42 * b, 220, 136 + 42 * b);
    }
    else
    {
        SetRect(&rc, 225, 40 + 35 * b, 380, 75 + 35 * b);
    }
    return rc;
}

// Names are written only inside this window of the screen.
static BOOL InTextWindow(const RECT *prc)
{
    if (g_state.nRotation == 0)
    {
        return prc->top >= 73 && prc->bottom <= 311;
    }
    return prc->top >= 25 && prc->bottom <= 300;
}

void PaintUnitList(HDC hdc)
{
    int nCategory = g_state.nCategory;
    int n = CountUnits(nCategory);
    int f = FirstUnitRow();

    HPEN hpen = CreatePen(PS_SOLID, 1, LIST_LINE_COLOR);
    HGDIOBJ hOldPen = SelectObject(hdc, hpen);
    MoveToEx(hdc, g_layout.nUnitLineLeft, g_layout.nUnitLineY, NULL);
    LineTo(hdc, g_layout.nUnitLineRight, g_layout.nUnitLineY);

    int nBackground = (g_state.nRotation == 0) ? IMG_LIST2 : IMG_LIST_HOR;
    int m = 0;
    for (int b = 0; b < g_layout.nListRows; b++)
    {
        // A zero factor marks the end of a category shorter than the visible rows; m then counts
        // the backgrounds drawn, so the shadow lands right under the last one. Three rows in
        // portrait put it at y 220.
        if (g_aUnit[nCategory][b].dFactor == 0.0)
        {
            break;
        }
        RECT rc = UnitRowRect(b);
        g_aImage[nBackground].Draw(hdc, &rc, NULL);
        m = m + 1;
    }

    RECT rcShadow;
    if (g_state.nRotation == 0)
    {
        SetRect(&rcShadow, 84, 94 + 42 * m, 239, 102 + 42 * m);
        g_aImage[IMG_SHADOW2].Draw(hdc, &rcShadow, NULL);
    }
    else
    {
        SetRect(&rcShadow, 212, 40 + 35 * m, 390, 48 + 35 * m);
        g_aImage[IMG_SHADOW_HOR].Draw(hdc, &rcShadow, NULL);
    }

    SetBkMode(hdc, TRANSPARENT);
    HFONT hfont = CreatePaintFont(LIST_FONT_HEIGHT);
    HGDIOBJ hOldFont = SelectObject(hdc, hfont);
    SetTextColor(hdc, UNIT_TEXT_COLOR);

    for (int b = 0; b < n; b++)
    {
        RECT rc = UnitTextRect(b);
        // The second test stops the scrolled index from running past the category's last unit.
        if (InTextWindow(&rc) && f + b < n)
        {
            DrawTextW(hdc, g_aUnit[nCategory][f + b].szName, -1, &rc, DT_SINGLELINE | DT_VCENTER);
        }
    }

    SetTextColor(hdc, PRESSED_TEXT_COLOR);
    if (g_state.nPressedRow != NO_ROW)
    {
        PaintPressedUnit(hdc);
    }

    // The old objects go back in first, since a font or pen must not be deleted while selected
    // into a DC.
    SelectObject(hdc, hOldFont);
    DeleteObject(hfont);
    SelectObject(hdc, hOldPen);
    DeleteObject(hpen);
}

void PaintPressedUnit(HDC hdc)
{
    int p = g_state.nPressedRow;
    // TrackPressedRow can mark rows below the three temperature units; those get no highlight,
    // just as SelectSourceUnitAt ignores taps there.
    if (g_state.nCategory == CAT_TEMPERATURE && p >= 3)
    {
        return;
    }
    int f = FirstUnitRow();
    int nPitch = g_layout.nRowPitch;
    RECT rcRow;
    RECT rcText;
    if (g_state.nRotation == 0)
    {
        SetRect(&rcRow, 84, 94 + nPitch * p, 239, 136 + nPitch * p);
        SetRect(&rcText, 100, 94 + nPitch * p, 220, 136 + nPitch * p);
        g_aImage[IMG_LIST2_PRESS].Draw(hdc, &rcRow, NULL);
    }
    else
    {
        SetRect(&rcRow, 212, 40 + nPitch * p, 396, 75 + nPitch * p);
        SetRect(&rcText, 225, 40 + nPitch * p, 380, 75 + nPitch * p);
        g_aImage[IMG_LIST_HOR_PRESS].Draw(hdc, &rcRow, NULL);
    }
    DrawTextW(hdc, g_aUnit[g_state.nCategory][f + p].szName, -1, &rcText,
              DT_SINGLELINE | DT_VCENTER);
}

void PaintUnitListScrollBar(HDC hdc)
{
    int n = CountUnits(g_state.nCategory);
    // This also keeps a count of zero away from the divisions below.
    if (n < g_layout.nListRows)
    {
        return;
    }
    HBITMAP hbmTrack =
        LoadProgramBitmap(g_state.nRotation == 0 ? IDB_LIST_TRACK : IDB_LIST_TRACK_HOR);
    HBITMAP hbmThumb = LoadProgramBitmap(IDB_LIST_THUMB);
    BlitBitmap(hdc, g_layout.nUnitBarX, g_layout.nUnitBarTop, hbmTrack);

    // The thumb is the visible fraction of the list, less a pixel, and moves by the same
    // fraction of the offset; single precision, left to right.
    float fRows = (float)g_layout.nListRows;
    // Ten units in portrait give 42 * 5 * 5 / 10 - 1 = 104 pixels; at the full offset of 210 the
    // thumb starts at 105 + 94 = 199.
    float fHeight = (float)g_layout.nListRowHeight * fRows * fRows / (float)n - 1.0f;
    float fY = (float)g_state.nUnitScroll * fRows / (float)n + (float)g_layout.nUnitBarTop;
    StretchBitmap(hdc, g_layout.nUnitBarX + 2, (int)fY, 4, (int)fHeight, hbmThumb);

    DeleteObject(hbmTrack);
    DeleteObject(hbmThumb);
}
