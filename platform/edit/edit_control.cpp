// The single-line edit control of class "edit". Stands in for the system's edit control as
// far as a numeric entry field needs it: the text kept in the control (WM_SETTEXT,
// WM_GETTEXT, WM_GETTEXTLENGTH), ES_NUMBER (printable non-digits typed are refused; control
// characters and pastes are not filtered), EM_LIMITTEXT (limits typing and pasting, not
// WM_SETTEXT), EM_GETSEL/EM_SETSEL, WM_SETFONT/WM_GETFONT, the caret moved by the arrow
// keys, Home, End and taps, backspace and delete, and the clipboard (WM_PASTE or Ctrl+V,
// WM_COPY, WM_CUT, WM_CLEAR). Every change of the text sends EN_UPDATE and EN_CHANGE to the
// parent before the call that made it returns; focus changes send EN_SETFOCUS and
// EN_KILLFOCUS and create and destroy the system caret (which blinks by itself: the control
// repaints only when its text, selection, scrolling or focus changes; each repaint asks for
// WM_ERASEBKGND, which it answers by painting the background with the text), a refused
// entry at the limit EN_MAXTEXT. Not supported: multi-line
// editing, ES_CENTER and ES_RIGHT, selection by dragging or with Shift, undo, passwords.
#include "edit/edit.h"
#include "edit/edit_internal.h"

#include "device/device.h"
#include "user/hooks.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace plat {

namespace {

const WCHAR class_name[] = u"edit";

// The record lives in the window's extra bytes, so subclassing the control keeps it.
void attach(HWND hwnd, edit_state *e) {
    SetWindowLongW(hwnd, 0, (LONG_PTR)e);
}

// Owns the state of every edit control alive. The window's extra bytes point into it; a
// control still alive when the process ends (its program never destroyed its windows) is
// freed with the table rather than lost.
std::unordered_map<HWND, std::unique_ptr<edit_state>> &live_edits() {
    static std::unordered_map<HWND, std::unique_ptr<edit_state>> table;
    return table;
}

DWORD style_of(const edit_state &e) {
    return (DWORD)GetWindowLongW(e.hwnd, GWL_STYLE);
}

void notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), (LPARAM)hwnd);
}

// The caret follows anything that moves it; the system shows it at once there and starts
// its blinking over.
void restart_caret(edit_state &e) {
    if (!e.focused) return;
    edit_place_caret(e);
}

// Moving the caret alone, with no selection before or after and the text not scrolled, only
// moves the system caret; anything else the field shows differently is repainted.
void set_selection(edit_state &e, int start, int end) {
    int length = (int)e.text.size();
    start = std::max(0, std::min(start, length));
    end = std::max(0, std::min(end, length));
    if (start > end) std::swap(start, end);
    bool had_selection = e.sel_end > e.sel_start;
    int first_visible = e.first_visible;
    e.sel_start = start;
    e.sel_end = end;
    restart_caret(e);
    bool caret_alone =
        e.focused && !had_selection && start == end && e.first_visible == first_visible;
    if (!caret_alone) InvalidateRect(e.hwnd, nullptr, TRUE);
}

// The text changed: the window's own title follows it (so what GetWindowTextW of the
// window manager and the dump see is the control's text), the control repaints, and
// the parent hears of it. The caller must not touch e afterwards: the parent's handler may
// change the text again, or destroy the control.
void text_changed(edit_state &e) {
    HWND hwnd = e.hwnd;
    DefWindowProcW(hwnd, WM_SETTEXT, 0, (LPARAM)e.text.c_str());
    restart_caret(e);
    InvalidateRect(hwnd, nullptr, TRUE);
    notify(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) notify(hwnd, EN_CHANGE);
}

// Replaces the selection by s, as typing and pasting do; the caret follows the insertion.
void replace_selection(edit_state &e, const std::u16string &s) {
    e.text.replace((size_t)e.sel_start, (size_t)(e.sel_end - e.sel_start), s);
    e.sel_start = e.sel_end = e.sel_start + (int)s.size();
}

// How many characters the user may still add in place of the selection.
int room_left(const edit_state &e) {
    int kept = (int)e.text.size() - (e.sel_end - e.sel_start);
    return std::max(0, e.limit - kept);
}

void copy_selection(const edit_state &e) {
    if (e.sel_end > e.sel_start)
        set_clipboard_text(e.text.substr((size_t)e.sel_start, (size_t)(e.sel_end - e.sel_start)));
}

// Deletes the selection; false when there was none.
bool delete_selection(edit_state &e) {
    if (e.sel_end == e.sel_start) return false;
    replace_selection(e, std::u16string());
    return true;
}

