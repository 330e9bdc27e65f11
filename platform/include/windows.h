// The device's programming interface: windows, messages, timers, painting, GDI, the registry
// roots and COM, resources, display settings, debug output and the UTF-16 string helpers,
// with the names, types, constants and argument orders that programs for the device are
// written against.
//
// Only the subset the device implements is declared. Text is UTF-16 (WCHAR is char16_t);
// write literals with TEXT("...") or u"...". Handles and pointer-sized values are 64-bit on
// this machine, so the window-long calls take and return LONG_PTR.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
// The C library's wchar_t string functions are declared before the UTF-16 overloads at the
// end of this header, so that the standard library's "using ::wcslen" and the like see only
// its own functions (otherwise std::stod and friends stop compiling).
#include <cwchar>

// ---------------------------------------------------------------------------------------------
// Base types
// ---------------------------------------------------------------------------------------------

#define WINAPI
#define CALLBACK
#define APIENTRY
#define CONST const

#ifndef NULL
#define NULL 0
#endif
#define TRUE 1
#define FALSE 0

// An int rather than bool, so a true result may be some nonzero value other than 1; test against
// zero, not for equality with TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// Fixed at 32 bits because the host's own long may be 64 bits wide, which would change structure
// layouts and the sign test on HRESULT.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char16_t WCHAR;
typedef WCHAR TCHAR;
typedef WCHAR *LPWSTR;
typedef const WCHAR *LPCWSTR;
typedef WCHAR *LPTSTR;
typedef const WCHAR *LPCTSTR;
typedef char CHAR;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef void VOID;
typedef void *LPVOID;
typedef const void *LPCVOID;
typedef BYTE *LPBYTE;
typedef DWORD *LPDWORD;
typedef int *LPINT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
// Message parameters are pointer-sized so that they can carry addresses; passing one through a
// DWORD or LONG would lose its upper half.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef LONG HRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;

// Pastes the prefix onto the argument without expanding it first, so the argument must be a
// literal: TEXT("a") gives u"a", while TEXT(NAME) gives the identifier uNAME.
#define TEXT(s) u##s
#define _T(s) u##s

// Gives each handle its own incomplete struct, so the compiler rejects an HDC passed as an HWND.
// HGDIOBJ above is a plain void pointer instead: pens, brushes, fonts and bitmaps convert to it
// implicitly, but need a cast on the way back.
#define DECLARE_HANDLE(name)                                                                       \
    struct name##__;                                                                               \
    typedef struct name##__ *name
typedef void *HANDLE;
typedef void *HGDIOBJ;
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HACCEL);
DECLARE_HANDLE(HKEY);
DECLARE_HANDLE(HRGN);
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;

// The result is unsigned. A signed coordinate packed into a message must be cast to short after
// extraction: -5 is stored as 0xFFFB and reads as 65531 without the cast.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
// The first argument becomes the low word and the second the high word: MAKELONG(3, 2) is
// 0x00020003.
#define MAKELONG(a, b)                                                                             \
    ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff)))     \
                                                      << 16))
// The step through DWORD stops sign extension. With a high word of 0x8000 MAKELONG is negative,
// and widening it directly to 64 bits would fill the upper half with ones; this way the value
// stays 0x80000000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))

// Red sits in the lowest byte: RGB(255, 128, 0) is 0x000080FF. Pixels laid out with blue lowest,
// such as pixman's a8r8g8b8, need red and blue swapped when converted.
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
// Cannot collide with a colour built by RGB, which leaves the top byte zero.
#define CLR_INVALID 0xFFFFFFFF

#define S_OK ((HRESULT)0)
// Positive, so SUCCEEDED accepts it; a caller that must tell it from S_OK has to compare the value
// itself.
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_FAIL ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

typedef struct tagPOINT
{
    LONG x;
    LONG y;
} POINT, *LPPOINT;

typedef struct tagSIZE
{
    LONG cx;
    LONG cy;
} SIZE, *LPSIZE;

// By GDI convention right and bottom lie just outside the area, so the width is right - left and
// the height bottom - top, with no 1 to add.
typedef struct tagRECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef const RECT *LPCRECT;

// ---------------------------------------------------------------------------------------------
// Registry roots and COM
// ---------------------------------------------------------------------------------------------

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003)

