// What the window manager offers the rest of the platform beyond the public calls: window
// ownership by program, the top-level window list, idle callbacks and the hooks through
// which the shell joins single-instance lookups across devices and processes.
// Internal to the platform.
#pragma once

#include "windows.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {

// Which program a window belongs to. Windows created by the platform itself (taskbar, menu
// bar, input panel) belong to the device; windows created during WinMain to the program;
// decoys and stand-ins for windows of other processes to other programs.
enum class window_owner { device, program, other };
window_owner owner_of(HWND hwnd);

// Creates a hidden-from-input top-level window of another program (a replay decoy, or the
// stand-in for a window of another process). on_foreground runs when SetForegroundWindow
// reaches it.
HWND create_foreign_window(const std::u16string &class_name, const std::u16string &title,
                           std::function<void()> on_foreground);

// Top-level windows, front to back.
std::vector<HWND> top_level_windows();

// Runs fn once, the next time the message loop finds nothing to do.
void on_idle(std::function<void()> fn);

// FindWindowW asks this when no window of this device matches (class and title both);
// it may return a stand-in from create_foreign_window, or null.
void set_find_window_fallback(
    std::function<HWND(const std::u16string &, const std::u16string &)> fn);

// Called whenever the foreground window or a top-level window's title changes.
void set_foreground_changed_hook(std::function<void()> fn);

// While one lives, the windows created belong to the device from their first message on,
// even while the program runs: the shell makes its own windows (the menu bar, the input
// panel, the taskbar) inside one.
class device_windows_scope {
  public:
    device_windows_scope();
    ~device_windows_scope();
    device_windows_scope(const device_windows_scope &) = delete;
    device_windows_scope &operator=(const device_windows_scope &) = delete;
};

// While set, new windows belong to the program (set by device_run_program around WinMain).
void set_program_running(bool running);

// The program's main window: its first top-level window that still exists; null if none.
HWND program_main_window();

// What the dump reads of a window without asking it: its class name, its own title
// (the text DefWindowProcW keeps), and its children front to back.
std::u16string window_class_name(HWND hwnd);
std::u16string window_title(HWND hwnd);
std::vector<HWND> child_windows(HWND hwnd);

// The icon of a window's class (WNDCLASSW::hIcon); null if none.
HICON class_icon(HWND hwnd);

// Input, queued in arrival order and turned into window messages when the message loop takes
// it: stylus events at screen coordinates (hit-tested and captured then), a key press (a
// WM_KEYDOWN and a WM_KEYUP to the focus window; TranslateMessage makes WM_CHAR from ch), and
// device actions that must run in order with the input (rotation, soft keys, paste).
void queue_stylus(UINT message, int screen_x,
                  int screen_y); // WM_LBUTTONDOWN/WM_MOUSEMOVE/WM_LBUTTONUP
void queue_key(unsigned vk, char16_t ch, bool ctrl, bool shift);
void queue_input_action(std::function<void()> fn);

// Runs the message handling until nothing is left at the current time; WM_QUIT is dropped.
void run_until_idle();

// When the next timer falls due on the device clock (UINT64_MAX when no timer runs).
uint64_t next_timer_due_ms();
// Whether the window has a timer of that id running.
bool timer_running(HWND hwnd, UINT_PTR id);

// Makes the next GetMessageW that finds nothing to do return FALSE (as for WM_QUIT with
// code 0), so a host can end a running program's loop cleanly. Cleared when taken.
void request_loop_stop();

// Called at every BeginPaint (begin true) and EndPaint (begin false) of any window.
void set_paint_hook(std::function<void(HWND hwnd, bool begin)> fn);

// Called before every call of a window's procedure through its slot (every message sent or
// dispatched to it); none when null, the default.
void set_message_hook(std::function<void(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)> fn);

// Screen-wide repaint: every window is invalidated whole and uncovered screen is cleared.
void invalidate_everything();

// MoveWindow for every top-level window of the programs whose width is the given width, to
// the work area (used after the screen turned).
void fit_full_width_windows(int old_screen_width);

// Sends a message to every top-level window as a broadcast from the shell's process arrives:
// each window's procedure is called the next time the message loop looks for a message,
// before anything posted or queued is taken.
void send_notify_to_top_level_windows(UINT message, WPARAM wParam, LPARAM lParam);

} // namespace plat
