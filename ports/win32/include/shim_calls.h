// The calls the program makes whose phone behaviour a desktop lacks, routed by name to the
// shim: the phone's window styles, screen and work area, its display orientation, a
// wsprintfW with floating point, the imaging factory, a 32-bit style window-procedure slot
// on a 64-bit desktop, and the points where a scripted run drives and observes the program
// (the message loop, timers on a virtual clock and painted texts).
#pragma once

#include <objbase.h>

HWND ShimCreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                         int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                         HINSTANCE hInstance, LPVOID lpParam);
LONG_PTR ShimSetWindowLongW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
int ShimGetSystemMetrics(int nIndex);
LONG ShimChangeDisplaySettingsEx(LPCWSTR lpszDeviceName, DEVMODEW *lpDevMode, HWND hwnd,
                                 DWORD dwflags, LPVOID lParam);
int ShimWsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...);
HRESULT ShimCoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                             LPVOID *ppv);
BOOL ShimGetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL ShimTranslateMessage(const MSG *lpMsg);
UINT_PTR ShimSetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL ShimKillTimer(HWND hWnd, UINT_PTR uIDEvent);
HDC ShimBeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL ShimEndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint);
int ShimDrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
BOOL ShimSetForegroundWindow(HWND hWnd);

// The shim's own sources call the desktop's functions of these names.
#ifndef TAVORIN_SHIM_SOURCE
#undef CreateWindowExW
#define CreateWindowExW ShimCreateWindowExW
#undef SetWindowLongW
#define SetWindowLongW ShimSetWindowLongW
#define GetSystemMetrics ShimGetSystemMetrics
#undef ChangeDisplaySettingsEx
#define ChangeDisplaySettingsEx ShimChangeDisplaySettingsEx
#undef wsprintfW
#define wsprintfW ShimWsprintfW
#define CoCreateInstance ShimCoCreateInstance
#undef GetMessageW
#define GetMessageW ShimGetMessageW
#define TranslateMessage ShimTranslateMessage
#define SetTimer ShimSetTimer
#define KillTimer ShimKillTimer
#define BeginPaint ShimBeginPaint
#define EndPaint ShimEndPaint
#undef DrawTextW
#define DrawTextW ShimDrawTextW
#define SetForegroundWindow ShimSetForegroundWindow
#endif
