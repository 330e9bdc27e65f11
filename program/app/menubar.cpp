// The soft-key menu bar of the main window, built by the shell from menu-bar resource 102.
#include "app/app.h"
#include "app/resource.h"
#include "state/handles.h"

// The size of the menu bar creation record as the shell's published layout gives it.
#define MENUBARINFO_SIZE 36

void CreateMainMenuBar(HWND hWnd)
{
    SHMENUBARINFO mbi = {};
    mbi.cbSize = MENUBARINFO_SIZE;
    mbi.hwndParent = hWnd;
    mbi.dwFlags = 0;
    mbi.nToolBarId = IDR_MENUBAR;
    mbi.hInstRes = g_hInst;
    mbi.nBmpId = 0;
    mbi.cBmpImages = 0;
    if (SHCreateMenuBar(&mbi))
    {
        g_hWndMenuBar = mbi.hwndMB;
    }
    else
    {
        g_hWndMenuBar = NULL;
    }
}
