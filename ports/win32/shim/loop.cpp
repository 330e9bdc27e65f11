// The message loop of a scripted run, with the phone's order: sent and posted messages
// first, then the scripted input (stylus and keys, hit-tested and captured when taken, and
// the shell's actions in order with them), then paints, then timers on a virtual clock.
// When nothing is left the loop runs the shell's idle callbacks and then the script's next
// command; at the script's end it stops as if WM_QUIT with code 0 had come. A scripted
// loop takes every message of the thread: the window and range filters are not supported.
#include "shim.h"

#include <deque>

namespace shim {

namespace {

struct input_event {
    enum kind_t { stylus, key_down, key_up, action } kind;
    UINT message = 0;
    int x = 0, y = 0;
    unsigned vk = 0;
    wchar_t ch = 0;
    std::function<void()> fn;
};

struct timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    unsigned long long due;
};

struct shell_message {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::deque<shell_message> shell_messages;
std::deque<input_event> events;
std::vector<timer> timers;
unsigned long long clock_ms = 0;
bool script_over = false;
// The window and character of the last key that went down, for TranslateMessage.
HWND last_key_window = nullptr;
unsigned last_key_vk = 0;
wchar_t last_key_ch = 0;
// The character a key press made: the very next message, ahead of anything posted before.
bool char_pending = false;
MSG pending_char = {};

// The deepest visible, enabled window under a screen point, front to back.
HWND window_at(int x, int y) {
    POINT pt = {x, y};
    for (HWND top : top_level_windows()) {
        RECT rc;
        if (!IsWindowVisible(top) || !GetWindowRect(top, &rc) || !PtInRect(&rc, pt)) continue;
        HWND h = top;
        for (;;) {
            POINT client = pt;
            ScreenToClient(h, &client);
            HWND child = ChildWindowFromPointEx(h, client, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
            if (!child || child == h) return h;
            h = child;
        }
    }
    return nullptr;
}

bool take_input(MSG *msg) {
    while (!events.empty()) {
        input_event e = std::move(events.front());
        events.pop_front();
        *msg = MSG{};
        msg->time = (DWORD)clock_ms;
        if (e.kind == input_event::action) {
            if (e.fn) e.fn();
            continue;
        }
        if (e.kind == input_event::stylus) {
            HWND target = GetCapture();
            if (!target) target = window_at(e.x, e.y);
            if (!target) continue;
            POINT o = {0, 0};
            ClientToScreen(target, &o);
            msg->hwnd = target;
            msg->message = e.message;
            msg->wParam = e.message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
            msg->lParam = MAKELPARAM(e.x - o.x, e.y - o.y);
            msg->pt = {e.x, e.y};
            return true;
        }
        HWND target = GetFocus() ? GetFocus() : GetForegroundWindow();
        if (!target) continue;
        msg->hwnd = target;
        msg->wParam = e.vk;
        if (e.kind == input_event::key_down) {
            msg->message = WM_KEYDOWN;
            msg->lParam = 1;
            last_key_window = target;
            last_key_vk = e.vk;
            last_key_ch = e.ch;
        } else {
            msg->message = WM_KEYUP;
            msg->lParam = (LPARAM)0xC0000001u;
        }
        return true;
    }
    return false;
}

// A due timer's WM_TIMER; the earliest due first, then the first set.
bool take_timer(MSG *msg) {
    timer *best = nullptr;
    for (timer &t : timers)
        if (t.due <= clock_ms && (!best || t.due < best->due)) best = &t;
    if (!best) return false;
    *msg = MSG{};
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->time = (DWORD)clock_ms;
    best->due = clock_ms + (best->interval ? best->interval : 1);
    return true;
}

bool take_message(MSG *msg) {
    deliver_shell_messages();
    if (char_pending) {
        char_pending = false;
        *msg = pending_char;
        return true;
    }
    if (PeekMessageW(msg, nullptr, 0, 0, PM_REMOVE | PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE))
        return true;
    if (take_input(msg)) return true;
    if (PeekMessageW(msg, nullptr, 0, 0, PM_REMOVE)) return true;
    return take_timer(msg);
}

} // namespace

void send_from_shell(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    shell_messages.push_back({hwnd, message, wParam, lParam});
    if (!scripted) wake_taskbar();
}

void deliver_shell_messages() {
    while (!shell_messages.empty()) {
        shell_message m = shell_messages.front();
        shell_messages.pop_front();
        if (IsWindow(m.hwnd)) SendMessageW(m.hwnd, m.message, m.wParam, m.lParam);
    }
}

void queue_stylus(UINT message, int x, int y) {
    input_event e;
    e.kind = input_event::stylus;
    e.message = message;
    e.x = x;
    e.y = y;
    events.push_back(std::move(e));
}

void queue_key(unsigned vk, wchar_t ch) {
    input_event e;
    e.kind = input_event::key_down;
    e.vk = vk;
    e.ch = ch;
    events.push_back(e);
    e.kind = input_event::key_up;
    events.push_back(std::move(e));
}

void queue_action(std::function<void()> fn) {
    input_event e;
    e.kind = input_event::action;
    e.fn = std::move(fn);
    events.push_back(std::move(e));
}

unsigned long long now_ms() {
    return clock_ms;
}

bool advance_clock_one_ms() {
    clock_ms++;
    return true;
}

bool script_finished() {
    return script_over;
}

} // namespace shim

BOOL ShimGetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!shim::scripted || shim::script_over)
        return GetMessageW(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax);
    for (;;) {
        bool taken = shim::take_message(lpMsg);
        if (!taken) {
            shim::run_idle_callbacks();
            taken = shim::take_message(lpMsg);
        }
        if (taken) {
            if (lpMsg->message == WM_QUIT) return FALSE;
            // The program dispatches what it takes.
            shim::trace_message(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
            return TRUE;
        }
        if (!shim::run_next_command()) {
            shim::script_over = true;
            *lpMsg = MSG{};
            lpMsg->message = WM_QUIT;
            return FALSE;
        }
    }
}

