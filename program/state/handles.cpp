// The program's window and instance handles.
#include "state/handles.h"

HINSTANCE g_hInst;
HWND g_hWndMain;
HWND g_hWndEdit;
HWND g_hWndMenuBar;
