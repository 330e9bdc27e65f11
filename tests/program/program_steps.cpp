// Screen positions of the program's controls and the steps tests repeat.
#include "program_steps.h"

#include "core/catalogue.h"
#include "state/handles.h"
#include "state/state.h"

// Turns orientations and row numbers into tap points, and strings taps and drags on a
// DeviceSession into steps that tests repeat. Orientation 0 picks the portrait button points and
// any other value the landscape ones, while the row points index the layout tables with it
// directly.
static POINT Centre(const RECT &rc)
{
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    return pt;
}

POINT CategoryButtonPoint(int nOrient)
{
    return nOrient == 0 ? POINT{120, 26} : POINT{47, 23};
}

POINT UnitButtonPoint(int nOrient)
{
    return nOrient == 0 ? POINT{190, 76} : POINT{340, 23};
}

// The scroll offset is not applied here, so i is a visible row and the caller must allow for
// scrolling.
POINT CategoryRowPoint(int nOrient, int i)
{
    return Centre(g_arcCategoryRow[i][nOrient]);
}

POINT UnitRowPoint(int nOrient, int i)
{
    return Centre(g_arcUnitRow[i][nOrient]);
}

void SelectCategory(DeviceSession &session, int nCategory)
{
    int nOrient = g_state.nOrient;
    POINT ptButton = CategoryButtonPoint(nOrient);
    session.Tap(ptButton.x, ptButton.y);
    int nRow = nCategory;
    if (nOrient == 1 && nCategory == 4)
    {
        // Scroll the landscape list up by one row, away from every row's hit rectangle.
        session.Drag(300, 150, 300, 100, 5);
        // One row up, visible row 3 holds category 3 + 1 = 4.
        nRow = 3;
    }
    POINT ptRow = CategoryRowPoint(nOrient, nRow);
    session.Tap(ptRow.x, ptRow.y);
}

void LowerInputPanel(DeviceSession &session)
{
    POINT pt = CategoryButtonPoint(g_state.nOrient);
    session.Tap(pt.x, pt.y);
    session.Tap(pt.x, pt.y);
}

void ResetEntry(DeviceSession &session)
{
    session.Do(
        []
        {
            // Both resets share one Do, so the device is not left idle between them.
            SetWindowTextW(g_hWndEdit, u"");
            g_state.bSwallowBack = 0;
        });
}
