// The device's own state shared by the platform's pieces: the host it runs on, the screen
// surface, the work area, the program's resources, device files and the output channels.
// Internal to the platform; hosts use host.h, programs the public headers.
#pragma once

#include "plat/dump_lines.h"
#include "plat/host.h"
#include "windows.h"

#include <pixman.h>
#include <functional>
#include <string>

namespace plat {

host &current_host();
uint64_t now_ms();

// The screen surface (32 bits a pixel, x8r8g8b8) and its damage, reported to the host.
pixman_image_t *screen();
void screen_damage(const RECT &screen_rc);
// What drawing code calls after writing boxes of an image: when the image is the screen,
// the boxes (its coordinates, clipped to it here) become damage. Any other image is ignored,
// so a caller need not know where it drew.
void screen_written(pixman_image_t *image, const pixman_box32_t *boxes, int count);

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

// Binds the device to its host and options and creates the screen in the start orientation.
// Called by device_start before anything else.
void device_init(host &h, const device_options &options);
const device_options &current_options();

// Turns the screen: replaces the surface by a black one of the new orientation's size.
// degrees is 0, 90, 180 or 270; anything else is ignored.
void set_screen_rotation(int degrees);
// The current orientation as a DMDO_ value.
DWORD screen_dmdo();

// ChangeDisplaySettingsEx asking for a new orientation calls this (set by the boot piece,
// which turns the device through its input queue).
void set_rotation_request_handler(std::function<void(int degrees)> fn);

// Hands the screen damage gathered since the last call to the host.
void present_damage();
// How many times damage was handed to the host: what the screen shows can only have changed
// when this moved.
uint64_t screen_present_count();
bool has_damage();

// Text as the replay contract prints it: in double quotes, with " and \ escaped.
using lines::quoted;

// Script overrides of device files: a device path mapped to a host file, or removed.
void set_device_file(const std::u16string &device_path, const std::string &host_path);
void remove_device_file(const std::u16string &device_path);

// The device's file descriptors, watched by the host's wait through device_event_fd:
// on_ready runs from the message loop while fd is readable. False when fd cannot be
// watched. unwatch_fd before closing a watched descriptor.
bool watch_fd(int fd, std::function<void()> on_ready);
void unwatch_fd(int fd);
// Runs the callbacks of the watched descriptors that are readable now; never blocks.
void run_ready_fds();

// The largest image of an icon from LoadIconW, as PNG bytes. False for an unknown icon.
bool icon_png(HICON icon, const void **data, DWORD *size);

} // namespace plat