// The fields take 4 + 2 + 2 + 8 = 16 bytes with no padding between them. IsEqualGUID compares raw
// bytes and relies on that, since padding could differ between equal ids.
typedef struct _GUID
{
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID, IID, CLSID;
typedef const GUID &REFGUID;
typedef const IID &REFIID;
typedef const CLSID &REFCLSID;

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    const BYTE *pa = reinterpret_cast<const BYTE *>(&a);
    const BYTE *pb = reinterpret_cast<const BYTE *>(&b);
    for (size_t i = 0; i < sizeof(GUID); i++)
        if (pa[i] != pb[i]) return false;
    return true;
}

#define STDMETHOD(m) virtual HRESULT m
#define STDMETHOD_(t, m) virtual t m

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define CLSCTX_INPROC_SERVER 0x1
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0)

// There is no virtual destructor, so an object must not be deleted through an interface pointer;
// its lifetime is ended by Release. These three methods take the first slots of each derived
// interface, in this order.
struct IUnknown
{
    // On success the returned pointer carries its own reference, to be released separately from
    // the one it was asked through.
    STDMETHOD(QueryInterface)(REFIID riid, void **ppvObject) = 0;
    STDMETHOD_(ULONG, AddRef)() = 0;
    STDMETHOD_(ULONG, Release)() = 0;
};

// Each successful call, S_FALSE for a repeated one included, is balanced by one CoUninitialize.
// Interface pointers should be released before the last of those.
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize(void);
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown *pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID *ppv);
extern const IID IID_IUnknown;

// ---------------------------------------------------------------------------------------------
// Resources
// ---------------------------------------------------------------------------------------------

#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
// The id is stored in the pointer value itself: 101 becomes address 0x65, which must not be
// dereferenced. Ids are cut to 16 bits, so 65537 would name resource 1.
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEW(i)
// Test a type or name with this before reading it as a string; a pointer value below 0x10000 is
// taken as an integer id.
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

#include <resource_table.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nShowCmd);

// The buffer size counts characters, terminator included, while the returned length leaves the
// terminator out. A longer string is cut to fit.
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);
HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);
HACCEL LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName);
BOOL DestroyIcon(HICON hIcon);

// ---------------------------------------------------------------------------------------------
// Window messages
// ---------------------------------------------------------------------------------------------

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
// The same number under a second name, so one switch cannot have a case for both.
#define WM_WININICHANGE WM_SETTINGCHANGE
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NOTIFY 0x004E
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
// The low word of wParam is the control or command id and the high word the notification code,
// such as EN_CHANGE; for a control, lParam is its window handle.
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
// wParam is the control's device context, on which the parent may set text colours; the brush it
// returns paints the background and must outlive the call.
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_CAPTURECHANGED 0x0215
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
// Private messages are numbered from here upwards, clear of the system messages above.
#define WM_USER 0x0400

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define SIZE_RESTORED 0

#define MK_LBUTTON 0x0001

// WM_SETTINGCHANGE: wParam of the input panel's show/hide and of a display reset.
#define SPI_SETSIPINFO 224
#define SPI_GETSIPINFO 225
#define SETTINGCHANGE_RESET 0x3002

// ---------------------------------------------------------------------------------------------
// Windows and classes
// ---------------------------------------------------------------------------------------------

typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK *TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002

typedef struct tagWNDCLASSW
{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
} WNDCLASSW, *LPWNDCLASSW;

// The fields mirror the CreateWindowExW arguments in reverse, so height comes before width and y
// before x. WM_CREATE passes this structure in lParam, and lpCreateParams holds the caller's
// lpParam, the usual way to hand an object to its window procedure.
typedef struct tagCREATESTRUCTW
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTW, *LPCREATESTRUCTW;

#define WS_OVERLAPPED 0x00000000L
// This is the top bit, so a style kept in a 32-bit LONG, as in CREATESTRUCTW, turns negative; test
// styles with a mask rather than by comparing magnitude.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
// Contains the WS_BORDER bit: 0x00C00000 is 0x00800000 plus 0x00400000. A caption test must
// compare the masked value with WS_CAPTION, since a nonzero result also fits a window with just a
// border.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_TABSTOP 0x00010000L

#define WS_EX_TOPMOST 0x00000008L

#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NUMBER 0x2000L

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
// Sent after the control has redrawn, whereas EN_UPDATE comes before. Setting the control's text
// from the handler raises the notification again, so such a handler needs a guard against
// recursion.
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5

#define CW_USEDEFAULT ((int)0x80000000)

// These indexes are negative because zero and above are byte offsets into the extra space reserved
// by cbWndExtra.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_SHOWNA 8

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

