// The device's file system: a device path such as \Windows\unit_length.png names a file in
// the folder of the device's standard files (files_dir/Windows/unit_length.png). Scripts may
// put a host file in place of a device file or remove one. Names are matched exactly; "."
// and ".." components are refused so no path leads outside the device's folder.
#include "device/device.h"

#include <map>
#include <optional>
#include <sys/stat.h>

namespace plat {

namespace {
// Overrides by normalised device path: a host path, or nullopt for a removed file.
std::map<std::u16string, std::optional<std::string>> overrides;

// Backslashes and slashes both separate; the result starts with one backslash and has no
// empty components. Empty when the path has a "." or ".." component.
std::u16string normalise(const std::u16string &path) {
    std::u16string out;
    std::u16string part;
    auto flush = [&]() -> bool {
        if (part.empty()) return true;
        if (part == u"." || part == u"..") return false;
        out += u'\\';
        out += part;
        part.clear();
        return true;
    };
    for (char16_t c : path) {
        if (c == u'\\' || c == u'/') {
            if (!flush()) return {};
        } else {
            part += c;
        }
    }
    if (!flush()) return {};
    return out;
}

bool is_regular_file(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

void set_device_file(const std::u16string &device_path, const std::string &host_path) {
    std::u16string key = normalise(device_path);
    if (!key.empty()) overrides[key] = host_path;
}

void remove_device_file(const std::u16string &device_path) {
    std::u16string key = normalise(device_path);
    if (!key.empty()) overrides[key] = std::nullopt;
}

std::string device_file_path(LPCWSTR device_path) {
    if (!device_path) return {};
    std::u16string key = normalise(device_path);
    if (key.empty()) return {};
    auto it = overrides.find(key);
    if (it != overrides.end()) {
        if (!it->second || !is_regular_file(*it->second)) return {};
        return *it->second;
    }
    std::string path = current_options().files_dir;
    for (char16_t c : key)
        path += c == u'\\' ? std::string("/") : to_utf8(std::u16string(1, c));
    return is_regular_file(path) ? path : std::string();
}

} // namespace plat
