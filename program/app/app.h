// Start-up, the main window procedure and the menu bar.
#pragma once

#include <windows.h>
#include <aygshell.h>

extern SHACTIVATEINFO g_sai;

BOOL InitInstance(HINSTANCE hInstance, int nCmdShow);
ATOM RegisterMainClass(HINSTANCE hInstance, LPCWSTR pszClassName);
LRESULT CALLBACK MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Creates the soft-key menu bar of the main window; g_hWndMenuBar is null when it fails.
void CreateMainMenuBar(HWND hWnd);
// Repaints the result area of the current orientation, without erasing.
void InvalidateResultArea();
