// Input of the window manager: the queue of stylus and key events fed by the hosts, and
// the focus and the capture that decide where they go. Stands in for SetFocus/GetFocus,
// SetCapture/ReleaseCapture/GetCapture and GetKeyState (VK_CONTROL and VK_SHIFT as they were
// for the key being handled). Events are turned into messages only when the message loop
// takes them, so a capture taken while handling one event applies to the next. Without
// capture the stylus goes to the topmost visible window under it, deepest child first; with
// capture every stylus message goes to the capturing window, in its client coordinates even
// outside it; the window losing the capture hears WM_CAPTURECHANGED. WM_MOUSEMOVE comes
// only while the stylus is down. Keys go to the focus window (to the active window when
// nothing has the focus). SetFocus activates the top-level window of the window it focuses
// first. Hiding or destroying the focus window, or a window that
// holds it, moves the focus to that window's parent (nowhere for a top-level window), with
// WM_KILLFOCUS and WM_SETFOCUS; showing it again does not bring the focus back.
#include "device/device.h"
#include "internal.h"

#include <deque>

namespace plat {

namespace {
struct input_event {
    enum kind_t { stylus, key_down, key_up, action } kind;
    UINT message = 0;
    int x = 0, y = 0;
    unsigned vk = 0;
    char16_t ch = 0;
    bool ctrl = false, shift = false;
    std::function<void()> fn;
};
std::deque<input_event> events;
bool stylus_is_down = false;

HWND focus = nullptr;
HWND capture = nullptr;
bool ctrl_down = false, shift_down = false;
} // namespace

last_key_record last_key;

void queue_stylus(UINT message, int x, int y) {
    if (message == WM_LBUTTONDOWN)
        stylus_is_down = true;
    else if (message == WM_MOUSEMOVE || message == WM_LBUTTONUP) {
        if (!stylus_is_down) return;
        if (message == WM_LBUTTONUP) stylus_is_down = false;
    } else {
        return;
    }
    input_event e;
    e.kind = input_event::stylus;
    e.message = message;
    e.x = x;
    e.y = y;
    events.push_back(std::move(e));
}

void queue_key(unsigned vk, char16_t ch, bool ctrl, bool shift) {
    input_event e;
    e.kind = input_event::key_down;
    e.vk = vk;
    e.ch = ch;
    e.ctrl = ctrl;
    e.shift = shift;
    events.push_back(e);
    e.kind = input_event::key_up;
    events.push_back(e);
}

void queue_input_action(std::function<void()> fn) {
    input_event e;
    e.kind = input_event::action;
    e.fn = std::move(fn);
    events.push_back(std::move(e));
}

bool input_pending() {
    return !events.empty();
}

bool take_input(MSG *msg) {
    while (!events.empty()) {
        input_event e = std::move(events.front());
        events.pop_front();
        *msg = MSG{};
        msg->time = (DWORD)now_ms();
        if (e.kind == input_event::action) {
            if (e.fn) e.fn();
            msg->message = WM_NULL;
            return true;
        }
        if (e.kind == input_event::stylus) {
            ctrl_down = shift_down = false;
            window *target = find_window(capture);
            if (!target) target = window_at(e.x, e.y);
            if (!target) continue;
            POINT o = client_origin(target);
            msg->hwnd = target->handle;
            msg->message = e.message;
            msg->wParam = e.message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
            msg->lParam = MAKELPARAM(e.x - o.x, e.y - o.y);
            msg->pt = {e.x, e.y};
            return true;
        }
        ctrl_down = e.ctrl;
        shift_down = e.shift;
        HWND target = find_window(focus) ? focus : GetForegroundWindow();
        if (!target) continue;
        msg->hwnd = target;
        msg->wParam = e.vk;
        if (e.kind == input_event::key_down) {
            msg->message = WM_KEYDOWN;
            msg->lParam = 1;
            last_key = {target, e.vk, e.ch};
        } else {
            msg->message = WM_KEYUP;
            msg->lParam = (LPARAM)0xC0000001u;
        }
        return true;
    }
    return false;
}

void focus_leaves(HWND hwnd) {
    window *w = find_window(hwnd);
    if (!w || !focus) return;
    window *f = find_window(focus);
    while (f && f != w)
        f = f->parent;
    if (!f) return;
    window *heir = w->parent;
    while (heir && heir->destroying)
        heir = heir->parent;
    SetFocus(heir ? heir->handle : nullptr);
}

void forget_window_input(HWND hwnd) {
    if (focus == hwnd) focus = nullptr;
    if (capture == hwnd) capture = nullptr;
    if (last_key.hwnd == hwnd) last_key = {};
}

} // namespace plat

HWND SetFocus(HWND hWnd) {
    HWND old = plat::focus;
    if (hWnd && !plat::find_window(hWnd)) return nullptr;
    if (hWnd == old) return old;
    if (hWnd) plat::activate_top_level_of(hWnd);
    if (hWnd && !plat::find_window(hWnd)) return nullptr; // the activation destroyed it
    if (old && plat::find_window(old)) SendMessageW(old, WM_KILLFOCUS, (WPARAM)hWnd, 0);
    plat::focus = hWnd && plat::find_window(hWnd) ? hWnd : nullptr;
    if (plat::focus) SendMessageW(plat::focus, WM_SETFOCUS, (WPARAM)old, 0);
    return old;
}

HWND GetFocus(void) {
    return plat::focus;
}

// The window losing the capture hears WM_CAPTURECHANGED with the window gaining it (none on
// ReleaseCapture), after the capture has moved, even when it released the capture itself.
HWND SetCapture(HWND hWnd) {
    HWND old = plat::capture;
    plat::capture = plat::find_window(hWnd) ? hWnd : nullptr;
    if (old && old != plat::capture && plat::find_window(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, (LPARAM)plat::capture);
    return old;
}

BOOL ReleaseCapture(void) {
    HWND old = plat::capture;
    plat::capture = nullptr;
    if (old && plat::find_window(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture(void) {
    return plat::capture;
}

SHORT GetKeyState(int nVirtKey) {
    bool down =
        (nVirtKey == VK_CONTROL && plat::ctrl_down) || (nVirtKey == VK_SHIFT && plat::shift_down);
    return down ? (SHORT)0x8000 : 0;
}
