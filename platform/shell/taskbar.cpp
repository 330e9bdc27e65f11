// The taskbar: the shell's strip across the top of the screen, 26 pixels high, showing the
// title of the program window in front at the left and the time (HH:MM, from the device's
// wall clock) at the right over a dark gradient. It repaints when the window in front or
// its title changes and when the minute changes; such a change also lets the menu bars of
// windows that are gone be removed. Its second timer times out the single-instance socket's
// peers while any is being served. It takes no input.
#include "shell/shell_internal.h"

#include "device/device.h"
#include "user/hooks.h"

#include <cstdio>

namespace plat {

namespace {

const WCHAR class_name[] = u"Taskbar";
HWND the_taskbar = nullptr;
int64_t shown_minute = -1;

int64_t current_minute() {
    return current_host().local_time_s() / 60;
}

// Starts the clock timer so that it falls due when the next minute begins.
void schedule_clock(HWND hwnd) {
    int64_t s = current_host().local_time_s();
    int64_t into_minute = ((s % 60) + 60) % 60;
    SetTimer(hwnd, taskbar_clock_timer, (UINT)((60 - into_minute) * 1000), nullptr);
}

std::u16string clock_text() {
    int64_t minutes = current_minute();
    int64_t day_minute = ((minutes % 1440) + 1440) % 1440;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", (int)(day_minute / 60), (int)(day_minute % 60));
    return to_utf16(buf);
}

std::u16string front_title() {
    HWND front = GetForegroundWindow();
    if (!front || owner_of(front) == window_owner::device) return std::u16string();
    // The title the window manager keeps, read without calling into the program mid-paint.
    return window_title(front);
}

// Where the clock and the title stand in the bar's client area.
constexpr int clock_width = 56;
RECT clock_rect(const RECT &rc) {
    return {rc.right - clock_width, rc.top, rc.right - 6, rc.bottom - 1};
}
RECT title_rect(const RECT &rc) {
    return {rc.left + 6, rc.top, rc.right - clock_width - 4, rc.bottom - 1};
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    draw_vertical_gradient(dc, rc, RGB(74, 78, 90), RGB(14, 15, 20));
    RECT line = {rc.left, rc.bottom - 1, rc.right, rc.bottom};
    fill_solid(dc, line, RGB(0, 0, 0));

    shown_minute = current_minute();
    draw_label(dc, clock_text(), clock_rect(rc), DT_RIGHT, RGB(255, 255, 255), 16, true);
    draw_label(dc, front_title(), title_rect(rc), DT_LEFT, RGB(235, 238, 245), 16, true);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK taskbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (wParam == taskbar_clock_timer) {
            if (current_minute() != shown_minute) InvalidateRect(hwnd, nullptr, FALSE);
            schedule_clock(hwnd);
        } else if (wParam == taskbar_instances_timer) {
            instances_on_timer();
        }
        return 0;
    case WM_DESTROY:
        if (hwnd == the_taskbar) the_taskbar = nullptr;
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void taskbar_access_nodes(std::vector<access_node> &out) {
    if (!the_taskbar || !IsWindowVisible(the_taskbar)) return;
    RECT rc;
    GetClientRect(the_taskbar, &rc);
    std::u16string title = front_title();
    if (!title.empty())
        out.push_back(shell_node(the_taskbar, access_role::title, title, title_rect(rc)));
    out.push_back(shell_node(the_taskbar, access_role::clock, clock_text(), clock_rect(rc)));
}

HWND taskbar_window() {
    return the_taskbar;
}

HWND create_taskbar() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = taskbar_proc;
    wc.lpszClassName = class_name;
    RegisterClassW(&wc);
    {
        device_windows_scope shell;
        the_taskbar =
            CreateWindowExW(WS_EX_TOPMOST, class_name, u"", WS_POPUP | WS_VISIBLE, 0, 0,
                            screen_width(), shell_bar_height, nullptr, nullptr, nullptr, nullptr);
    }
    if (the_taskbar) {
        schedule_clock(the_taskbar);
        set_foreground_changed_hook([]() {
            if (the_taskbar) InvalidateRect(the_taskbar, nullptr, FALSE);
            // The window in front went away or changed: a bar it left behind goes too, once
            // the window manager is done with the change.
            on_idle(prune_menu_bars);
        });
    }
    return the_taskbar;
}

} // namespace plat
