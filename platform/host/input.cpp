// Input from the hosts, queued in order with the rest of the device's input: the stylus
// and keys go to the window manager's input queue; turning the screen, the soft keys and
// pasting, and the user closing the program, are device actions run when the message loop
// reaches them. Turning the screen
// replaces the surface, lets the shell place its windows and set the new work area, fits the
// programs' full-width windows to it, sends WM_SETTINGCHANGE with SETTINGCHANGE_RESET to every
// top-level window and repaints everything.
#include "device/device.h"
#include "shell/shell.h"
#include "user/hooks.h"

namespace plat {

// The key numbers hosts send are the device's own.
static_assert(vk::back == VK_BACK && vk::space == VK_SPACE && vk::end == VK_END &&
                  vk::home == VK_HOME && vk::left == VK_LEFT && vk::right == VK_RIGHT &&
                  vk::oem_minus == VK_OEM_MINUS && vk::oem_period == VK_OEM_PERIOD,
              "plat::vk must match the VK_ values of windows.h");

namespace {
void turn_screen(int degrees) {
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return;
    if (degrees == screen_rotation()) return;
    int old_width = screen_width();
    set_screen_rotation(degrees);
    shell_layout();
    fit_full_width_windows(old_width);
    send_notify_to_top_level_windows(WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
    invalidate_everything();
}
} // namespace

void input_stylus_down(int x, int y) {
    queue_stylus(WM_LBUTTONDOWN, x, y);
}
void input_stylus_move(int x, int y) {
    queue_stylus(WM_MOUSEMOVE, x, y);
}
void input_stylus_up(int x, int y) {
    queue_stylus(WM_LBUTTONUP, x, y);
}

void input_key(unsigned vk, char16_t ch, bool ctrl, bool shift) {
    queue_key(vk, ch, ctrl, shift);
}

void input_rotate(int degrees) {
    queue_input_action([degrees]() { turn_screen(degrees); });
}

void input_softkey(int which) {
    queue_input_action([which]() { shell_softkey(which); });
}

std::string_view paste_prefix(std::string_view utf8) {
    if (utf8.size() <= paste_limit_bytes) return utf8;
    size_t n = paste_limit_bytes;
    // utf8[n] is the first byte left out: while it continues a sequence, that sequence
    // started before the cut and goes too.
    while (n > 0 && ((unsigned char)utf8[n] & 0xC0) == 0x80)
        --n;
    return utf8.substr(0, n);
}

void input_paste(std::string_view utf8) {
    queue_input_action([text = to_utf16(std::string(paste_prefix(utf8)))]() {
        set_clipboard_text(text);
        if (HWND focus = GetFocus()) SendMessageW(focus, WM_PASTE, 0, 0);
    });
}

void input_close() {
    queue_input_action([]() {
        if (HWND main = program_main_window())
            PostMessageW(main, WM_CLOSE, 0, 0);
        else
            PostQuitMessage(0);
    });
}

} // namespace plat
