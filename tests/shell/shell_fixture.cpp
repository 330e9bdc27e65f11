// The shell tests' device, resources and program window.
#include "shell_fixture.h"

#include "device/device.h"
#include "user/hooks.h"

#include <aygshell.h>

#include <chrono>
#include <thread>

namespace {

const WCHAR kClear[] = {'C', 'l', 'e', 'a', 'r'};
const WCHAR kExit[] = {'E', 'x', 'i', 't'};

// The program's menu bar: "Clear" (40001) left, "Exit" (40000) right.
const BYTE kMenuBar[32] = {0x66, 0x00, 0x02, 0x00, 0xFE, 0xFF, 0x41, 0x9C, 0x04, 0x00, 0x10,
                           0x00, 0x67, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFE, 0xFF, 0x40, 0x9C,
                           0x04, 0x00, 0x10, 0x00, 0x68, 0x00, 0x00, 0x00, 0xFF, 0xFF};
// The same with the left button disabled (state 0).
const BYTE kDisabledLeft[32] = {0x66, 0x00, 0x02, 0x00, 0xFE, 0xFF, 0x41, 0x9C, 0x00, 0x00, 0x10,
                                0x00, 0x67, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFE, 0xFF, 0x40, 0x9C,
                                0x04, 0x00, 0x10, 0x00, 0x68, 0x00, 0x00, 0x00, 0xFF, 0xFF};
// Says it has two buttons but holds one.
const BYTE kTruncated[18] = {0x66, 0x00, 0x02, 0x00, 0xFE, 0xFF, 0x41, 0x9C, 0x04,
                             0x00, 0x10, 0x00, 0x67, 0x00, 0x00, 0x00, 0xFF, 0xFF};
const BYTE kTooShort[2] = {0x66, 0x00};

bool g_bStarted = false;
auto g_start = std::chrono::steady_clock::now();

LRESULT CALLBACK ProgramProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
    case WM_SETTINGCHANGE:
    case WM_ACTIVATE:
        g_received.push_back({msg, wParam, lParam});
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

extern const RESOURCEENTRY g_aResourceTable[] = {
    {RT_STRING, MAKEINTRESOURCEW(103), kClear, sizeof kClear},
    {RT_STRING, MAKEINTRESOURCEW(104), kExit, sizeof kExit},
    {RT_RCDATA, MAKEINTRESOURCEW(102), kMenuBar, sizeof kMenuBar},
    {RT_RCDATA, MAKEINTRESOURCEW(110), kDisabledLeft, sizeof kDisabledLeft},
    {RT_RCDATA, MAKEINTRESOURCEW(111), kTruncated, sizeof kTruncated},
    {RT_RCDATA, MAKEINTRESOURCEW(112), kTooShort, sizeof kTooShort},
    {nullptr, nullptr, nullptr, 0},
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    return 0;
}

ShellHost g_host;
std::vector<Received> g_received;

uint64_t ShellHost::now_ms() {
    if (!real_time) return clock_ms;
    return (uint64_t)std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - g_start)
        .count();
}

// 2009-06-01 09:41:00 when the clock starts.
int64_t ShellHost::local_time_s() {
    return 1243849260 + (int64_t)(now_ms() / 1000);
}

void ShellHost::wait(uint64_t deadline_ms) {
    if (real_time) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void ShellTest::SetUp() {
    g_received.clear();
}

void ShellTest::TearDown() {
    if (m_hwndMain) DestroyWindow(m_hwndMain);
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
    g_received.clear();
    return m_hwndMain;
}

void ShellTest::Idle() {
    plat::device_run_until_idle();
}

void ShellTest::Advance(int ms) {
    for (int i = 0; i < ms; i++) {
        g_host.clock_ms++;
        Idle();
    }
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

std::vector<Received> ShellTest::Messages(UINT message) {
    std::vector<Received> out;
    for (const Received &r : g_received)
        if (r.message == message) out.push_back(r);
    return out;
}
