// Creates the entry field, subclasses it, and colours it for the main window.
#include "entry/entry_field.h"
#include "state/handles.h"
#include "state/state.h"

// Builds a digits-only edit control from the layout metrics and puts EntryFieldProc in front of
// its original procedure, kept here for passing messages on; the brush made last answers the main
// window's colour requests.
WNDPROC g_pfnEditProc;
HBRUSH g_hbrEdit;
HFONT g_hFont;

void CreateEntryField(HWND hWndParent)
{
    // The paint font template's fields at height 25 (CreatePaintFont in render/), spelled out
    // here as the field's own step gives them; a test holds the two alike.
    LOGFONTW lf = {};
    // A positive height counts the whole character cell, internal leading included.
    lf.lfHeight = 25;
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = CLEARTYPE_COMPAT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    wcscpy(lf.lfFaceName, TEXT("Tahoma"));
    g_hFont = CreateFontIndirectW(&lf);

    g_hWndEdit =
        CreateWindowExW(0, TEXT("edit"), NULL, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER,
                        g_layout.nEditX, g_layout.nEditY, g_layout.nEditWidth, g_layout.nEditHeight,
                        hWndParent, (HMENU)(UINT_PTR)IDC_ENTRY, g_hInst, NULL);

    // This limits user input only; text set by SetWindowTextW, as when a point is inserted, may be
    // longer.
    SendMessageW(g_hWndEdit, EM_LIMITTEXT, ENTRY_LIMIT, 0);
    SendMessageW(g_hWndEdit, WM_SETFONT, (WPARAM)g_hFont, FALSE);

    // Must happen before the field first gets the focus, because EntryFieldProc places the main
    // window then.
    g_pfnEditProc = (WNDPROC)SetWindowLongW(g_hWndEdit, GWL_WNDPROC, (LONG_PTR)EntryFieldProc);

    g_hbrEdit = CreateSolidBrush(ENTRY_BACK_COLOR);
}

LRESULT OnCtlColorEdit(HDC hdc, HWND hWndControl)
{
    if (hWndControl != g_hWndEdit)
    {
        return 0;
    }
    // Same colour as the brush, so the text cells blend into the field.
    SetBkColor(hdc, ENTRY_BACK_COLOR);
    SetTextColor(hdc, ENTRY_TEXT_COLOR);
    return (LRESULT)g_hbrEdit;
}
