// The second process of the single-instance tests: an interactive-style device that shares
// its instances, with one program window of the class and title it is given. It prints
// "ready" once it listens, then serves requests until another process brings its window to
// the front ("raised", exit 0) or the time given runs out (exit 3). Given "look" after the
// time, it starts as the program does: it first looks for a window of that class and title
// and, when another process has one, brings it to the front and ends ("found", exit 0);
// otherwise it makes its window and stays when it is raised.
#include "shell_fixture.h"

#include "device/device.h"
#include "shell/shell.h"
#include "user/hooks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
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
    bool look = argc >= 6 && std::string(argv[5]) == "look";

    g_host.real_time = true;
    plat::device_options options;
    options.files_dir = TAVORIN_DEVICE_FILES_DIR;
    options.shared_instances = true;
    options.default_vibration_settings = false;
    plat::device_start(g_host, options);

    if (look) {
        if (HWND other = FindWindowW(cls.c_str(), title.c_str())) {
            SetForegroundWindow((HWND)((uintptr_t)other | 1));
            std::printf("found\n");
            return 0;
        }
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = HelperProc;
    wc.lpszClassName = cls.c_str();
    RegisterClassW(&wc);
    plat::set_program_running(true);
    CreateWindowExW(0, cls.c_str(), title.c_str(), WS_VISIBLE, 0, 26, 240, 348, nullptr, nullptr,
                    plat::program_instance(), nullptr);
    plat::set_program_running(false);
    plat::device_run_until_idle();
    plat::shell_start_finished(); // the main window exists: another start may go on
    std::printf("ready\n");
    std::fflush(stdout);

    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        plat::device_run_until_idle();
        // Started to look, it stays, as a program does when another copy raises it.
        if (g_host.raised() && !look) {
            std::printf("raised\n");
            std::fflush(stdout);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 3;
}
