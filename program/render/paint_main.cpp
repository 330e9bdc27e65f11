// Composes the main screen: results, header, the two buttons and their titles, then any
// open dropdown. Later steps paint over earlier ones, so the order keeps the screen tidy.
#include "core/catalogue.h"
#include "render/bitmaps.h"
#include "render/images.h"
#include "render/paint.h"
#include "state/handles.h"
#include "state/state.h"

// Colour value 4 of the band behind the entry field and of the result backdrop.
#define BAND_COLOR RGB(4, 0, 0)
#define TITLE_COLOR RGB(255, 255, 255)

void PaintScreen(HDC hdc)
{
    PaintResultList(hdc);
    PaintResultScrollBar(hdc);
    PaintBackground(hdc);
    PaintCategoryButton(hdc);
    PaintUnitButton(hdc);
    PaintCategoryTitle(hdc);
    PaintUnitTitle(hdc);
    if (g_state.bCategoryListOpen)
    {
        PaintCategoryList(hdc);
        PaintCategoryListScrollBar(hdc);
    }
    else if (g_state.bUnitListOpen)
    {
        PaintUnitList(hdc);
        PaintUnitListScrollBar(hdc);
    }
}

// Loads a bitmap, draws it at its natural size and frees it again.
static void BlitResourceBitmap(HDC hdc, int x, int y, int nId)
{
    HBITMAP hbm = LoadProgramBitmap(nId);
    BlitBitmap(hdc, x, y, hbm);
    DeleteObject(hbm);
}

void PaintBackground(HDC hdc)
{
    BlitResourceBitmap(hdc, 0, 0, g_state.nRotation == 0 ? IDB_HEADER : IDB_HEADER_HOR);
}

void PaintCategoryButton(HDC hdc)
{
    int nId;
    if (g_state.nRotation == 0)
    {
        nId = g_state.bCategoryListOpen ? IDB_CATEGORY_BUTTON_OPEN : IDB_CATEGORY_BUTTON;
    }
    else
    {
        nId = g_state.bCategoryListOpen ? IDB_CATEGORY_BUTTON_OPEN_HOR : IDB_CATEGORY_BUTTON_HOR;
    }
    BlitResourceBitmap(hdc, g_layout.nCatButtonX, g_layout.nCatButtonY, nId);
}

void PaintUnitButton(HDC hdc)
{
    if (g_state.nRotation == 0)
    {
        // The band between the header and the result area, behind the entry field.
        RECT rcBand = {0, 53, 400, 99};
        HBRUSH hbr = CreateSolidBrush(BAND_COLOR);
        FillRect(hdc, &rcBand, hbr);
        DeleteObject(hbr);
    }
    int nId;
    if (g_state.nRotation == 0)
    {
        nId = g_state.bUnitListOpen ? IDB_UNIT_BUTTON_OPEN : IDB_UNIT_BUTTON;
    }
    else
    {
        nId = g_state.bUnitListOpen ? IDB_UNIT_BUTTON_OPEN_HOR : IDB_UNIT_BUTTON_HOR;
    }
    BlitResourceBitmap(hdc, g_layout.nUnitButtonX, g_layout.nUnitButtonY, nId);
}

void PaintCategoryTitle(HDC hdc)
{
    WCHAR szName[TEXT_LENGTH] = {};
    LoadStringW(g_hInst, IDS_CATEGORY_FIRST + g_state.nCategory, szName, TEXT_LENGTH);

    int nSlot = (g_state.bCategoryListOpen ? IMG_ICON_PRESS : IMG_ICON) + g_state.nCategory;
    g_aImage[nSlot].Draw(hdc, &g_arcCategoryIcon[g_state.nOrient], NULL);

    SetBkMode(hdc, TRANSPARENT);
    HFONT hfont = CreatePaintFont(25);
    HGDIOBJ hOldFont = SelectObject(hdc, hfont);
    SetTextColor(hdc, TITLE_COLOR);
    if (g_state.nRotation == 0)
    {
        // In landscape the button is too narrow for the name and shows the icon alone.
        RECT rcName = {45, 6, 200, 41};
        DrawTextW(hdc, szName, -1, &rcName, DT_SINGLELINE | DT_VCENTER);
    }
    SelectObject(hdc, hOldFont);
    DeleteObject(hfont);
}

void PaintUnitTitle(HDC hdc)
{
    SetBkMode(hdc, TRANSPARENT);
    HFONT hfont = CreatePaintFont(23);
    HGDIOBJ hOldFont = SelectObject(hdc, hfont);
    SetTextColor(hdc, TITLE_COLOR);

    RECT rcTitle = g_arcUnitTitle[g_state.nOrient];
    const WCHAR *pszName = g_aUnit[g_state.nCategory][g_state.nSourceUnit].szName;
    hfont = ShrinkTextToFit(hdc, hfont, 23, pszName, rcTitle.right - rcTitle.left);
    DrawTextW(hdc, pszName, -1, &rcTitle, DT_SINGLELINE | DT_VCENTER | DT_CENTER);

    SelectObject(hdc, hOldFont);
    DeleteObject(hfont);
}
