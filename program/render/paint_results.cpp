// The result list: a separator line, the unit's name and its value per row, the backdrop
// while a dropdown is open, and the scroll bar.
#include "core/catalogue.h"
#include "render/bitmaps.h"
#include "render/paint.h"
#include "state/handles.h"
#include "state/state.h"

#define LINE_COLOR RGB(30, 30, 30)
#define NAME_COLOR RGB(100, 100, 100)
#define VALUE_COLOR RGB(255, 255, 255)
#define BACKDROP_COLOR RGB(4, 0, 0)
// The backdrop always shows this many lines, whatever the category.
#define BACKDROP_LINES 8
#define RESULT_FONT_HEIGHT 20

// Lines span the whole back buffer in either orientation.
static void DrawSeparator(HDC hdc, int y)
{
    MoveToEx(hdc, 0, y, NULL);
    LineTo(hdc, BACK_BUFFER_SIZE, y);
}

void PaintResultList(HDC hdc)
{
    HPEN hpen = CreatePen(PS_SOLID, 1, LINE_COLOR);
    HGDIOBJ hOldPen = SelectObject(hdc, hpen);
    SetBkMode(hdc, TRANSPARENT);

    HFONT hfont = CreatePaintFont(RESULT_FONT_HEIGHT);
    HGDIOBJ hOldFont = SelectObject(hdc, hfont);
    SetTextColor(hdc, VALUE_COLOR);

    if (g_state.bCategoryListOpen || g_state.bUnitListOpen)
    {
        PaintResultBackdrop(hdc);
    }

    // Every row is drawn wherever it falls; the header and band cover what lies above.
    int n = g_anUnitCount[g_state.nCategory];
    int yTop = g_layout.nResultTop + g_state.nResultScroll;
    for (int i = 0; i < n; i++)
    {
        int y = yTop + i * g_layout.nResultRowHeight;
        int yNext = y + g_layout.nResultRowHeight;
        UnitEntry *pUnit = &g_aUnit[g_state.nCategory][i];

        DrawSeparator(hdc, y);

        SetTextColor(hdc, NAME_COLOR);
        RECT rcName = {g_layout.nResultNameLeft, y, g_layout.nResultNameRight, yNext};
        hfont = ShrinkTextToFit(hdc, hfont, RESULT_FONT_HEIGHT, pUnit->szName,
                                rcName.right - rcName.left);
        DrawTextW(hdc, pUnit->szName, -1, &rcName, DT_SINGLELINE | DT_VCENTER);

        // Values are never shrunk: a long one is clipped at the left of its column.
        hfont = ReplacePaintFont(hdc, hfont, RESULT_FONT_HEIGHT);
        SetTextColor(hdc, VALUE_COLOR);
        RECT rcValue = {0, y, g_layout.nResultNameLeft - 10, yNext};
        DrawTextW(hdc, pUnit->szValue, -1, &rcValue, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    DrawSeparator(hdc, yTop + n * g_layout.nResultRowHeight);

    SelectObject(hdc, hOldFont);
    DeleteObject(hfont);
    SelectObject(hdc, hOldPen);
    DeleteObject(hpen);
}

// Fills the result area and draws the grid of unscrolled lines under the rows.
void PaintResultBackdrop(HDC hdc)
{
    RECT rcArea = {0, g_layout.nResultTop, BACK_BUFFER_SIZE, BACK_BUFFER_SIZE};
    HBRUSH hbr = CreateSolidBrush(BACKDROP_COLOR);
    FillRect(hdc, &rcArea, hbr);

    HPEN hpen = CreatePen(PS_SOLID, 1, LINE_COLOR);
    HGDIOBJ hOldPen = SelectObject(hdc, hpen);
    for (int k = 0; k < BACKDROP_LINES; k++)
    {
        DrawSeparator(hdc, g_layout.nResultTop + k * g_layout.nResultRowHeight);
    }
    SelectObject(hdc, hOldPen);
    DeleteObject(hpen);
    DeleteObject(hbr);
}

void PaintResultScrollBar(HDC hdc)
{
    int n = CountUnits(g_state.nCategory);
    if (n <= g_layout.nResultRows)
    {
        return;
    }
    HBITMAP hbmTrack =
        LoadProgramBitmap(g_state.nRotation == 0 ? IDB_RESULT_TRACK : IDB_RESULT_TRACK_HOR);
    HBITMAP hbmThumb = LoadProgramBitmap(IDB_RESULT_THUMB);

    RECT rcClient = {};
    GetClientRect(g_hWndMain, &rcClient);
    int nBottom = rcClient.bottom;

    BlitBitmap(hdc, g_layout.nResultBarX, g_layout.nResultBarTop, hbmTrack);

    float fPos = (float)g_layout.nResultBarTop -
                 ((float)g_state.nResultScroll * (float)g_layout.nResultRows) / (float)n;
    if (fPos < (float)g_layout.nResultTop && g_state.nRotation == 0)
    {
        // Pulled down past its top: the thumb stays at the top and shrinks with the pull.
        int nHeight = (int)fPos;
        if (nHeight < 0)
        {
            nHeight = 0;
        }
        StretchBitmap(hdc, g_layout.nResultBarX + 2, g_layout.nResultTop + 1, 4, nHeight, hbmThumb);
    }
    else
    {
        int nHeight = ((nBottom - g_layout.nResultTop) * g_layout.nResultRows) / n;
        StretchBitmap(hdc, g_layout.nResultBarX + 2, (int)fPos, 4, nHeight, hbmThumb);
    }

    DeleteObject(hbmTrack);
    DeleteObject(hbmThumb);
}
