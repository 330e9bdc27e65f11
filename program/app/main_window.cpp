// The main window procedure: starts every subsystem at creation in a fixed order, stops
// them at destruction, and routes each message to the code that handles it.
#include "app/app.h"
#include "app/resource.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "entry/entry_field.h"
#include "haptics/vibe.h"
#include "render/images.h"
#include "render/paint.h"
#include "state/handles.h"
#include "ui/layout.h"
#include "ui/pointer.h"
#include "ui/scroll.h"
#include "state/state.h"

SHACTIVATEINFO g_sai;

#define SHACTIVATEINFO_SIZE 12

void InvalidateResultArea()
{
    InvalidateRect(g_hWndMain, &g_arcResultArea[g_state.nOrient], FALSE);
}

// No step's failure stops the creation.
static LRESULT OnCreate(HWND hWnd)
{
    CreateMainMenuBar(hWnd);
    g_sai = SHACTIVATEINFO();
    g_sai.cbSize = SHACTIVATEINFO_SIZE;
    g_state.bFirstFocus = 1;
    ApplyLayoutMetrics();
    LoadUnitCatalogue();
    InitImaging();
    CreateBackBuffer();
    CreateEntryField(hWnd);
    SetFocus(g_hWndEdit);
    OpenVibe();
    return 0;
}

// Releases the images, the factory and the haptic device, then ends the message loop.
// The back buffer and the entry field's font and brush stay until the process ends.
static LRESULT OnDestroy()
{
    for (int i = 0; i < IMAGE_COUNT; i++)
    {
        g_aImage[i].Release();
    }
    ShutdownImaging();
    CloseVibe();
    if (g_hWndMenuBar != NULL)
    {
        DestroyWindow(g_hWndMenuBar);
    }
    PostQuitMessage(0);
    return 0;
}

static LRESULT OnPaint(HWND hWnd)
{
    PAINTSTRUCT ps = {};
    HDC hdc = BeginPaint(hWnd, &ps);
    PaintWindow(hdc, &ps);
    EndPaint(hWnd, &ps);
    return 0;
}

static LRESULT OnCommand(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    WORD wId = LOWORD(wParam);
    WORD wNotify = HIWORD(wParam);
    switch (wId)
    {
    case IDC_ENTRY:
        if (wNotify == EN_CHANGE)
        {
            RecomputeResults();
            InvalidateResultArea();
        }
        return 0;

    case IDM_EXIT:
        SendMessageW(hWnd, WM_CLOSE, 0, 0);
        return 0;

    case IDM_CLEAR:
        // The change notification that follows recomputes and repaints the results.
        SetWindowTextW(g_hWndEdit, TEXT(""));
        return 0;

    default:
        return DefWindowProcW(hWnd, WM_COMMAND, wParam, lParam);
    }
}

static LRESULT OnTimer(WPARAM wParam)
{
    if (wParam == TIMER_REBOUND_TOP || wParam == TIMER_REBOUND_BOTTOM)
    {
        OnScrollTimer(wParam);
        InvalidateResultArea();
    }
    return 0;
}

LRESULT CALLBACK MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_CREATE:
        return OnCreate(hWnd);

    case WM_DESTROY:
        return OnDestroy();

    case WM_ACTIVATE:
        SHHandleWMActivate(hWnd, wParam, lParam, &g_sai, 0);
        return 0;

    case WM_PAINT:
        return OnPaint(hWnd);

    case WM_ERASEBKGND:
        // Every paint recomposes the whole screen; there is nothing to erase.
        return 0;

    case WM_SETTINGCHANGE:
        SHHandleWMSettingChange(hWnd, wParam, lParam, &g_sai);
        return OnRotationChange(hWnd, wParam, lParam);

    case WM_COMMAND:
        return OnCommand(hWnd, wParam, lParam);

    case WM_TIMER:
        return OnTimer(wParam);

    case WM_CTLCOLOREDIT:
        return OnCtlColorEdit((HDC)wParam, (HWND)lParam);

    case WM_MOUSEMOVE:
        OnPointerMove(hWnd, wParam, lParam);
        return 0;

    case WM_LBUTTONDOWN:
        OnPointerDown(hWnd, wParam, lParam);
        return 0;

    case WM_LBUTTONUP:
        OnPointerUp(hWnd, wParam, lParam);
        return 0;

    default:
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }
}
