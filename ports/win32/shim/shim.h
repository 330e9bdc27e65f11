// What the shim's parts share: the output lines, the phone's screen and shell, the scripted
// input queue and virtual clock, and the observation of the program's windows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace shim {

// The phone's screen and shell bars, in device pixels at the desktop's origin.
constexpr int bar_height = 26;
constexpr int panel_height = 80;
constexpr WPARAM spi_setsipinfo = 224;
constexpr WPARAM settingchange_reset = 0x3002;

// Output: one line each, in the replay host's format, to the file the run names (standard
// output when it names none).
void open_output(const std::wstring &path);
void emit(const std::string &line);
void close_output();
std::string to_utf8(const std::wstring &text);
std::wstring to_wide(const std::string &utf8);

// The screen: its size for the current rotation, and the turn.
int screen_width();
int screen_height();
int screen_rotation();
void set_rotation(int degrees);
void turn_screen(int degrees);

// The shell: the taskbar, the menu bars, the input panel and the work area.
void shell_start();
void shell_layout();
RECT work_area();
bool sip_up();
void raise_panel();
void lower_panel();
void toggle_panel();
void press_softkey(int which);
void run_idle_callbacks();
void on_idle(std::function<void()> fn);

// Windows the phone would list: the shell's and the program's top-level windows.
void remember_top_level(HWND hwnd);
std::vector<HWND> top_level_windows();
HWND program_main_window();
bool is_program_window(HWND top_level);

// Scripted input, taken by the message loop after posted messages and before paints and
// timers, as the phone's input queue is.
void queue_stylus(UINT message, int x, int y);
void queue_key(unsigned vk, wchar_t ch);
void queue_action(std::function<void()> fn);

// A message the phone's shell, another process there, sends: the window receives it when its
// thread next looks for a message, ahead of everything posted (the desktop refuses to post
// WM_SETTINGCHANGE, and a send from the same thread would arrive in the middle of the
// program's own handling).
void send_from_shell(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers the shell's messages not yet received; without a script the taskbar does, woken
// by a message of its own.
void deliver_shell_messages();
void wake_taskbar();

// The script: read whole before the program starts; its commands run one at a time when the
// message loop is idle. run_next_command returns false at the end of the script. Without a
// script (scripted false) the loop, the timers and the keys are the desktop's own.
extern bool scripted;
bool script_finished();
bool load_script(const std::wstring &path, std::string &error);
void run_before_start();
bool run_next_command();

// The virtual clock: timers fall due only as a script's wait moves it.
unsigned long long now_ms();
bool advance_clock_one_ms();

// Observation: the message trace (trace_message keeps the messages of the program's
// windows) and the texts of the main window's last paint.
void set_tracing(bool on);
void trace_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
std::vector<std::string> dump_lines();

} // namespace shim
