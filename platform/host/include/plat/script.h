// What a scripting host may do to the device beyond a user's input: end the program's
// message loop, step a virtual clock to the next timer, read the dump, change the
// registry and the device's files, put other programs' windows on the device and read the
// screen's pixels. Strings are UTF-8. Call after device_start, from the device's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat::script {

// The local time, in seconds since 1970-01-01, at which a virtual clock starts (2009-06-01
// 09:41), so the taskbar's clock reads the same in every scripted run.
constexpr int64_t virtual_clock_start_s = 1243849260;

// Ends the program's message loop cleanly: the next GetMessageW that finds nothing to do
// returns FALSE, as for WM_QUIT with code 0.
void stop_loop();

// When the next timer falls due on the device clock, in milliseconds (UINT64_MAX when no
// timer runs).
uint64_t next_timer_due_ms();

// The dump, one line each without line ends: "screen W H D", one "window ..."
// line per window (top-level windows front to back, each followed by its children),
// "edit ..." for a focus edit control, then the "text ..." lines of the program's main
// window's last paint.
std::vector<std::string> dump_lines();

// Hands each message the program's windows receive through their procedures (sent or
// dispatched, in the order they arrive) to fn as one line: "message CLASS 0xMSG 0xWPARAM
// 0xLPARAM", the class quoted. A null fn stops it; nothing is traced until asked.
void trace_messages(std::function<void(const std::string &line)> fn);

// Sets a DWORD value of the registry, creating its key; removes a value.
void registry_set_dword(const std::string &key, const std::string &name, uint32_t value);
void registry_remove(const std::string &key, const std::string &name);

// Makes the device path (such as \Windows\unit_area.png) show the host file's contents, or
// makes it missing.
void replace_device_file(const std::string &device_path, const std::string &host_path);
void remove_device_file(const std::string &device_path);

// A top-level window of another program, with the class and title FindWindowW matches.
void create_decoy_window(const std::string &class_name, const std::string &title);

// The screen pixel at (x, y), inside the screen, as 0xRRGGBB.
uint32_t screen_pixel(int x, int y);

// Writes the device screen as an 8-bit RGB PNG with fixed settings, so the same pixels give
// the same bytes. A FIFO nobody reads is an error, not a wait. False with a message when
// the file cannot be written.
bool write_screen_png(const std::string &path, std::string &error);

// UTF-8 text as the UTF-16 the device's keys and windows carry.
std::u16string to_utf16(const std::string &utf8);

} // namespace plat::script