void paste(edit_state &e) {
    std::u16string s = clipboard_text();
    // A single-line control takes the clipboard's first line only.
    size_t line_end = s.find_first_of(u"\r\n");
    if (line_end != std::u16string::npos) s.resize(line_end);
    if (s.empty()) return;
    bool cut = false;
    int room = room_left(e);
    if ((int)s.size() > room) {
        s.resize((size_t)room);
        // Do not leave half of a surrogate pair at the end.
        if (!s.empty() && s.back() >= 0xD800 && s.back() <= 0xDBFF) s.pop_back();
        cut = true;
    }
    if (s.empty() && e.sel_end == e.sel_start) {
        notify(e.hwnd, EN_MAXTEXT);
        return;
    }
    HWND hwnd = e.hwnd;
    replace_selection(e, s);
    text_changed(e);
    if (cut && IsWindow(hwnd)) notify(hwnd, EN_MAXTEXT);
}

void type_char(edit_state &e, char16_t ch) {
    if ((style_of(e) & ES_NUMBER) && (ch < u'0' || ch > u'9'))
        return; // refused, as the digits-only style refuses every other printable key
    if (room_left(e) < 1) {
        notify(e.hwnd, EN_MAXTEXT);
        return;
    }
    replace_selection(e, std::u16string(1, ch));
    text_changed(e);
}

void backspace(edit_state &e) {
    if (!delete_selection(e)) {
        if (e.sel_start == 0) return;
        // A character outside the basic plane goes as a whole.
        int from = e.sel_start - 1;
        if (edit_inside_pair(e.text, from)) from--;
        e.text.erase((size_t)from, (size_t)(e.sel_start - from));
        e.sel_start = e.sel_end = from;
    }
    text_changed(e);
}

void delete_forward(edit_state &e) {
    if (!delete_selection(e)) {
        if (e.sel_end >= (int)e.text.size()) return;
        int to = e.sel_end + 1;
        if (edit_inside_pair(e.text, to)) to++;
        e.text.erase((size_t)e.sel_end, (size_t)(to - e.sel_end));
    }
    text_changed(e);
}

