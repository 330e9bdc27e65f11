// Drag scrolling and the rebound of the result list.
#include "ui/scroll.h"
#include "core/catalogue.h"
#include "state/handles.h"
#include "state/state.h"

// The result list scrolls only when the category has more units than fit.
static BOOL ResultListScrolls(int n)
{
    return n > g_layout.nResultRows;
}

static int ClientBottom()
{
    RECT rc = {};
    GetClientRect(g_hWndMain, &rc);
    return rc.bottom;
}

// Pointer-down: a result drag starts only with both dropdowns closed and the finger at or
// below the top of the result list; an open dropdown takes the drag instead.
void BeginDrag(int y)
{
    if (y >= g_layout.nResultTop)
    {
        g_state.nResultDragY = y;
    }
    else
    {
        g_state.nResultDragY = 0;
    }
    if (g_state.bUnitListOpen)
    {
        g_state.nResultDragY = 0;
        g_state.nUnitDragY = y;
    }
    if (g_state.bCategoryListOpen)
    {
        g_state.nResultDragY = 0;
        g_state.nCategoryDragY = y;
    }
}

// Pointer-down: the finger catches a list in the middle of its rebound. The bottom test
// reads the constant unit count table.
void StopRebound()
{
    if (g_state.nResultScroll > 0)
    {
        KillTimer(g_hWndMain, TIMER_REBOUND_TOP);
        return;
    }
    int n = g_anUnitCount[g_state.nCategory];
    if (g_layout.nResultTop + n * g_layout.nResultRowHeight + g_state.nResultScroll <
            ClientBottom() &&
        n > g_layout.nResultRows)
    {
        KillTimer(g_hWndMain, TIMER_REBOUND_BOTTOM);
    }
}

// Pointer move: a finger above the window ends the drag there and lets the list spring
// back; the rest of the move then works with y 0.
int LeaveAboveWindow(int y)
{
    int n = CountUnits(g_state.nCategory);
    if (y > ABOVE_WINDOW_Y && ResultListScrolls(n) && !g_state.bCategoryListOpen)
    {
        ReleaseCapture();
        SetTimer(g_hWndMain, TIMER_REBOUND_BOTTOM, 1, NULL);
        return 0;
    }
    return y;
}

// Pointer move: the unit dropdown follows the finger upwards, between 0 and its last full
// page; the upper bound wins when the two cross.
void ScrollUnitList(int y)
{
    if (!g_state.bUnitListOpen)
    {
        return;
    }
    int n = CountUnits(g_state.nCategory);
    int s = g_state.nUnitScroll + (g_state.nUnitDragY - y);
    if (s < 0)
    {
        s = 0;
    }
    g_state.nUnitDragY = y;
    int m = (n - g_layout.nListRows) * g_layout.nListRowHeight;
    if (s > m)
    {
        s = m;
    }
    if (g_state.nCategory == CAT_TEMPERATURE)
    {
        s = 0;
    }
    g_state.nUnitScroll = s;
}

// Pointer move: in landscape the category dropdown scrolls by at most one row.
void ScrollCategoryList(int y)
{
    if (!g_state.bCategoryListOpen || g_state.nRotation == 0)
    {
        return;
    }
    int s = g_state.nCategoryScroll + (g_state.nCategoryDragY - y);
    if (s < 0)
    {
        s = 0;
    }
    if (s > g_layout.nListRowHeight)
    {
        s = g_layout.nListRowHeight;
    }
    g_state.nCategoryScroll = s;
    g_state.nCategoryDragY = y;
}

// Pointer move: the result list follows the finger without bounds while it is down.
void DragResultList(int y)
{
    int n = CountUnits(g_state.nCategory);
    g_state.nResultMoveY = (g_state.nResultDragY != 0) ? y : 0;
    g_state.nResultScroll = g_state.nResultScroll + (g_state.nResultMoveY - g_state.nResultDragY);
    g_state.nResultDragY = g_state.nResultMoveY;
    if (!ResultListScrolls(n) || g_state.bCategoryListOpen)
    {
        g_state.nResultScroll = 0;
    }
}

// Pointer-up: a list pulled down springs back to its top; one pushed far enough past its end
// springs back to the end. The bottom test counts nine rows, the longest category, whatever
// the category.
void StartRebound()
{
    int n = CountUnits(g_state.nCategory);
    if (!ResultListScrolls(n))
    {
        g_state.nResultScroll = 0;
    }
    if (g_state.nResultScroll > 0)
    {
        SetTimer(g_hWndMain, TIMER_REBOUND_TOP, 1, NULL);
    }
    else if (g_layout.nResultTop + LONGEST_CATEGORY * g_layout.nResultRowHeight +
                 g_state.nResultScroll <
             ClientBottom())
    {
        SetTimer(g_hWndMain, TIMER_REBOUND_BOTTOM, 1, NULL);
    }
}

// Moves a list that was pulled down back towards 0 by a fifth of the distance.
static void StepTopRebound()
{
    int v = g_state.nResultScroll;
    if (v <= 0)
    {
        g_state.nResultScroll = 0;
        KillTimer(g_hWndMain, TIMER_REBOUND_TOP);
        return;
    }
    float f = (float)v;
    g_state.nResultScroll = (int)(f - f / SCROLL_DAMPING);
}

// Moves a list pushed past its end back towards the end offset by a fifth of the distance,
// and stops once it is there or above it. A list that no longer scrolls (the screen turned
// during the rebound to an orientation where all its rows fit) has no end offset below 0:
// it rests at 0, as every move and lift leaves it, and the rebound ends.
static void StepBottomRebound()
{
    int n = CountUnits(g_state.nCategory);
    if (!ResultListScrolls(n))
    {
        g_state.nResultScroll = 0;
        KillTimer(g_hWndMain, TIMER_REBOUND_BOTTOM);
        return;
    }
    int c = (n - g_layout.nResultRows) * g_layout.nResultRowHeight;
    int v = g_state.nResultScroll;
    int nNew = (int)((float)v - (float)(v + c) / SCROLL_DAMPING);
    g_state.nResultScroll = nNew;
    if (nNew >= -c)
    {
        KillTimer(g_hWndMain, TIMER_REBOUND_BOTTOM);
    }
}

void OnScrollTimer(UINT_PTR id)
{
    if (id == TIMER_REBOUND_TOP)
    {
        StepTopRebound();
    }
    else if (id == TIMER_REBOUND_BOTTOM)
    {
        StepBottomRebound();
    }
}
