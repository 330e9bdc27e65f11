// Where a host started from the command line finds the device's standard files. An
// installed copy keeps them in its data folder, reached from the folder of the running
// executable; a copy run where it was built uses the build tree's folder. The environment
// can name another folder, for tests and for trying a changed skin. The device's fonts are
// looked for there before a host starts, so that a folder without them is said at once
// instead of drawing a screen without text.
#include "plat/host.h"

#include "device/device.h"
#include "gdi/device_fonts.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {
bool is_directory(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder of the running executable, empty when the system does not tell.
std::string executable_dir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    if (n <= 0 || (size_t)n >= sizeof buf) return {};
    std::string path(buf, (size_t)n);
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash == 0 ? 1 : slash);
}
} // namespace

std::string standard_files_dir() {
    const char *env = std::getenv("TAVORIN_DEVICE_FILES");
    if (env && *env) return env;
    std::string relative = TAVORIN_FILES_FROM_BIN;
    std::string exe_dir = executable_dir();
    if (!relative.empty() && !exe_dir.empty()) {
        std::string installed = exe_dir + "/" + relative;
        if (is_directory(installed)) return installed;
    }
    return TAVORIN_DEVICE_FILES_DIR;
}

file_check check_regular_file(const std::string &path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return file_check::unreadable;
    struct stat st;
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular ? file_check::regular : file_check::not_regular;
}

std::string device_fonts_problem(const std::string &files_dir) {
    std::string folder, missing;
    for (const char16_t *file : gdi::all_device_font_files()) {
        std::string path = files_dir;
        for (char c : to_utf8(file))
            path += c == '\\' ? '/' : c;
        size_t slash = path.rfind('/');
        folder = path.substr(0, slash);
        if (check_regular_file(path) != file_check::regular)
            missing += (missing.empty() ? "" : ", ") + path.substr(slash + 1);
    }
    if (missing.empty()) return {};
    return "the device's fonts are missing or unreadable in " + folder + " (" + missing + ")";
}

} // namespace plat
