// The program's window and instance handles. They are written by the code that creates
// them (start-up, window procedure, entry field) and read everywhere, so they are defined
// in the lowest layer of the program together with the screen state.
#pragma once

#include <windows.h>

// The program's module instance, stored first thing at start-up.
extern HINSTANCE g_hInst;
// The main window; null until CreateWindowExW has returned.
extern HWND g_hWndMain;
// The entry field, child of the main window.
extern HWND g_hWndEdit;
// The soft-key menu bar; null when it could not be created.
extern HWND g_hWndMenuBar;
