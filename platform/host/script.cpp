// What a scripting host may change on the device, handed on to the pieces that own it:
// the window manager (loop, timers, decoy windows), the registry, the device's files, the
// screen and the dump.
#include "plat/script.h"

#include "device/device.h"
#include "host/dump.h"
#include "registry/registry.h"
#include "user/hooks.h"

namespace plat::script {

void stop_loop() {
    request_loop_stop();
}

uint64_t next_timer_due_ms() {
    return plat::next_timer_due_ms();
}

std::vector<std::string> dump_lines() {
    return plat::dump_lines();
}

void trace_messages(std::function<void(const std::string &)> fn) {
    plat::trace_messages(std::move(fn));
}

void registry_set_dword(const std::string &key, const std::string &name, uint32_t value) {
    plat::registry_set_dword(plat::to_utf16(key), plat::to_utf16(name), value);
}

void registry_remove(const std::string &key, const std::string &name) {
    plat::registry_remove(plat::to_utf16(key), plat::to_utf16(name));
}

void replace_device_file(const std::string &device_path, const std::string &host_path) {
    set_device_file(plat::to_utf16(device_path), host_path);
}

void remove_device_file(const std::string &device_path) {
    plat::remove_device_file(plat::to_utf16(device_path));
}

void create_decoy_window(const std::string &class_name, const std::string &title) {
    create_foreign_window(plat::to_utf16(class_name), plat::to_utf16(title), nullptr);
}

uint32_t screen_pixel(int x, int y) {
    pixman_image_t *s = screen();
    const uint32_t *row = pixman_image_get_data(s) + (size_t)y * (pixman_image_get_stride(s) / 4);
    return row[x] & 0xFFFFFF;
}

std::u16string to_utf16(const std::string &utf8) {
    return plat::to_utf16(utf8);
}

} // namespace plat::script
