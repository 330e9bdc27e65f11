// The program's entry: one instance only, the window class, the main window and the
// message loop.
#include "app/app.h"
#include "app/resource.h"
#include "core/catalogue.h"
#include "state/handles.h"

// The window class: repainted whole when its size changes, never erased by the system.
ATOM RegisterMainClass(HINSTANCE hInstance, LPCWSTR pszClassName)
{
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconW(hInstance, MAKEINTRESOURCEW(IDI_APP));
    wc.hCursor = NULL;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = pszClassName;
    return (ATOM)(RegisterClassW(&wc) & 0xFFFF);
}

BOOL InitInstance(HINSTANCE hInstance, int nCmdShow)
{
    g_hInst = hInstance;
    SHInitExtraControls();

    WCHAR szTitle[TEXT_LENGTH] = {};
    WCHAR szClass[TEXT_LENGTH] = {};
    LoadStringW(hInstance, IDS_TITLE, szTitle, TEXT_LENGTH);
    LoadStringW(hInstance, IDS_CLASS, szClass, TEXT_LENGTH);

    // Another copy runs when a window matches both the class and the title; it is brought
    // to the front together with its pop-ups (the low bit of the handle asks for that).
    HWND hWndOther = FindWindowW(szClass, szTitle);
    if (hWndOther != NULL)
    {
        SetForegroundWindow((HWND)((ULONG_PTR)hWndOther | 1));
        return FALSE;
    }

    if (RegisterMainClass(hInstance, szClass) == 0)
    {
        return FALSE;
    }

    HWND hWnd = CreateWindowExW(0, szClass, szTitle, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, hInstance, NULL);
    if (hWnd == NULL)
    {
        return FALSE;
    }

    // Make room for the menu bar below the window.
    if (g_hWndMenuBar != NULL)
    {
        RECT rcWindow = {};
        RECT rcMenuBar = {};
        GetWindowRect(hWnd, &rcWindow);
        GetWindowRect(g_hWndMenuBar, &rcMenuBar);
        rcWindow.bottom -= (rcMenuBar.bottom - rcMenuBar.top);
        MoveWindow(hWnd, rcWindow.left, rcWindow.top, rcWindow.right - rcWindow.left,
                   rcWindow.bottom - rcWindow.top, FALSE);
    }

    g_hWndMain = hWnd;
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);
    return TRUE;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow)
{
    if (!InitInstance(hInstance, nCmdShow))
    {
        return 0;
    }

    // The resources hold no accelerator table, so nothing is ever taken as an accelerator.
    HACCEL hAccel = LoadAcceleratorsW(hInstance, MAKEINTRESOURCEW(2));

    MSG msg = {};
    while (GetMessageW(&msg, NULL, 0, 0))
    {
        if (!TranslateAcceleratorW(msg.hwnd, hAccel, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return (int)msg.wParam;
}
