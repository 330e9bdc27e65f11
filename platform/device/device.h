// The device's own state shared by the platform's pieces: the host it runs on, the screen
// surface, the work area, the program's resources, device files and the output channels.
// Internal to the platform; hosts use host.h, programs the public headers.
#pragma once

#include "host.h"
#include "windows.h"

#include <pixman.h>
#include <string>

namespace plat {

host &current_host();
uint64_t now_ms();

// The screen surface (32 bits a pixel, x8r8g8b8) and its damage, reported to the host.
pixman_image_t *screen();
void screen_damage(const RECT &screen_rc);

// The part of the screen between the taskbar and the menu bar or input panel.
RECT work_area();
void set_work_area(const RECT &rc);

// Resources of the module behind an instance handle, by type and name (integer ids or
// strings, as in RESOURCEENTRY). False when absent.
bool find_resource(HINSTANCE module, LPCWSTR type, LPCWSTR name, const void **data, DWORD *size);
HINSTANCE program_instance();

// Maps a device path such as \Windows\unit_length.png to a host file path; empty when the
// device has no such file.
std::string device_file_path(LPCWSTR device_path);

// The device clipboard (UTF-16 text).
void set_clipboard_text(const std::u16string &text);
std::u16string clipboard_text();

// Output channels: a debug line (without line end) and a trace line for the replay contract.
void debug_output(const std::u16string &line);
void trace(const std::string &utf8_line);

// UTF-8 <-> UTF-16.
std::string to_utf8(const std::u16string &s);
std::u16string to_utf16(const std::string &s);

} // namespace plat
