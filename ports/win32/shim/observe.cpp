// What a scripted run observes of the program: every message its windows receive through
// their window-procedure slots (sent, seen by a hook before the procedure runs, or taken
// from the message loop to be dispatched), in the order they arrive; and the texts the main window
// draws between its BeginPaint and EndPaint. The dump lists the phone's windows front to back with
// their children, the focus edit's text and selection, and the last paint's texts, in the replay
// host's format.
#include "shim.h"

#include <plat/dump_lines.h>

namespace shim {

namespace {

struct text_record {
    RECT rc;
    COLORREF color;
    LONG height;
    std::wstring text;
};

bool tracing = false;
std::vector<text_record> last_paint;
bool recording = false;
HHOOK send_hook = nullptr;
std::wstring class_name(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

// The title the window manager keeps, read without a message to the window.
std::wstring title(HWND hwnd) {
    wchar_t text[512] = {};
    InternalGetWindowText(hwnd, text, 512);
    return text;
}

// Messages sent to a window of the thread, seen before its procedure gets them.
LRESULT CALLBACK on_send(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const CWPSTRUCT *m = (const CWPSTRUCT *)lParam;
        trace_message(m->hwnd, m->message, m->wParam, m->lParam);
    }
    return CallNextHookEx(send_hook, code, wParam, lParam);
}

// A window of the program: one of its top-level windows or a child of one.
bool program_window(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd)) return false;
    HWND root = GetAncestor(hwnd, GA_ROOT);
    return is_program_window(root ? root : hwnd);
}

void list_windows(HWND hwnd, std::vector<std::string> &out) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    out.push_back(plat::lines::window(to_utf8(class_name(hwnd)), to_utf8(title(hwnd)), (int)r.left,
                                      (int)r.top, (int)r.right, (int)r.bottom,
                                      IsWindowVisible(hwnd) != FALSE, GetFocus() == hwnd));
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        list_windows(child, out);
}

} // namespace

void set_tracing(bool on) {
    tracing = on;
    if (on && !send_hook)
        send_hook = SetWindowsHookExW(WH_CALLWNDPROC, on_send, nullptr, GetCurrentThreadId());
}

void trace_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!tracing || !program_window(hwnd)) return;
    emit(plat::lines::message(to_utf8(class_name(hwnd)), msg, (unsigned long long)wParam,
                              (unsigned long long)lParam));
}

std::vector<std::string> dump_lines() {
    std::vector<std::string> out;
    out.push_back(plat::lines::screen(screen_width(), screen_height(), screen_rotation()));
    for (HWND top : top_level_windows())
        list_windows(top, out);

    HWND focus = GetFocus();
    if (focus && _wcsicmp(class_name(focus).c_str(), L"edit") == 0) {
        int length = (int)SendMessageW(focus, WM_GETTEXTLENGTH, 0, 0);
        std::wstring text(length > 0 ? (size_t)length + 1 : 1, L'\0');
        int got = (int)SendMessageW(focus, WM_GETTEXT, text.size(), (LPARAM)&text[0]);
        text.resize(got > 0 && (size_t)got < text.size() ? (size_t)got : 0);
        LRESULT sel = SendMessageW(focus, EM_GETSEL, 0, 0);
        out.push_back(plat::lines::edit(to_utf8(text), LOWORD(sel), HIWORD(sel)));
    }

    for (const text_record &t : last_paint)
        out.push_back(plat::lines::text((int)t.rc.left, (int)t.rc.top, (int)t.rc.right,
                                        (int)t.rc.bottom, GetRValue(t.color), GetGValue(t.color),
                                        GetBValue(t.color), (long)t.height, to_utf8(t.text)));
    return out;
}

} // namespace shim

// The phone's window-procedure slot holds a pointer in a LONG; the desktop's is pointer-wide.
LONG_PTR ShimSetWindowLongW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    return SetWindowLongPtrW(hWnd, nIndex, dwNewLong);
}

HDC ShimBeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    HDC dc = BeginPaint(hWnd, lpPaint);
    if (hWnd == shim::program_main_window()) {
        shim::last_paint.clear();
        shim::recording = true;
    }
    return dc;
}

BOOL ShimEndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint) {
    if (hWnd == shim::program_main_window()) shim::recording = false;
    return EndPaint(hWnd, lpPaint);
}

int ShimDrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    if (shim::recording && lprc) {
        LOGFONTW lf = {};
        GetObjectW(GetCurrentObject(hdc, OBJ_FONT), sizeof lf, &lf);
        std::wstring text;
        if (lpchText)
            text = cchText < 0 ? std::wstring(lpchText) : std::wstring(lpchText, (size_t)cchText);
        shim::last_paint.push_back({*lprc, GetTextColor(hdc), lf.lfHeight, text});
    }
    return DrawTextW(hdc, lpchText, cchText, lprc, format);
}
