// The device's binding to its host: the host and the options it was started with, the clock
// (GetTickCount and the device's millisecond clock come from the host, so replay runs on
// virtual time), the work area and the clipboard.
#include "device/device.h"

#include <stdexcept>

namespace plat {

namespace {
host *the_host = nullptr;
device_options the_options;
RECT the_work_area = {0, 0, 0, 0};
std::u16string the_clipboard;
} // namespace

void device_init(host &h, const device_options &options) {
    the_host = &h;
    the_options = options;
    set_screen_rotation(options.rotation == 90 || options.rotation == 180 || options.rotation == 270
                            ? options.rotation
                            : 0);
    the_work_area = {0, 0, screen_width(), screen_height()};
}

host &current_host() {
    if (!the_host) throw std::logic_error("the device has not been started");
    return *the_host;
}

const device_options &current_options() {
    return the_options;
}

uint64_t now_ms() {
    return the_host ? the_host->now_ms() : 0;
}

RECT work_area() {
    return the_work_area;
}
void set_work_area(const RECT &rc) {
    the_work_area = rc;
}

void set_clipboard_text(const std::u16string &text) {
    the_clipboard = text;
}
std::u16string clipboard_text() {
    return the_clipboard;
}

} // namespace plat

DWORD GetTickCount(void) {
    return (DWORD)plat::now_ms();
}
