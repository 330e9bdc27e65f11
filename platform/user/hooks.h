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
void set_find_window_fallback(std::function<HWND(const std::u16string &, const std::u16string &)> fn);

// Called whenever the foreground window or a top-level window's title changes.
void set_foreground_changed_hook(std::function<void()> fn);

} // namespace plat
