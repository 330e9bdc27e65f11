// The display orientation and the layout metrics that follow from it.
#pragma once

#include <windows.h>

void QueryRotation();
void ApplyLayoutMetrics();
LRESULT OnRotationChange(HWND hWnd, WPARAM wParam, LPARAM lParam);
