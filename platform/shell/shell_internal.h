// What the shell's files share: the sizes of its bars, its windows, the input panel's
// state and the drawing helpers that give the bars and the keypad their look. Internal to
// platform/shell.
#pragma once

#include "plat/access.h"
#include "windows.h"

#include <string>
#include <vector>

namespace plat {

// Heights of the taskbar at the top and of the menu bar at the bottom, and of the keypad.
constexpr int shell_bar_height = 26;
constexpr int shell_panel_height = 80;

// The taskbar's timers: the clock's minute and the single-instance peers' time limit.
constexpr UINT_PTR taskbar_clock_timer = 1;
constexpr UINT_PTR taskbar_instances_timer = 2;

// The shell's windows (null before shell_start).
HWND taskbar_window();
HWND input_panel_window();

// Creating the windows (each file registers its class on first use).
HWND create_taskbar();
HWND create_input_panel();
HWND create_device_menu_bar();

// Places every menu bar at the bottom of the current screen.
void place_menu_bars();
// Removes the menu bars whose owner window no longer exists.
void prune_menu_bars();

// The input panel: raised or lowered at once, with the work area and the broadcast of
// WM_SETTINGCHANGE (SPI_SETSIPINFO) that follow a change; toggled by the menu bar's button.
void raise_input_panel();
void lower_input_panel();
void toggle_input_panel();
// The work area for the current screen and input panel.
RECT shell_work_area();

// Single instance across processes: drops the peers that did not send a whole request in
// time and resumes accepting after a pause (from the taskbar's timer, which runs only
// while there is such work).
void instances_on_timer();

// The shell's windows as the off-screen model shows them, in screen pixels: the taskbar's
// title and clock, the front menu bar's keys, the input panel's keys while it is up.
void taskbar_access_nodes(std::vector<access_node> &out);
void menu_bar_access_nodes(std::vector<access_node> &out);
void input_panel_access_nodes(std::vector<access_node> &out);
// A node of a shell window: rc in the window's client coordinates.
access_node shell_node(HWND hwnd, access_role role, const std::u16string &name, RECT rc);

// Drawing helpers (shell_draw.cpp).
// Follows a key press in a keyed window for WM_LBUTTONDOWN, WM_MOUSEMOVE and WM_LBUTTONUP,
// given the key under the stylus (no_key for none) and the window's pressed key, which it
// updates and repaints. Returns the key tapped when the stylus comes up on the key it went
// down on, else no_key.
constexpr int no_key = -1;
int track_key_press(HWND hwnd, UINT msg, int key_under, int *pressed);

void draw_vertical_gradient(HDC dc, const RECT &rc, COLORREF top, COLORREF bottom);
void fill_solid(HDC dc, const RECT &rc, COLORREF color);
// A rectangle with its four corner pixels left out, which reads as slightly rounded.
void fill_rounded(HDC dc, const RECT &rc, COLORREF color);
void draw_label(HDC dc, const std::u16string &text, RECT rc, UINT format, COLORREF color,
                int height, bool bold);

} // namespace plat
