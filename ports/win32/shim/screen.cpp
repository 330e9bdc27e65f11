// The phone's screen over a desktop: its size and rotation, the styles and default place of
// its top-level windows, the orientation query, and the turn. The phone's screen lies at the
// desktop's origin; the desktop may be larger.
#include "shim.h"

#include <algorithm>

namespace shim {

namespace {
int rotation = 0;
std::vector<HWND> top_levels;
std::vector<HWND> program_windows;
// Set while the program creates a top-level window: the window is the program's from the
// moment it exists, so that the messages its creation sends already find it listed.
bool creating_program_window = false;
HHOOK creation_hook = nullptr;

LRESULT CALLBACK on_creation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && creating_program_window) {
        creating_program_window = false;
        remember_top_level((HWND)wParam);
        program_windows.push_back((HWND)wParam);
    }
    return CallNextHookEx(creation_hook, code, wParam, lParam);
}
} // namespace

int screen_width() {
    return rotation % 180 == 0 ? 240 : 400;
}
int screen_height() {
    return rotation % 180 == 0 ? 400 : 240;
}
int screen_rotation() {
    return rotation;
}
void set_rotation(int degrees) {
    rotation = degrees;
}

void remember_top_level(HWND hwnd) {
    top_levels.push_back(hwnd);
}

bool is_program_window(HWND top_level) {
    return std::find(program_windows.begin(), program_windows.end(), top_level) !=
           program_windows.end();
}

// The program's first top-level window that still exists.
HWND program_main_window() {
    for (HWND h : program_windows)
        if (IsWindow(h)) return h;
    return nullptr;
}

// The remembered windows that still exist, front to back.
std::vector<HWND> top_level_windows() {
    top_levels.erase(
        std::remove_if(top_levels.begin(), top_levels.end(), [](HWND h) { return !IsWindow(h); }),
        top_levels.end());
    std::vector<HWND> ordered;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
        if (std::find(top_levels.begin(), top_levels.end(), h) != top_levels.end())
            ordered.push_back(h);
    return ordered;
}

// Turning the screen: the shell places its bars and sets the new work area, the programs'
// full-width windows are fitted to it, every top-level window hears of the change and
// everything is repainted.
void turn_screen(int degrees) {
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return;
    if (degrees == rotation) return;
    int old_width = screen_width();
    rotation = degrees;
    shell_layout();
    RECT area = work_area();
    HWND main = program_main_window();
    for (HWND h : top_level_windows()) {
        RECT rc;
        if (h != main || !GetWindowRect(h, &rc) || rc.right - rc.left != old_width) continue;
        MoveWindow(h, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    }
    for (HWND h : top_level_windows())
        send_from_shell(h, WM_SETTINGCHANGE, settingchange_reset, 0);
    for (HWND h : top_level_windows())
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

} // namespace shim

// Every window of the phone clips its children and siblings; a top-level window of the
// phone has no frame unless asked for one, and takes the work area when its place is left
// to the system.
HWND ShimCreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                         int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                         HINSTANCE hInstance, LPVOID lpParam) {
    bool top_level = (dwStyle & WS_CHILD) == 0;
    dwStyle |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (top_level) {
        if (!shim::creation_hook)
            shim::creation_hook =
                SetWindowsHookExW(WH_CBT, shim::on_creation, nullptr, GetCurrentThreadId());
        shim::creating_program_window = true;
        dwStyle |= WS_POPUP;
        RECT area = shim::work_area();
        if (x == CW_USEDEFAULT) x = area.left, y = area.top;
        if (nWidth == CW_USEDEFAULT)
            nWidth = area.right - area.left, nHeight = area.bottom - area.top;
    }
    HWND hwnd = CreateWindowExW(dwExStyle, lpClassName, lpWindowName, dwStyle, x, y, nWidth,
                                nHeight, hWndParent, hMenu, hInstance, lpParam);
    shim::creating_program_window = false;
    return hwnd;
}

int ShimGetSystemMetrics(int nIndex) {
    if (nIndex == SM_CXSCREEN) return shim::screen_width();
    if (nIndex == SM_CYSCREEN) return shim::screen_height();
    return GetSystemMetrics(nIndex);
}

// The phone's orientation query: CDS_TEST with the orientation field reads the current one.
LONG ShimChangeDisplaySettingsEx(LPCWSTR lpszDeviceName, DEVMODEW *lpDevMode, HWND hwnd,
                                 DWORD dwflags, LPVOID lParam) {
    if (!lpDevMode || lpDevMode->dmSize < offsetof(DEVMODEW, dmDisplayFixedOutput))
        return DISP_CHANGE_BADPARAM;
    if (dwflags != CDS_TEST || !(lpDevMode->dmFields & DM_DISPLAYORIENTATION))
        return DISP_CHANGE_BADMODE;
    static const DWORD phone_values[] = {DMDO_0, DMDO_90, DMDO_180, DMDO_270};
    lpDevMode->dmDisplayOrientation = phone_values[shim::screen_rotation() / 90];
    return DISP_CHANGE_SUCCESSFUL;
}

// The phone brings a window to the front together with its pop-ups when the handle's low bit
// is set; the desktop knows no such handle.
BOOL ShimSetForegroundWindow(HWND hWnd) {
    return SetForegroundWindow((HWND)((ULONG_PTR)hWnd & ~(ULONG_PTR)1));
}
