// The second process of the single-instance tests: an interactive-style device that shares
// its instances, with one program window of the class and title it is given. It prints
// "ready" once it listens, then serves requests until another process brings its window to
// the front ("raised", exit 0) or the time given runs out (exit 3).
#include "shell_fixture.h"

#include "device/device.h"
#include "user/hooks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

LRESULT CALLBACK HelperProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

int InstanceHelperMain(int argc, char **argv) {
    if (argc < 5) return 2;
    std::u16string cls = plat::to_utf16(argv[2]), title = plat::to_utf16(argv[3]);
    int seconds = std::atoi(argv[4]);

    g_host.real_time = true;
    plat::device_options options;
    options.files_dir = TAVORIN_DEVICE_FILES_DIR;
    options.shared_instances = true;
    options.default_vibration_settings = false;
    plat::device_start(g_host, options);

    WNDCLASSW wc = {};
    wc.lpfnWndProc = HelperProc;
    wc.lpszClassName = cls.c_str();
    RegisterClassW(&wc);
    plat::set_program_running(true);
    CreateWindowExW(0, cls.c_str(), title.c_str(), WS_VISIBLE, 0, 26, 240, 348, nullptr, nullptr,
                    plat::program_instance(), nullptr);
    plat::set_program_running(false);
    plat::device_run_until_idle();
    std::printf("ready\n");
    std::fflush(stdout);

    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        plat::device_run_until_idle();
        if (g_host.raised()) {
            std::printf("raised\n");
            std::fflush(stdout);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 3;
}