ATOM RegisterClassW(const WNDCLASSW *lpWndClass);
BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance);
// For a child window hMenu carries the control id, cast to a handle, which GetDlgCtrlID later
// returns. WM_CREATE arrives before this call returns, so the window procedure cannot yet rely on
// a variable that receives the result.
HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                     int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Used when subclassing: SetWindowLongW with GWL_WNDPROC returns the previous procedure, and the
// replacement forwards what it does not handle through this call.
LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LONG_PTR SetWindowLongW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
LONG_PTR GetWindowLongW(HWND hWnd, int nIndex);
HWND GetParent(HWND hWnd);
int GetDlgCtrlID(HWND hWnd);
HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName);
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow(void);
HWND GetActiveWindow(void);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL UpdateWindow(HWND hWnd);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
// The result is relative to the client area, so left and top are 0 and right and bottom are the
// size. GetWindowRect reports screen coordinates and includes the frame.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
HWND SetFocus(HWND hWnd);
HWND GetFocus(void);
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture(void);
HWND GetCapture(void);
// nMaxCount includes the terminator, so a buffer sized from GetWindowTextLengthW needs one more
// character.
int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount);
int GetWindowTextLengthW(HWND hWnd);
BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString);

// ---------------------------------------------------------------------------------------------
// Messages, the queue and timers
// ---------------------------------------------------------------------------------------------

typedef struct tagMSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// Returns 0 for WM_QUIT but -1 on an error, so a loop should continue while the result is above
// zero; a plain truth test would carry on with an invalid message.
BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL TranslateMessage(const MSG *lpMsg);
LRESULT DispatchMessageW(const MSG *lpMsg);
// Call it before TranslateMessage and DispatchMessageW, and skip both when it returns nonzero,
// because the key has then already been turned into a command.
int TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
// Returns without waiting for the message to be handled, so lParam must not point to a local
// variable. SendMessageW waits for the result, which makes that possible.
BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
// Milliseconds in 32 bits, wrapping after about 49.7 days. Subtract as DWORD and compare the
// difference: from 0xFFFFFFF0 to 0x10 gives 32, while comparing the two raw times would fail.
DWORD GetTickCount(void);

// ---------------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------------

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE

// The top bit means the key is down, which makes the SHORT negative; the lowest bit is the toggle
// state. Test the sign, not just for nonzero.
SHORT GetKeyState(int nVirtKey);

// ---------------------------------------------------------------------------------------------
// Painting and rectangles
// ---------------------------------------------------------------------------------------------

typedef struct tagPAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

BOOL InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT *lpRect);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Marks the update region as valid. A WM_PAINT handler that leaves the region invalid is sent the
// message again and again. Pair it with EndPaint, and GetDC with ReleaseDC.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint);
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);

// The system caret: one for the thread, owned by one window, drawn by inverting the screen.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret(void);
// Hiding accumulates: after two calls to HideCaret, two calls to ShowCaret are needed before the
// caret appears.
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime(void);
BOOL SetCaretBlinkTime(UINT uMSeconds);

// The right and bottom edges count as outside: in {0, 0, 10, 10} the point (9, 9) is inside and
// (10, 10) is not.
BOOL PtInRect(const RECT *lprc, POINT pt);
BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL SetRectEmpty(LPRECT lprc);
BOOL IsRectEmpty(const RECT *lprc);
BOOL IntersectRect(LPRECT lprcDst, const RECT *lprcSrc1, const RECT *lprcSrc2);
BOOL UnionRect(LPRECT lprcDst, const RECT *lprcSrc1, const RECT *lprcSrc2);
BOOL OffsetRect(LPRECT lprc, int dx, int dy);
// Moves both sides outwards, so the width grows by twice dx; negative values shrink the rectangle.
BOOL InflateRect(LPRECT lprc, int dx, int dy);
BOOL EqualRect(const RECT *lprc1, const RECT *lprc2);

// ---------------------------------------------------------------------------------------------
// System metrics and display settings
// ---------------------------------------------------------------------------------------------

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

int GetSystemMetrics(int nIndex);

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

typedef struct _devicemodeW
{
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    // Set to sizeof(DEVMODEW) before the structure is passed on; dmFields then says, by its DM_
    // bits, which other members hold values.
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmDisplayOrientation;
} DEVMODEW, *LPDEVMODEW;
typedef DEVMODEW DEVMODE;

#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define DM_DISPLAYORIENTATION 0x00800000L

