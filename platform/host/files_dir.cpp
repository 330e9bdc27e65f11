// Where a host started from the command line finds the device's standard files. An
// installed copy keeps them in its data folder, reached from the folder of the running
// executable; a copy run where it was built uses the build tree's folder. The environment
// can name another folder, for tests and for trying a changed skin.
#include "plat/host.h"

#include <climits>
#include <cstdlib>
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

} // namespace plat
