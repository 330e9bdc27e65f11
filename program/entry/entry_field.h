// The entry field: the platform's edit control, subclassed for the on-screen keyboard, the
// first-focus placement of the main window and the character rules.
#pragma once

#include <windows.h>

// Control id of the entry field.
#define IDC_ENTRY 105
// Height of the bar kept free above and below the main window at the first focus.
const int BAR_HEIGHT = 26;
// The user may type at most this many characters.
#define ENTRY_LIMIT 8

// The field's colours.
#define ENTRY_BACK_COLOR RGB(50, 50, 50)
#define ENTRY_TEXT_COLOR RGB(100, 200, 200)

extern WNDPROC g_pfnEditProc;
extern HBRUSH g_hbrEdit;
extern HFONT g_hFont;

void CreateEntryField(HWND hWndParent);
LRESULT CALLBACK EntryFieldProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// WM_CTLCOLOREDIT of the main window: colours the entry field; 0 for any other control.
LRESULT OnCtlColorEdit(HDC hdc, HWND hWndControl);
