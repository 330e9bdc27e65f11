// A tiny program for the replay host's tests: one window that paints a known colour and
// text, reports typed characters, stylus downs and moves, timer ticks and setting changes (with its
// rectangle) on the debug output, brings a window of class "TAVORIN" titled "Tavorin" to the front
// instead of starting, and ends with exit code 7 when 'q' is typed; 'e' makes an edit control and
// gives it the focus.
#include "windows.h"

namespace {
const WCHAR kName[] = {'T', 'i', 'n', 'y'};

LRESULT CALLBACK TinyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
        LOGFONTW lf = {};
        lf.lfHeight = 20;
        lf.lfWeight = FW_NORMAL;
        lstrcpyW(lf.lfFaceName, u"Tahoma");
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkMode(dc, TRANSPARENT);
        RECT text = {0, 0, 100, 30};
        DrawTextW(dc, u"he said \"hi\"", -1, &text, DT_SINGLELINE | DT_VCENTER);
        SelectObject(dc, old);
        DeleteObject(font);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CHAR:
        NKDbgPrintfW(u"char %c\r\n", (int)wp);
        if (wp == 'q') DestroyWindow(hwnd);
        if (wp == 'e') {
            HWND edit = CreateWindowExW(0, u"edit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 4, 58,
                                        135, 34, hwnd, (HMENU)105, nullptr, nullptr);
            SetFocus(edit);
        }
        return 0;
    case WM_LBUTTONDOWN:
        NKDbgPrintfW(u"down %u %u\r\n", (unsigned)LOWORD(lp), (unsigned)HIWORD(lp));
        SetTimer(hwnd, 1, 5, nullptr);
        return 0;
    case WM_MOUSEMOVE:
        NKDbgPrintfW(u"move %u %u\r\n", (unsigned)LOWORD(lp), (unsigned)HIWORD(lp));
        return 0;
    case WM_TIMER:
        NKDbgPrintfW(u"tick %u\r\n", (unsigned)GetTickCount());
        KillTimer(hwnd, 1);
        return 0;
    case WM_SETTINGCHANGE: {
        RECT rc;
        GetWindowRect(hwnd, &rc);
        NKDbgPrintfW(u"setting %x %d %d %d %d\r\n", (unsigned)wp, (int)rc.left, (int)rc.top,
                     (int)rc.right, (int)rc.bottom);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(7);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}
} // namespace

extern const RESOURCEENTRY g_aResourceTable[] = {
    {RT_STRING, MAKEINTRESOURCEW(1), kName, sizeof kName},
    {nullptr, nullptr, nullptr, 0},
};

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nShowCmd) {
    if (HWND other = FindWindowW(u"TAVORIN", u"Tavorin")) {
        SetForegroundWindow((HWND)((ULONG_PTR)other | 1));
        return 0;
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TinyProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = u"TINY";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, u"TINY", u"Tiny", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hInstance, nullptr);
    ShowWindow(hwnd, nShowCmd);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}