// A scripted key press makes the character it was pressed for; other keys are the desktop's.
BOOL ShimTranslateMessage(const MSG *lpMsg) {
    if (!shim::scripted) return TranslateMessage(lpMsg);
    if (lpMsg && lpMsg->message == WM_KEYDOWN && lpMsg->hwnd == shim::last_key_window &&
        lpMsg->wParam == shim::last_key_vk && lpMsg->lParam == 1) {
        shim::last_key_window = nullptr;
        if (!shim::last_key_ch) return FALSE;
        shim::pending_char = *lpMsg;
        shim::pending_char.message = WM_CHAR;
        shim::pending_char.wParam = shim::last_key_ch;
        shim::char_pending = true;
        return TRUE;
    }
    return TranslateMessage(lpMsg);
}

// A scripted run's timers fall due on the virtual clock; otherwise they are the desktop's.
UINT_PTR ShimSetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    if (!shim::scripted) return SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc);
    for (shim::timer &t : shim::timers)
        if (t.hwnd == hWnd && t.id == nIDEvent) {
            t.interval = uElapse;
            t.due = shim::clock_ms + (uElapse ? uElapse : 1);
            return nIDEvent;
        }
    shim::timers.push_back({hWnd, nIDEvent, uElapse, shim::clock_ms + (uElapse ? uElapse : 1)});
    return nIDEvent;
}

BOOL ShimKillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    if (!shim::scripted) return KillTimer(hWnd, uIDEvent);
    for (size_t i = 0; i < shim::timers.size(); i++)
        if (shim::timers[i].hwnd == hWnd && shim::timers[i].id == uIDEvent) {
            shim::timers.erase(shim::timers.begin() + (long)i);
            return TRUE;
        }
    return FALSE;
}
