// The main window's pointer handlers: the two dropdowns, the pressed row, list taps and
// the haptic clicks of the two buttons.
#pragma once

#include <windows.h>

// A pointer-up counts as a tap when it lies this close, vertically, to its pointer-down.
#define TAP_TOLERANCE 9

void OnPointerDown(HWND hWnd, WPARAM wParam, LPARAM lParam);
void OnPointerMove(HWND hWnd, WPARAM wParam, LPARAM lParam);
void OnPointerUp(HWND hWnd, WPARAM wParam, LPARAM lParam);
void SelectCategoryAt(int x, int y);
void SelectSourceUnitAt(int x, int y);
