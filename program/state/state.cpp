// The one screen state record, the one layout record and the fixed rectangle tables.
#include "state/state.h"

// Every field starts at 0 except the pressed row, which starts with no row pressed.
ScreenState g_state = {
    0,      // nCategory
    0,      // nSourceUnit
    0,      // nLastCategory
    0,      // nRotation
    0,      // nOrient
    0,      // bCategoryListOpen
    0,      // bUnitListOpen
    NO_ROW, // nPressedRow
    0,      // nPressY
    0,      // nDragDistance
    0,      // nResultScroll
    0,      // nResultDragY
    0,      // nResultMoveY
    0,      // nUnitScroll
    0,      // nUnitDragY
    0,      // nCategoryScroll
    0,      // nCategoryDragY
    0,      // bFirstFocus
    0,      // bSwallowBack
};

// All zero until the first ApplyLayoutMetrics.
LayoutMetrics g_layout;

// Visible rows of the category dropdown: portrait rows are 42 pixels from y 44, landscape
// rows 35 pixels from y 40; landscape shows only four rows.
// clang-format off
const RECT g_arcCategoryRow[5][2] = {
    {{3, 44, 238, 86},   {8, 40, 192, 75}},
    {{3, 86, 238, 128},  {8, 75, 192, 110}},
    {{3, 128, 238, 170}, {8, 110, 192, 145}},
    {{3, 170, 238, 212}, {8, 145, 192, 180}},
    {{3, 212, 238, 254}, {0, 0, 0, 0}},
};

// Visible rows of the unit dropdown.
const RECT g_arcUnitRow[5][2] = {
    {{84, 94, 239, 136},  {212, 40, 396, 75}},
    {{84, 136, 239, 178}, {212, 75, 396, 110}},
    {{84, 178, 239, 220}, {212, 110, 396, 145}},
    {{84, 220, 239, 262}, {212, 145, 396, 180}},
    {{84, 262, 239, 304}, {0, 0, 0, 0}},
};
// clang-format on

const RECT g_arcUnitTitle[2] = {{147, 56, 211, 90}, {290, 3, 363, 37}};

const RECT g_arcCategoryIcon[2] = {{14, 12, 39, 37}, {22, 10, 47, 35}};

const RECT g_arcResultArea[2] = {{0, 99, 240, 400}, {0, 47, 400, 240}};
