// Opens and closes the two dropdowns, tracks the row under the finger, recognises taps on
// rows and acts on them.
#include "ui/pointer.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "haptics/vibe.h"
#include "state/handles.h"
#include "ui/scroll.h"
#include "state/state.h"

#include <aygshell.h>

static BOOL PointInRect(const RECT *prc, int x, int y)
{
    POINT pt = {x, y};
    return PtInRect(prc, pt);
}

static BOOL PointOnButton(int x, int y)
{
    return PointInRect(&g_layout.rcCategoryButton, x, y) ||
           PointInRect(&g_layout.rcUnitButton, x, y);
}

static BOOL IsTapDistance()
{
    return g_state.nDragDistance >= -TAP_TOLERANCE && g_state.nDragDistance <= TAP_TOLERANCE;
}

// Marks the visible row of the open dropdown that holds the point as pressed and repaints
// it. A point in no row leaves the pressed row as it was.
static void TrackPressedRow(int x, int y)
{
    if (g_state.bCategoryListOpen)
    {
        for (int i = 0; i < g_layout.nListRows; i++)
        {
            const RECT *prc = &g_arcCategoryRow[i][g_state.nOrient];
            if (PointInRect(prc, x, y))
            {
                g_state.nPressedRow = i;
                InvalidateRect(g_hWndMain, prc, FALSE);
            }
        }
    }
    if (g_state.bUnitListOpen)
    {
        for (int i = 0; i < g_layout.nListRows; i++)
        {
            const RECT *prc = &g_arcUnitRow[i][g_state.nOrient];
            if (PointInRect(prc, x, y))
            {
                g_state.nPressedRow = i;
                InvalidateRect(g_hWndMain, prc, FALSE);
            }
        }
    }
}

// What every tap on a button does besides opening or closing a dropdown.
static void ResetAfterButton()
{
    KillTimer(g_hWndMain, TIMER_REBOUND_TOP);
    KillTimer(g_hWndMain, TIMER_REBOUND_BOTTOM);
    g_state.nResultScroll = 0;
    InvalidateRect(g_hWndMain, NULL, FALSE);
}

void OnPointerDown(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    int x = LOWORD(lParam);
    int y = HIWORD(lParam);

    SetCapture(g_hWndMain);
    if (PointOnButton(x, y))
    {
        VibrateOnPress();
    }
    BeginDrag(y);
    if (g_state.bCategoryListOpen || g_state.bUnitListOpen)
    {
        g_state.nPressY = y;
    }
    TrackPressedRow(x, y);
    StopRebound();
}

void OnPointerMove(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    int x = LOWORD(lParam);
    int y = HIWORD(lParam);

    y = LeaveAboveWindow(y);
    ScrollUnitList(y);
    ScrollCategoryList(y);
    TrackPressedRow(x, y);
    DragResultList(y);
    InvalidateRect(g_hWndMain, NULL, FALSE);
}

void OnPointerUp(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    int x = LOWORD(lParam);
    int y = HIWORD(lParam);

    // The capture goes at every lift, so that the next tap reaches the entry field or the
    // soft keys wherever this one ended.
    ReleaseCapture();

    if (PointOnButton(x, y))
    {
        VibrateOnRelease();
    }
    g_state.nPressedRow = NO_ROW;

    if (PointInRect(&g_layout.rcCategoryButton, x, y))
    {
        if (g_state.bCategoryListOpen)
        {
            g_state.bCategoryListOpen = 0;
            if (g_state.nRotation == 0)
            {
                ShowWindow(g_hWndEdit, SW_SHOW);
            }
        }
        else
        {
            SHSipPreference(hWnd, SIP_FORCEDOWN);
            g_state.bCategoryListOpen = 1;
            g_state.bUnitListOpen = 0;
            if (g_state.nRotation == 0)
            {
                ShowWindow(g_hWndEdit, SW_HIDE);
            }
        }
        g_state.nUnitScroll = 0;
        ResetAfterButton();
    }

    // In portrait the open category dropdown lies over the unit button, so a lift there
    // belongs to the list.
    if (!(g_state.nRotation == 0 && g_state.bCategoryListOpen) &&
        PointInRect(&g_layout.rcUnitButton, x, y))
    {
        if (g_state.bUnitListOpen)
        {
            g_state.bUnitListOpen = 0;
        }
        else
        {
            SHSipPreference(hWnd, SIP_FORCEDOWN);
            g_state.bCategoryListOpen = 0;
            g_state.bUnitListOpen = 1;
        }
        ResetAfterButton();
    }

    // The lift that opened a dropdown is tested as a tap on it too.
    if (g_state.bCategoryListOpen)
    {
        g_state.nDragDistance = y - g_state.nPressY;
        SelectCategoryAt(x, y);
    }
    if (g_state.bUnitListOpen)
    {
        g_state.nDragDistance = y - g_state.nPressY;
        SelectSourceUnitAt(x, y);
    }

    StartRebound();
}

void SelectCategoryAt(int x, int y)
{
    for (int i = 0; i < g_layout.nListRows; i++)
    {
        if (PointInRect(&g_arcCategoryRow[i][g_state.nOrient], x, y) && IsTapDistance())
        {
            int c = i + g_state.nCategoryScroll / g_layout.nListRowHeight;
            g_state.nCategory = c;
            if (c == g_state.nLastCategory)
            {
                g_state.bCategoryListOpen = 0;
                ShowWindow(g_hWndEdit, SW_SHOW);
            }
            else
            {
                // Emptying the entry recomputes the results of the new category through
                // the field's change notification.
                g_state.nSourceUnit = 0;
                g_state.bCategoryListOpen = 0;
                SetWindowTextW(g_hWndEdit, TEXT(""));
                ShowWindow(g_hWndEdit, SW_SHOW);
                g_state.nLastCategory = c;
            }
        }
    }
    InvalidateRect(g_hWndMain, NULL, FALSE);
}

void SelectSourceUnitAt(int x, int y)
{
    for (int i = 0; i < g_layout.nListRows; i++)
    {
        // The temperature category has three units; the rows below them take no taps.
        if (g_state.nCategory == CAT_TEMPERATURE && i >= 3)
        {
            break;
        }
        if (PointInRect(&g_arcUnitRow[i][g_state.nOrient], x, y) && IsTapDistance())
        {
            g_state.nSourceUnit = i + g_state.nUnitScroll / g_layout.nListRowHeight;
            g_state.bUnitListOpen = 0;
            RecomputeResults();
        }
    }
    InvalidateRect(g_hWndMain, NULL, FALSE);
}