#define DMDO_0 0
#define DMDO_90 1
#define DMDO_180 2
// Not a count of quarter turns: multiplying by 90 works for 0, 1 and 2 but would give 360 here, so
// map the values explicitly.
#define DMDO_270 4

#define CDS_TEST 0x00000002
#define CDS_RESET 0x40000000

#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
#define DISP_CHANGE_BADPARAM (-5)

LONG ChangeDisplaySettingsEx(LPCWSTR lpszDeviceName, LPDEVMODEW lpDevMode, HWND hwnd, DWORD dwflags,
                             LPVOID lParam);

// ---------------------------------------------------------------------------------------------
// GDI
// ---------------------------------------------------------------------------------------------

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

#define PS_SOLID 0
#define PS_DASH 1
#define PS_NULL 5

#define TRANSPARENT 1
#define OPAQUE 2

#define SRCCOPY 0x00CC0020

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Takes effect only together with DT_SINGLELINE. DT_TOP and DT_LEFT are zero, so neither can be
// detected with a mask.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
// Measures without drawing: the rectangle is changed to fit the text, so pass a copy if the
// original is still needed.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800

#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define CLEARTYPE_COMPAT_QUALITY 6
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0

typedef struct tagLOGFONTW
{
    // A negative height asks for the character height without internal leading, a positive one for
    // the whole cell. For points use -(points * dpi / 72): 12 points at 96 dpi is -16.
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *LPLOGFONTW;
typedef LOGFONTW LOGFONT;

typedef struct tagTEXTMETRICW
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
} TEXTMETRICW, *LPTEXTMETRICW;

typedef struct tagBITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *LPBITMAP;

typedef struct tagLOGPEN
{
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN;

typedef struct tagLOGBRUSH
{
    UINT lbStyle;
    COLORREF lbColor;
    LONG lbHatch;
} LOGBRUSH;

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Pass a window or screen context. A new memory context holds a 1 x 1 monochrome bitmap, and a
// bitmap made compatible with it would be monochrome too.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// Returns the object it replaces. Select that one back before deleting the new object or the
// context, since an object still selected must not be deleted.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
BOOL DeleteObject(HGDIOBJ ho);
int GetObjectW(HGDIOBJ h, int c, LPVOID pv);
DWORD GetObjectType(HGDIOBJ h);
HGDIOBJ GetStockObject(int i);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW *lplf);

int FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
// The end point itself is not drawn: a line from x = 0 to x = 10 covers pixels 0 to 9.
BOOL LineTo(HDC hdc, int x, int y);
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT *lprect, LPCWSTR lpString, UINT c,
                 const INT *lpDx);
// lpnDx receives running widths from the start of the string, not single character widths, and
// needs room for cchString entries; lpnFit gets how many characters fit in nMaxExtent.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit,
                           LPINT lpnDx, LPSIZE lpSize);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl);
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm);

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// ---------------------------------------------------------------------------------------------
// Debug output, formatting and UTF-16 strings
// ---------------------------------------------------------------------------------------------

// Writes a printf-style line to the device's debug output.
void NKDbgPrintfW(LPCWSTR lpszFmt, ...);

// printf-style formatting into a UTF-16 buffer: %s and %c take UTF-16 text, %d %i %u %x %X
// %ld %lx %lu integers, %f %lf %e %g doubles, with flags, width and precision. The buffer
// holds at most 1024 units, as on the device; the result is the length written.
int wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...);
int wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist);

// The C library's wide-string functions, for UTF-16 text.
size_t wcslen(const WCHAR *s);
WCHAR *wcscpy(WCHAR *dst, const WCHAR *src);
// Writes no terminator when src has n or more characters, so the caller must set the last element
// itself; a shorter source is padded with zeros up to n.
WCHAR *wcsncpy(WCHAR *dst, const WCHAR *src, size_t n);
WCHAR *wcscat(WCHAR *dst, const WCHAR *src);
int wcscmp(const WCHAR *a, const WCHAR *b);
int wcsncmp(const WCHAR *a, const WCHAR *b, size_t n);
// Overloaded with the form below so that searching constant text yields a constant pointer and
// searching a writable buffer a writable one.
const WCHAR *wcschr(const WCHAR *s, WCHAR c);
WCHAR *wcschr(WCHAR *s, WCHAR c);
double wcstod(const WCHAR *s, WCHAR **end);
long wcstol(const WCHAR *s, WCHAR **end, int base);
int lstrlenW(LPCWSTR s);
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
