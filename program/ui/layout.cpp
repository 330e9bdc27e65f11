// Asks the display for its orientation, lays the screen out for it, and re-lays it out
// after a system setting change.
#include "ui/layout.h"
#include "state/handles.h"
#include "state/state.h"

static const LayoutMetrics s_layoutPortrait = {
    93,                 // nUnitLineY
    86,                 // nUnitLineLeft
    235,                // nUnitLineRight
    43,                 // nCatLineY
    5,                  // nCatLineLeft
    234,                // nCatLineRight
    42,                 // nListRowHeight
    94,                 // nUnitBarTop
    227,                // nUnitBarX
    100,                // nResultBarTop
    233,                // nResultBarX
    44,                 // nCatListTop
    3,                  // nCatListLeft
    235,                // nCatListWidth
    42,                 // nRowPitch
    175,                // nResultNameLeft
    235,                // nResultNameRight
    99,                 // nResultTop
    31,                 // nResultRowHeight
    {143, 56, 238, 97}, // rcUnitButton
    {2, 6, 237, 47},    // rcCategoryButton
    143,                // nUnitButtonX
    56,                 // nUnitButtonY
    2,                  // nCatButtonX
    6,                  // nCatButtonY
    4,                  // nEditX
    58,                 // nEditY
    135,                // nEditWidth
    34,                 // nEditHeight
    5,                  // nListRows
    8,                  // nResultRows
};

static const LayoutMetrics s_layoutLandscape = {
    39,                // nUnitLineY
    214,               // nUnitLineLeft
    392,               // nUnitLineRight
    39,                // nCatLineY
    10,                // nCatLineLeft
    188,               // nCatLineRight
    35,                // nListRowHeight
    40,                // nUnitBarTop
    384,               // nUnitBarX
    47,                // nResultBarTop
    393,               // nResultBarX
    40,                // nCatListTop
    8,                 // nCatListLeft
    184,               // nCatListWidth
    35,                // nRowPitch
    300,               // nResultNameLeft
    390,               // nResultNameRight
    46,                // nResultTop
    28,                // nResultRowHeight
    {283, 3, 396, 44}, // rcUnitButton
    {8, 3, 87, 44},    // rcCategoryButton
    283,               // nUnitButtonX
    3,                 // nUnitButtonY
    8,                 // nCatButtonX
    3,                 // nCatButtonY
    92,                // nEditX
    5,                 // nEditY
    186,               // nEditWidth
    34,                // nEditHeight
    4,                 // nListRows
    5,                 // nResultRows
};

void QueryRotation()
{
    // The structure is zeroed first, so a failed query reads as DMDO_0: portrait.
    DEVMODEW dm = {};
    dm.dmSize = sizeof(dm);
    dm.dmFields = DM_DISPLAYORIENTATION;
    ChangeDisplaySettingsEx(NULL, &dm, NULL, CDS_TEST, NULL);

    switch (dm.dmDisplayOrientation)
    {
    case DMDO_0:
    case DMDO_180:
        g_state.nOrient = 0;
        g_state.nRotation = 0;
        break;
    case DMDO_90:
    case DMDO_270:
        g_state.nOrient = 1;
        g_state.nRotation = 90;
        break;
    default:
        break;
    }
}

void ApplyLayoutMetrics()
{
    QueryRotation();
    if (g_state.nRotation == 0)
    {
        g_layout = s_layoutPortrait;
    }
    else if (g_state.nRotation == 90)
    {
        g_layout = s_layoutLandscape;
    }
}

LRESULT OnRotationChange(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    ApplyLayoutMetrics();
    MoveWindow(g_hWndEdit, g_layout.nEditX, g_layout.nEditY, g_layout.nEditWidth,
               g_layout.nEditHeight, TRUE);

    // In portrait the open category dropdown covers the entry field; in landscape it does
    // not.
    if (g_state.bCategoryListOpen)
    {
        ShowWindow(g_hWndEdit, g_state.nRotation == 0 ? SW_HIDE : SW_SHOW);
    }

    g_state.nResultScroll = 0;
    return 1;
}
