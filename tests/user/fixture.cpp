/*
 * Gives each test a device on the test host and a window class that logs, then clears up what the
 * test left. LogProc records each message in g_log and each paint rectangle in g_paints. Both are
 * globals that outlive a test, so TearDown empties them last, after its own pumping and window
 * destruction have logged more.
 */
#include "fixture.h"

test::message_log g_log;
std::vector<std::pair<HWND, RECT>> g_paints;
const WCHAR kLogClass[] = u"log";

namespace {
LRESULT CALLBACK LogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    g_log.record(hwnd, msg, wp, lp);
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint validates the window; without it WM_PAINT would keep coming and pump() would
        // not finish.
        BeginPaint(hwnd, &ps);
        g_paints.push_back({hwnd, ps.rcPaint});
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}
} // namespace

void UserTest::SetUp() {
    host.clock_ms = 1000;
    host.jump_to_deadline = true;
    plat::device_options options;
    plat::device_init(host, options);
    plat::set_work_area({0, 26, 240, 374});
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = LogProc;
    wc.lpszClassName = kLogClass;
    RegisterClassW(&wc);
}

void UserTest::TearDown() {
    pump();
    for (HWND h : plat::top_level_windows())
        DestroyWindow(h);
    SetFocus(nullptr);
    ReleaseCapture();
    plat::queue_stylus(WM_LBUTTONUP, 0, 0);
    pump();
    g_log.clear();
    g_paints.clear();
}

ATOM UserTest::register_class(LPCWSTR name, WNDPROC proc) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    return RegisterClassW(&wc);
}

HWND UserTest::make(int x, int y, int w, int h, HWND parent, DWORD style, DWORD ex) {
    return CreateWindowExW(ex, kLogClass, u"", style | (parent ? WS_CHILD : 0), x, y, w, h, parent,
                           parent ? (HMENU)(intptr_t)7 : nullptr, nullptr, nullptr);
}
