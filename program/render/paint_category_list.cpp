// The category dropdown: top line, row backgrounds, icons and names, the pressed row, the
// shadow and, in landscape, the scroll bar.
#include "core/catalogue.h"
#include "render/bitmaps.h"
#include "render/images.h"
#include "render/paint.h"
#include "state/state.h"

#define LIST_LINE_COLOR RGB(107, 105, 107)
#define CATEGORY_TEXT_COLOR RGB(255, 255, 255)
#define LIST_FONT_HEIGHT 25

// The category in the top visible row: 0 in portrait, 0 or 1 in landscape.
static int FirstCategoryRow()
{
    return g_state.nCategoryScroll / g_layout.nListRowHeight;
}

// The background of visible row r is its hit rectangle, kept in the row table.
static RECT CategoryRowRect(int r)
{
    return g_arcCategoryRow[r][g_state.nOrient];
}

static RECT CategoryNameRect(int r)
{
    RECT rc;
    if (g_state.nRotation == 0)
    {
        SetRect(&rc, 50, 44 + 42 * r, 200, 86 + 42 * r);
    }
    else
    {
        SetRect(&rc, 50, 40 + 35 * r, 200, 75 + 35 * r);
    }
    return rc;
}

static RECT LandscapeIconRect(int r)
{
    RECT rc;
    SetRect(&rc, 22, 45 + 35 * r, 47, 70 + 35 * r);
    return rc;
}

void PaintCategoryList(HDC hdc)
{
    HPEN hpen = CreatePen(PS_SOLID, 1, LIST_LINE_COLOR);
    HGDIOBJ hOldPen = SelectObject(hdc, hpen);
    MoveToEx(hdc, g_layout.nCatLineLeft, g_layout.nCatLineY, NULL);
    LineTo(hdc, g_layout.nCatLineRight, g_layout.nCatLineY);

    int nBackground = (g_state.nRotation == 0) ? IMG_LIST : IMG_LIST_HOR;
    for (int r = 0; r < g_layout.nListRows; r++)
    {
        // The same rectangles as the row table's (g_arcCategoryRow), placed from the
        // layout's metrics; a test holds the two together.
        RECT rc;
        SetRect(&rc, g_layout.nCatListLeft, g_layout.nCatListTop + r * g_layout.nRowPitch,
                g_layout.nCatListLeft + g_layout.nCatListWidth,
                g_layout.nCatListTop + (r + 1) * g_layout.nRowPitch);
        g_aImage[nBackground].Draw(hdc, &rc, NULL);
    }

    SetBkMode(hdc, TRANSPARENT);
    HFONT hfont = CreatePaintFont(LIST_FONT_HEIGHT);
    HGDIOBJ hOldFont = SelectObject(hdc, hfont);
    SetTextColor(hdc, CATEGORY_TEXT_COLOR);

    PaintCategoryIcons(hdc);
    PaintCategoryNames(hdc);
    if (g_state.nPressedRow != NO_ROW)
    {
        PaintPressedCategory(hdc);
    }

    if (g_state.nRotation == 0)
    {
        g_aImage[IMG_SHADOW].Draw(hdc, &g_aImageFile[IMG_SHADOW].rc, NULL);
    }
    else
    {
        g_aImage[IMG_SHADOW_HOR].Draw(hdc, &g_aImageFile[IMG_SHADOW_HOR].rc, NULL);
    }

    SelectObject(hdc, hOldFont);
    DeleteObject(hfont);
    SelectObject(hdc, hOldPen);
    DeleteObject(hpen);
}

void PaintCategoryIcons(HDC hdc)
{
    if (g_state.nRotation == 0)
    {
        // All five categories are visible in portrait; the offset is not applied.
        for (int r = 0; r < 5; r++)
        {
            g_aImage[IMG_ICON + r].Draw(hdc, &g_aImageFile[IMG_ICON + r].rc, NULL);
        }
        return;
    }
    int f = FirstCategoryRow();
    for (int r = 0; r < 5; r++)
    {
        RECT rc = LandscapeIconRect(r);
        // Only tops from 45 to 150 fall on one of the four visible rows.
        if ((unsigned)(rc.top - 45) <= 105)
        {
            g_aImage[IMG_ICON + f + r].Draw(hdc, &rc, NULL);
        }
    }
}

void PaintCategoryNames(HDC hdc)
{
    int f = FirstCategoryRow();
    for (int r = 0; r < g_layout.nListRows; r++)
    {
        RECT rc = CategoryNameRect(r);
        DrawTextW(hdc, g_aszCategoryName[f + r], -1, &rc, DT_SINGLELINE | DT_VCENTER);
    }
}

void PaintPressedCategory(HDC hdc)
{
    SetTextColor(hdc, CATEGORY_TEXT_COLOR);
    int p = g_state.nPressedRow;
    int f = FirstCategoryRow();
    RECT rcRow = CategoryRowRect(p);
    RECT rcName = CategoryNameRect(p);
    if (g_state.nRotation == 0)
    {
        g_aImage[IMG_LIST_PRESS].Draw(hdc, &rcRow, NULL);
        g_aImage[IMG_ICON_PRESS + p].Draw(hdc, &g_aImageFile[IMG_ICON_PRESS + p].rc, NULL);
        DrawTextW(hdc, g_aszCategoryName[p], -1, &rcName, DT_SINGLELINE | DT_VCENTER);
        return;
    }
    // A row pressed in portrait and carried through a rotation can lie below the last
    // category of a scrolled landscape list; there is no category there to highlight.
    if (f + p >= CATEGORY_COUNT)
    {
        return;
    }
    RECT rcIcon = LandscapeIconRect(p);
    g_aImage[IMG_LIST_HOR_PRESS].Draw(hdc, &rcRow, NULL);
    g_aImage[IMG_ICON_PRESS + f + p].Draw(hdc, &rcIcon, NULL);
    DrawTextW(hdc, g_aszCategoryName[f + p], -1, &rcName, DT_SINGLELINE | DT_VCENTER);
}

void PaintCategoryListScrollBar(HDC hdc)
{
    if (g_state.nRotation == 0)
    {
        return;
    }
    HBITMAP hbmTrack = LoadProgramBitmap(IDB_LIST_TRACK_HOR);
    HBITMAP hbmThumb = LoadProgramBitmap(IDB_LIST_THUMB);
    BlitBitmap(hdc, 180, 40, hbmTrack);

    // Four of five rows visible: the thumb is 4/5 of the four rows and moves by 4/5 of the
    // offset.
    int nHeight = (int)((float)g_layout.nListRowHeight * 3.2f - 1.0f);
    int y = (int)((float)g_state.nCategoryScroll * 0.8f + 40.0f);
    StretchBitmap(hdc, 182, y, 4, nHeight, hbmThumb);

    DeleteObject(hbmTrack);
    DeleteObject(hbmThumb);
}