LRESULT on_char(edit_state &e, WPARAM wParam) {
    char16_t ch = (char16_t)wParam;
    // A host may deliver Ctrl+V as the letter with Ctrl held rather than as its control
    // character; both mean the same.
    if (GetKeyState(VK_CONTROL) < 0 && ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z')))
        ch = (char16_t)(ch & 0x1F);
    switch (ch) {
    case 8:
        backspace(e);
        return 0;
    case 3:
        copy_selection(e);
        return 0; // Ctrl+C
    case 22:
        paste(e);
        return 0; // Ctrl+V
    case 24:      // Ctrl+X
        copy_selection(e);
        if (delete_selection(e)) text_changed(e);
        return 0;
    case 1:
        set_selection(e, 0, (int)e.text.size());
        return 0; // Ctrl+A
    default:
        break;
    }
    if (ch < 32 || ch == 127)
        return 0; // other control characters (Enter, Tab, Escape) do nothing here
    type_char(e, ch);
    return 0;
}

LRESULT on_keydown(edit_state &e, WPARAM vk) {
    int length = (int)e.text.size();
    switch (vk) {
    case VK_LEFT:
        if (e.sel_start != e.sel_end) {
            set_selection(e, e.sel_start, e.sel_start);
        } else {
            // One character back: both halves of a surrogate pair.
            int to = e.sel_start - 1;
            if (edit_inside_pair(e.text, to)) to--;
            set_selection(e, to, to);
        }
        break;
    case VK_RIGHT:
        if (e.sel_start != e.sel_end) {
            set_selection(e, e.sel_end, e.sel_end);
        } else {
            int to = e.sel_end + 1;
            if (edit_inside_pair(e.text, to)) to++;
            set_selection(e, to, to);
        }
        break;
    case VK_HOME:
        set_selection(e, 0, 0);
        break;
    case VK_END:
        set_selection(e, length, length);
        break;
    case VK_DELETE:
        delete_forward(e);
        break;
    default:
        break;
    }
    return 0;
}

void on_settext(edit_state &e, LPCWSTR text) {
    e.text = text ? std::u16string(text) : std::u16string();
    // As on the system's control, setting the text puts the caret in front of it.
    e.sel_start = e.sel_end = 0;
    e.first_visible = 0;
    text_changed(e);
}

LRESULT on_getsel(const edit_state &e, WPARAM wParam, LPARAM lParam) {
    if (wParam) *(DWORD *)wParam = (DWORD)e.sel_start;
    if (lParam) *(DWORD *)lParam = (DWORD)e.sel_end;
    DWORD start = (DWORD)std::min(e.sel_start, 0xFFFF), end = (DWORD)std::min(e.sel_end, 0xFFFF);
    return (LRESULT)(DWORD)MAKELONG(start, end);
}

void on_setsel(edit_state &e, WPARAM wParam, LPARAM lParam) {
    int start = (int)(LONG)(DWORD)wParam;
    int end = (int)(LONG)(DWORD)lParam;
    int length = (int)e.text.size();
    if (start == -1) {
        // -1 removes the selection and leaves the caret where it is.
        set_selection(e, e.sel_end, e.sel_end);
        return;
    }
    // Negative positions mean the end of the text, as positions past it do.
    if (start < 0) start = length;
    if (end < 0) end = length;
    set_selection(e, start, end);
}

LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        auto e = std::make_unique<edit_state>();
        e->hwnd = hwnd;
        auto *cs = (const CREATESTRUCTW *)lParam;
        if (cs && cs->lpszName) e->text = cs->lpszName;
        attach(hwnd, e.get());
        live_edits()[hwnd] = std::move(e);
        return 0;
    }
    edit_state *e = edit_of(hwnd);
    if (!e) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        if (e->focused) DestroyCaret();
        edit_release_buffer(*e);
        attach(hwnd, nullptr);
        live_edits().erase(hwnd);
        return 0;
    case WM_SETTEXT:
        on_settext(*e, (LPCWSTR)lParam);
        return TRUE;
    case WM_GETTEXT: {
        WCHAR *buffer = (WCHAR *)lParam;
        if (!buffer || wParam == 0) return 0;
        size_t n = std::min(e->text.size(), (size_t)wParam - 1);
        std::memcpy(buffer, e->text.data(), n * sizeof(WCHAR));
        buffer[n] = 0;
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)e->text.size();
    case WM_SETFONT:
        e->font = (HFONT)wParam;
        if (e->focused) edit_create_caret(*e); // a line of the new font high
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)e->font;
    case EM_GETSEL:
        return on_getsel(*e, wParam, lParam);
    case EM_SETSEL:
        on_setsel(*e, wParam, lParam);
        return 0;
    case EM_LIMITTEXT: {
        int limit = (int)(LONG)(DWORD)wParam;
        e->limit = limit <= 0 ? edit_default_limit : limit;
        return 0;
    }
    case EM_GETLIMITTEXT:
        return (LRESULT)e->limit;
    case WM_CHAR:
        return on_char(*e, wParam);
    case WM_KEYDOWN:
        return on_keydown(*e, wParam);
    case WM_KEYUP:
        return 0;
    case WM_PASTE:
        paste(*e);
        return 0;
    case WM_COPY:
        copy_selection(*e);
        return 0;
    case WM_CUT:
        copy_selection(*e);
        if (delete_selection(*e)) text_changed(*e);
        return 0;
    case WM_CLEAR:
        if (delete_selection(*e)) text_changed(*e);
        return 0;
    case WM_SETFOCUS:
        e->focused = true;
        edit_create_caret(*e);
        InvalidateRect(hwnd, nullptr, TRUE);
        notify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e->focused = false;
        DestroyCaret();
        InvalidateRect(hwnd, nullptr, TRUE);
        notify(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        int x = (int)(SHORT)LOWORD(lParam);
        if (GetFocus() != hwnd) SetFocus(hwnd);
        if (!(e = edit_of(hwnd))) return 0; // the focus change destroyed the control
        int at = edit_index_at(*e, x);
        set_selection(*e, at, at);
        return 0;
    }
    case WM_SIZE:
        edit_size_buffer(*e);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the background is painted with the text
    case WM_PAINT:
        edit_paint(*e);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

edit_state *edit_of(HWND hwnd) {
    // Called only for windows of this class, whose first extra bytes hold the record.
    return (edit_state *)GetWindowLongW(hwnd, 0);
}

bool is_edit_window(HWND hwnd) {
    return hwnd && live_edits().count(hwnd) != 0;
}

bool edit_contents(HWND hwnd, std::u16string *text, int *sel_start, int *sel_end) {
    auto it = hwnd ? live_edits().find(hwnd) : live_edits().end();
    if (it == live_edits().end()) return false;
    const edit_state *e = it->second.get();
    *text = e->text;
    *sel_start = e->sel_start;
    *sel_end = e->sel_end;
    return true;
}

void edit_register_class() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = edit_proc;
    wc.cbWndExtra = (int)sizeof(LONG_PTR);
    wc.lpszClassName = class_name;
    RegisterClassW(&wc);
}

} // namespace plat
