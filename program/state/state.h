// The screen state, the layout metrics of the two orientations and the fixed rectangle
// tables that every other part of the program reads. The records live for the whole
// process; the tables never change.
#pragma once

#include <windows.h>

// nPressedRow when no row of an open dropdown is under the finger.
#define NO_ROW 100

// Divisor of one rebound step of the result list (single precision on purpose: the steps
// of the rebound are the truncated float results).
const float SCROLL_DAMPING = 5.0f;

// The two rebound timers of the result list, window timers of the main window.
#define TIMER_REBOUND_TOP 1
#define TIMER_REBOUND_BOTTOM 2

// What the screen shows now and how the finger is moving over it.
struct ScreenState
{
    int nCategory;
    int nSourceUnit;
    int nLastCategory;
    // The orientation as the program folds it: nRotation in degrees, 0 for upright (0 or
    // 180) and 90 for turned (90 or 270); nOrient the same as the index, 0 or 1, of the
    // [nOrient] columns of the rectangle tables below.
    int nRotation;
    int nOrient;
    int bCategoryListOpen;
    int bUnitListOpen;
    int nPressedRow;
    int nPressY;
    int nDragDistance;
    int nResultScroll;
    int nResultDragY;
    int nResultMoveY;
    int nUnitScroll;
    int nUnitDragY;
    int nCategoryScroll;
    int nCategoryDragY;
    int bFirstFocus;
    int bSwallowBack;
};

// Where things are in the current orientation.
struct LayoutMetrics
{
    int nUnitLineY;
    int nUnitLineLeft;
    int nUnitLineRight;
    int nCatLineY;
    int nCatLineLeft;
    int nCatLineRight;
    int nListRowHeight;
    int nUnitBarTop;
    int nUnitBarX;
    int nResultBarTop;
    int nResultBarX;
    int nCatListTop;
    int nCatListLeft;
    int nCatListWidth;
    int nRowPitch;
    int nResultNameLeft;
    int nResultNameRight;
    int nResultTop;
    int nResultRowHeight;
    RECT rcUnitButton;
    RECT rcCategoryButton;
    int nUnitButtonX;
    int nUnitButtonY;
    int nCatButtonX;
    int nCatButtonY;
    int nEditX;
    int nEditY;
    int nEditWidth;
    int nEditHeight;
    int nListRows;
    int nResultRows;
};

extern ScreenState g_state;
extern LayoutMetrics g_layout;

// Fixed rectangles, indexed [row][nOrient] or [nOrient]: 0 portrait, 1 landscape.
extern const RECT g_arcCategoryRow[5][2];
extern const RECT g_arcUnitRow[5][2];
extern const RECT g_arcUnitTitle[2];
extern const RECT g_arcCategoryIcon[2];
extern const RECT g_arcResultArea[2];
