// The shell tests' device and program window.
#include "shell_fixture.h"

#include "device/device.h"
#include "shell/shell.h"
#include "user/hooks.h"

#include <aygshell.h>

#include <chrono>
#include <thread>

namespace {

// Runs one device for the whole test process and gives tests a window on it. StartDevice must come
// first, as it registers the class that CreateProgramWindow uses; ProgramProc then records chosen
// messages in g_received for the tests to read. The flag below makes later StartDevice calls
// return at once, so the first call's rotation and sharing stay in force.
bool g_bStarted = false;

LRESULT CALLBACK ProgramProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
    case WM_SETTINGCHANGE:
    case WM_ACTIVATE:
        g_received.record(hwnd, msg, wParam, lParam);
        // The message is recorded first, then the shell may fit the window; the structure's size
        // must be set before the call.
        if (msg == WM_SETTINGCHANGE) {
            SHACTIVATEINFO sai = {};
            sai.cbSize = sizeof sai;
            SHHandleWMSettingChange(hwnd, wParam, lParam, &sai);
        }
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

test::host g_host;
test::message_log g_received;

void ShellTest::SetUp() {
    g_received.clear();
}

void ShellTest::TearDown() {
    if (m_hwndMain) DestroyWindow(m_hwndMain);
    // The input panel belongs to the shared device, so it is lowered here for the next test.
    SHSipPreference(nullptr, SIP_FORCEDOWN);
    Idle();
}

void ShellTest::StartDevice(int rotation, bool share) {
    if (g_bStarted) return;
    plat::device_options options;
    options.files_dir = TAVORIN_DEVICE_FILES_DIR;
    options.rotation = rotation;
    options.shared_instances = share;
    options.default_vibration_settings = false;
    plat::device_start(g_host, options);
    // The tests' device runs no program of its own: its start is over, and other processes
    // starting beside it need not wait for it.
    plat::shell_start_finished();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ProgramProc;
    wc.lpszClassName = u"ShellTestProgram";
    RegisterClassW(&wc);
    g_bStarted = true;
}

HWND ShellTest::CreateProgramWindow(const char16_t *title, int x, int y, int w, int h) {
    plat::set_program_running(true);
    m_hwndMain = CreateWindowExW(0, u"ShellTestProgram", title, WS_VISIBLE, x, y, w, h, nullptr,
                                 nullptr, plat::program_instance(), nullptr);
    plat::set_program_running(false);
    Idle();
    // Creating the window sends messages of its own; clearing after Idle leaves only what the test
    // causes.
    g_received.clear();
    return m_hwndMain;
}

void ShellTest::Idle() {
    plat::device_run_until_idle();
}

void ShellTest::Advance(int ms) {
    g_host.advance(ms);
}

void ShellTest::Tap(int x, int y) {
    plat::input_stylus_down(x, y);
    plat::input_stylus_up(x, y);
    Idle();
}

RECT ShellTest::Rect(HWND hwnd) {
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    return rc;
}
