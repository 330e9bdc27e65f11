// Timers of the window manager. Stands in for SetTimer/KillTimer: per-window ids, a due
// time on the device clock, at most one pending WM_TIMER per timer (the tick is made when
// the message loop takes it, so it is a state of the timer, not a queue entry), no lower
// bound on the period beyond 1 ms. Ticks that fell due while other messages were handled are
// not queued up: once a tick is taken the next falls due one period after it was taken.
#include "device/device.h"
#include "internal.h"

#include <algorithm>

namespace plat {

namespace {
struct timer {
    HWND owner;
    UINT_PTR id;
    uint32_t period_ms;
    uint64_t due_ms;
    TIMERPROC proc;
};
std::vector<timer> timers;
UINT_PTR next_thread_timer_id = 0x7FF0;

auto find_timer(HWND hwnd, UINT_PTR id) {
    return std::find_if(timers.begin(), timers.end(),
                        [&](const timer &t) { return t.owner == hwnd && t.id == id; });
}
} // namespace

void kill_window_timers(HWND hwnd) {
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const timer &t) { return t.owner == hwnd; }),
                 timers.end());
}

uint64_t next_timer_due() {
    uint64_t next = UINT64_MAX;
    for (const timer &t : timers)
        next = std::min(next, t.due_ms);
    return next;
}

uint64_t next_timer_due_ms() {
    return next_timer_due();
}

bool timer_running(HWND hwnd, UINT_PTR id) {
    return find_timer(hwnd, id) != timers.end();
}

bool take_due_timer(MSG *msg, bool remove) {
    uint64_t now = now_ms();
    timer *best = nullptr;
    for (timer &t : timers)
        if (t.due_ms <= now && (!best || t.due_ms < best->due_ms)) best = &t;
    if (!best) return false;
    *msg = MSG{};
    msg->hwnd = best->owner;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->lParam = (LPARAM)best->proc;
    msg->time = (DWORD)now;
    if (remove) best->due_ms = now + best->period_ms;
    return true;
}

} // namespace plat

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    if (hWnd && !plat::find_window(hWnd)) return 0;
    if (!hWnd && (nIDEvent == 0 || plat::find_timer(nullptr, nIDEvent) == plat::timers.end()))
        nIDEvent = plat::next_thread_timer_id++;
    // A zero period would tick without end at one instant of the clock.
    uint32_t period = uElapse ? uElapse : 1;
    uint64_t due = plat::now_ms() + period;
    auto it = plat::find_timer(hWnd, nIDEvent);
    if (it != plat::timers.end()) {
        it->period_ms = period;
        it->due_ms = due;
        it->proc = lpTimerFunc;
    } else {
        plat::timers.push_back({hWnd, nIDEvent, period, due, lpTimerFunc});
    }
    return hWnd && nIDEvent == 0 ? 1 : nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    auto it = plat::find_timer(hWnd, uIDEvent);
    if (it == plat::timers.end()) return FALSE;
    plat::timers.erase(it);
    return TRUE;
}
