// The message queue of the window manager. Stands in for SendMessageW (the procedure is
// called at once, re-entrantly), PostMessageW, PostQuitMessage, GetMessageW, PeekMessageW,
// TranslateMessage (WM_CHAR from the character of a key-down), TranslateAcceleratorW (no
// accelerator table exists, so it never translates) and DispatchMessageW. Messages the shell
// sends to the program's windows as another process would (a SendNotifyMessage broadcast such
// as WM_SETTINGCHANGE, which may not be posted) wait until GetMessageW or PeekMessageW next
// looks, which calls their procedure before taking anything. GetMessageW then takes,
// in this order: posted messages, WM_QUIT, input, WM_PAINT for a window with a non-empty
// update region, WM_TIMER for a due timer. With nothing to take it runs the idle callbacks,
// presents the screen damage and waits on the host until the next timer falls due, then
// serves the device's file descriptors that became ready. The
// window and message-range filters of GetMessageW and PeekMessageW are not supported: every
// message of the device's one thread is taken.
#include "device/device.h"
#include "internal.h"

#include <algorithm>
#include <deque>

namespace plat {

int dispatch_depth = 0;

namespace {
std::deque<MSG> posted;
std::deque<MSG> sent_from_outside;
bool quit_posted = false;
int quit_code = 0;
bool stop_requested = false;
std::vector<std::function<void()>> idle_callbacks;
// Input already turned into a message by a PeekMessageW that did not remove it.
bool have_peeked_input = false;
MSG peeked_input;

bool run_idle_callbacks() {
    if (idle_callbacks.empty()) return false;
    std::vector<std::function<void()>> now;
    now.swap(idle_callbacks);
    for (auto &fn : now)
        fn();
    return true;
}

// Calls the procedure of each message sent from outside the thread, in the order sent.
void deliver_sent_messages() {
    while (!sent_from_outside.empty()) {
        MSG m = sent_from_outside.front();
        sent_from_outside.pop_front();
        SendMessageW(m.hwnd, m.message, m.wParam, m.lParam);
    }
}

bool take_message(MSG *msg, bool remove) {
    for (;;) {
        deliver_sent_messages();
        while (!posted.empty()) {
            MSG m = posted.front();
            if (m.hwnd && !find_window(m.hwnd)) {
                posted.pop_front(); // its window is gone
                continue;
            }
            if (remove) posted.pop_front();
            *msg = m;
            return true;
        }
        if (quit_posted) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = (WPARAM)quit_code;
            msg->time = (DWORD)now_ms();
            if (remove) quit_posted = false;
            return true;
        }
        if (have_peeked_input) {
            *msg = peeked_input;
            if (remove) have_peeked_input = false;
            return true;
        }
        if (input_pending()) {
            MSG m;
            if (!take_input(&m)) continue;
            if (m.message == WM_NULL && !m.hwnd) continue; // a device action ran; look again
            if (!remove) {
                peeked_input = m;
                have_peeked_input = true;
            }
            *msg = m;
            return true;
        }
        if (window *w = window_needing_paint()) {
            *msg = MSG{};
            msg->hwnd = w->handle;
            msg->message = WM_PAINT;
            msg->time = (DWORD)now_ms();
            return true;
        }
        return take_due_timer(msg, remove);
    }
}

char16_t char_of_key(unsigned vk, bool shift) {
    if (vk >= '0' && vk <= '9') return (char16_t)vk;
    if (vk >= 'A' && vk <= 'Z') return (char16_t)(shift ? vk : vk + 32);
    switch (vk) {
    case VK_BACK:
        return 8;
    case VK_SPACE:
        return u' ';
    case VK_RETURN:
        return 13;
    case VK_OEM_PERIOD:
        return u'.';
    case VK_OEM_MINUS:
        return u'-';
    default:
        return 0;
    }
}
} // namespace

void forget_window_messages(HWND hwnd) {
    for (auto it = posted.begin(); it != posted.end();)
        it = it->hwnd == hwnd ? posted.erase(it) : it + 1;
    for (auto it = sent_from_outside.begin(); it != sent_from_outside.end();)
        it = it->hwnd == hwnd ? sent_from_outside.erase(it) : it + 1;
    if (have_peeked_input && peeked_input.hwnd == hwnd) have_peeked_input = false;
}

void on_idle(std::function<void()> fn) {
    idle_callbacks.push_back(std::move(fn));
}

void request_loop_stop() {
    stop_requested = true;
}

void send_notify_to_top_level_windows(UINT message, WPARAM wParam, LPARAM lParam) {
    for (HWND h : top_level_windows()) {
        MSG m = {};
        m.hwnd = h;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        sent_from_outside.push_back(m);
    }
}

void run_until_idle() {
    MSG msg;
    for (;;) {
        if (dispatch_depth == 0) free_destroyed_windows();
        run_ready_fds();
        while (take_message(&msg, true)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!run_idle_callbacks()) break;
    }
    caret_place();
    present_damage();
}

} // namespace plat

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    plat::window *w = plat::find_window(hWnd);
    if (!w || !w->proc) return 0;
    WNDPROC proc = w->proc;
    ++plat::dispatch_depth;
    LRESULT r = proc(hWnd, Msg, wParam, lParam);
    --plat::dispatch_depth;
    return r;
}

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd && !plat::find_window(hWnd)) return FALSE;
    // Its lParam may point at a string, so it may only be sent, never posted.
    if (Msg == WM_SETTINGCHANGE) return FALSE;
    MSG m = {};
    m.hwnd = hWnd;
    m.message = Msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = (DWORD)plat::now_ms();
    plat::posted.push_back(m);
    return TRUE;
}

void PostQuitMessage(int nExitCode) {
    plat::quit_posted = true;
    plat::quit_code = nExitCode;
}

BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    MSG scratch;
    if (!lpMsg) lpMsg = &scratch;
    for (;;) {
        if (plat::dispatch_depth == 0) plat::free_destroyed_windows();
        if (plat::take_message(lpMsg, true)) return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        if (plat::run_idle_callbacks()) continue;
        plat::caret_place();
        plat::present_damage();
        if (plat::stop_requested) {
            plat::stop_requested = false;
            *lpMsg = MSG{};
            lpMsg->message = WM_QUIT;
            return FALSE;
        }
        plat::current_host().wait(std::min(plat::next_timer_due(), plat::caret_next_blink()));
        plat::run_ready_fds();
    }
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    MSG scratch;
    if (!lpMsg) lpMsg = &scratch;
    return plat::take_message(lpMsg, (wRemoveMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG *lpMsg) {
    if (!lpMsg || lpMsg->message != WM_KEYDOWN) return FALSE;
    char16_t ch;
    if (plat::last_key.hwnd == lpMsg->hwnd && plat::last_key.vk == lpMsg->wParam)
        ch = plat::last_key.ch;
    else
        ch = plat::char_of_key((unsigned)lpMsg->wParam, GetKeyState(VK_SHIFT) < 0);
    if (!ch) return FALSE;
    // The character is the very next message, ahead of anything posted before.
    MSG m = *lpMsg;
    m.message = WM_CHAR;
    m.wParam = ch;
    plat::posted.push_front(m);
    return TRUE;
}

int TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
    return 0;
}

LRESULT DispatchMessageW(const MSG *lpMsg) {
    if (!lpMsg) return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        if (lpMsg->hwnd && !plat::find_window(lpMsg->hwnd)) return 0;
        ++plat::dispatch_depth;
        ((TIMERPROC)lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        --plat::dispatch_depth;
        return 0;
    }
    if (!lpMsg->hwnd) return 0;
    return SendMessageW(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}
