// Drag scrolling of the result list and the two dropdowns, and the rebound of the result
// list. The steps run inside the pointer handlers; OnScrollTimer runs one rebound tick.
#pragma once

#include <windows.h>

// A pointer y above this is a finger above the window (the coordinate arrives unsigned).
#define ABOVE_WINDOW_Y 60000
// The length of the longest category, used by the test that starts the bottom rebound.
#define LONGEST_CATEGORY 9

void BeginDrag(int y);
void StopRebound();
int LeaveAboveWindow(int y);
void ScrollUnitList(int y);
void ScrollCategoryList(int y);
void DragResultList(int y);
void StartRebound();
void OnScrollTimer(UINT_PTR id);
