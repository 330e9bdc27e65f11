// The device shell's start and layout, and the shell calls programs make on activation and
// setting changes. Stands in for SHInitExtraControls (nothing to initialise),
// SHHandleWMActivate (records whether the window is active) and SHHandleWMSettingChange
// (after the input panel moved or the screen turned, fits a window that spans the screen's
// width between the taskbar and the input panel or the menu bar).
#include "shell/shell.h"
#include "shell/shell_internal.h"

#include "aygshell.h"
#include "device/device.h"

namespace plat {

void shell_start() {
    create_taskbar();
    create_device_menu_bar();
    create_input_panel();
    shell_layout();
}

void shell_layout() {
    int w = screen_width(), h = screen_height();
    if (HWND taskbar = taskbar_window()) MoveWindow(taskbar, 0, 0, w, shell_bar_height, TRUE);
    place_menu_bars();
    if (HWND panel = input_panel_window())
        MoveWindow(panel, 0, h - shell_bar_height - shell_panel_height, w, shell_panel_height,
                   TRUE);
    set_work_area(shell_work_area());
}

} // namespace plat

BOOL SHInitExtraControls(void) {
    return TRUE;
}

BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO *psai,
                        DWORD dwFlags) {
    if (psai) psai->fActive = LOWORD(wParam) != WA_INACTIVE ? 1 : 0;
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO *psai) {
    if (psai) psai->fSipUp = plat::shell_sip_up() ? 1 : 0;
    if (wParam != SPI_SETSIPINFO && wParam != SETTINGCHANGE_RESET) return TRUE;
    RECT rc;
    if (GetParent(hwnd) || !GetWindowRect(hwnd, &rc)) return TRUE;
    if (rc.left != 0 || rc.right != plat::screen_width()) return TRUE;
    RECT area = plat::shell_work_area();
    if (rc.top != area.top || rc.bottom != area.bottom)
        MoveWindow(hwnd, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    return TRUE;
}
