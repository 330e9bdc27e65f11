// The phone shell over a desktop: the taskbar across the top, the soft-key menu bars across
// the bottom (the shell's own, without keys, and one a program makes from its menu-bar
// resource), the input panel above them, the work area between, and the shell calls the
// program makes. The bars keep the phone's sizes and places; they draw only plain fills.
// A soft key posts WM_COMMAND (the command id, lParam the bar) to the bar's owner; the
// middle of a bar raises or lowers the input panel; the panel's keys type as the keypad.
#include "shim.h"

#include <aygshell.h>

#include <algorithm>
#include <map>

namespace shim {

namespace {

constexpr int keyboard_button_width = 44;
constexpr int panel_columns = 7;
constexpr int panel_rows = 2;
constexpr int panel_gap = 3;

struct soft_key {
    bool present = false;
    bool enabled = false;
    WORD command = 0;
};

struct menu_bar {
    HWND owner = nullptr;
    soft_key keys[2];
    int pressed = -1;
};

struct panel_key {
    unsigned vk;
    wchar_t ch;
};

const panel_key panel_keys[panel_rows * panel_columns] = {
    {'1', L'1'},           {'2', L'2'},          {'3', L'3'},      {'4', L'4'},  {'5', L'5'},
    {'6', L'6'},           {'7', L'7'},          {'8', L'8'},      {'9', L'9'},  {'0', L'0'},
    {VK_OEM_PERIOD, L'.'}, {VK_OEM_MINUS, L'-'}, {VK_SPACE, L' '}, {VK_BACK, 8},
};

HWND taskbar = nullptr;
HWND panel = nullptr;
bool panel_is_up = false;
int panel_pressed = -1;
unsigned request_serial = 0;
bool lowering_pending = false;
std::map<HWND, menu_bar> bars;
// The bars in the order they were made; every window of the shell in that order.
std::vector<HWND> bar_order;
std::vector<HWND> creation_order;
std::vector<std::function<void()>> idle_callbacks;

LRESULT paint_plain(HWND hwnd, COLORREF color) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &ps.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
}

// A key goes down under the stylus and acts only when the stylus comes up on it.
int track_press(HWND hwnd, UINT msg, int under, int *pressed) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        *pressed = under;
        return -1;
    case WM_MOUSEMOVE:
        if (*pressed != -1 && under != *pressed) *pressed = -1;
        return -1;
    case WM_LBUTTONUP: {
        if (GetCapture() == hwnd) ReleaseCapture();
        int was = *pressed;
        *pressed = -1;
        return was != -1 && under == was ? was : -1;
    }
    default:
        return -1;
    }
}

constexpr UINT wake_message = WM_APP + 1;

LRESULT CALLBACK taskbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == wake_message) {
        deliver_shell_messages();
        return 0;
    }
    if (msg == WM_PAINT) return paint_plain(hwnd, RGB(20, 22, 28));
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The parts of a bar: 0 the left soft key, 1 the right one, 2 the input panel's button.
int bar_part_at(HWND hwnd, int x) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int mid_left = (rc.right - keyboard_button_width) / 2;
    if (x < mid_left) return 0;
    if (x < mid_left + keyboard_button_width) return 2;
    return 1;
}

void activate_part(HWND hwnd, int part) {
    auto it = bars.find(hwnd);
    if (it == bars.end()) return;
    if (part == 2) {
        toggle_panel();
        return;
    }
    if (part != 0 && part != 1) return;
    const soft_key &k = it->second.keys[part];
    if (k.present && k.enabled && it->second.owner && IsWindow(it->second.owner))
        PostMessageW(it->second.owner, WM_COMMAND, MAKEWPARAM(k.command, 0), (LPARAM)hwnd);
}

LRESULT CALLBACK bar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        return paint_plain(hwnd, RGB(28, 30, 38));
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        auto it = bars.find(hwnd);
        if (it == bars.end()) return 0;
        int part =
            track_press(hwnd, msg, bar_part_at(hwnd, (short)LOWORD(lParam)), &it->second.pressed);
        if (part != -1) activate_part(hwnd, part);
        return 0;
    }
    case WM_DESTROY:
        bars.erase(hwnd);
        bar_order.erase(std::remove(bar_order.begin(), bar_order.end(), hwnd), bar_order.end());
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

int panel_key_at(HWND hwnd, int x, int y) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int w = rc.right - panel_gap, h = rc.bottom - panel_gap;
    for (int i = 0; i < panel_rows * panel_columns; i++) {
        int row = i / panel_columns, col = i % panel_columns;
        RECT k = {panel_gap + col * w / panel_columns, panel_gap + row * h / panel_rows,
                  (col + 1) * w / panel_columns, (row + 1) * h / panel_rows};
        POINT pt = {x, y};
        if (PtInRect(&k, pt)) return i;
    }
    return -1;
}

LRESULT CALLBACK panel_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        return paint_plain(hwnd, RGB(34, 36, 44));
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        int key =
            track_press(hwnd, msg, panel_key_at(hwnd, (short)LOWORD(lParam), (short)HIWORD(lParam)),
                        &panel_pressed);
        if (key != -1) queue_key(panel_keys[key].vk, panel_keys[key].ch);
        return 0;
    }
    case WM_DESTROY:
        if (hwnd == panel) panel = nullptr;
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void register_class(const wchar_t *name, WNDPROC proc) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

HWND create_shell_window(const wchar_t *name, DWORD style, int y, int height) {
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, name, L"", WS_POPUP | style, 0, y,
                                screen_width(), height, nullptr, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
    if (hwnd) {
        remember_top_level(hwnd);
        creation_order.push_back(hwnd);
    }
    return hwnd;
}

HWND create_bar(const menu_bar &data) {
    HWND hwnd = create_shell_window(L"MenuBar", 0, screen_height() - bar_height, bar_height);
    if (!hwnd) return nullptr;
    bars[hwnd] = data;
    bar_order.push_back(hwnd);
    ShowWindow(hwnd, SW_SHOWNA);
    return hwnd;
}

// Every top-level window hears of the new work area.
void panel_changed() {
    for (HWND h : top_level_windows())
        send_from_shell(h, WM_SETTINGCHANGE, spi_setsipinfo, 0);
}

WORD word_at(const unsigned char *p, size_t index) {
    return (WORD)(p[2 * index] | p[2 * index + 1] << 8);
}

} // namespace

void shell_start() {
    register_class(L"Taskbar", taskbar_proc);
    register_class(L"MenuBar", bar_proc);
    register_class(L"InputPanel", panel_proc);
    taskbar = create_shell_window(L"Taskbar", WS_VISIBLE, 0, bar_height);
    create_bar(menu_bar());
    panel = create_shell_window(L"InputPanel", 0, screen_height() - bar_height - panel_height,
                                panel_height);
}

void wake_taskbar() {
    if (taskbar) PostMessageW(taskbar, wake_message, 0, 0);
}

// Places the bars for the screen, and stacks them again as they were made, the newest in
// front: moving a window on the desktop may raise it.
void shell_layout() {
    int w = screen_width(), h = screen_height();
    if (taskbar) MoveWindow(taskbar, 0, 0, w, bar_height, TRUE);
    for (HWND bar : bar_order)
        MoveWindow(bar, 0, h - bar_height, w, bar_height, TRUE);
    if (panel) MoveWindow(panel, 0, h - bar_height - panel_height, w, panel_height, TRUE);
    for (HWND hwnd : creation_order)
        if (IsWindow(hwnd))
            SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

RECT work_area() {
    int bottom = screen_height() - bar_height - (panel_is_up ? panel_height : 0);
    return {0, bar_height, screen_width(), bottom};
}

bool sip_up() {
    return panel_is_up;
}

void raise_panel() {
    lowering_pending = false;
    if (panel_is_up || !panel) return;
    panel_is_up = true;
    ShowWindow(panel, SW_SHOWNA);
    panel_changed();
}

void lower_panel() {
    lowering_pending = false;
    if (!panel_is_up) return;
    panel_is_up = false;
    if (panel) {
        panel_pressed = -1;
        ShowWindow(panel, SW_HIDE);
    }
    panel_changed();
}

void toggle_panel() {
    request_serial++;
    if (panel_is_up)
        lower_panel();
    else
        raise_panel();
}

// A soft key acts on the frontmost visible bar.
void press_softkey(int which) {
    for (HWND h : top_level_windows())
        if (bars.count(h) && IsWindowVisible(h)) {
            activate_part(h, which);
            return;
        }
}

void on_idle(std::function<void()> fn) {
    idle_callbacks.push_back(std::move(fn));
}

void run_idle_callbacks() {
    std::vector<std::function<void()>> now;
    now.swap(idle_callbacks);
    for (auto &fn : now)
        fn();
}

} // namespace shim

BOOL SHInitExtraControls(void) {
    return TRUE;
}

// Builds a bar from the menu-bar resource: the menu id, the button count, then seven words a
// button (image, command, state, style, label string id, reserved, pop-up menu index). The
// first button is the left soft key, the second the right one.
BOOL SHCreateMenuBar(SHMENUBARINFO *pmbi) {
    if (!pmbi || pmbi->cbSize < 36) return FALSE;
    pmbi->hwndMB = nullptr;
    if (!IsWindow(pmbi->hwndParent)) return FALSE;
    HRSRC found = FindResourceW(pmbi->hInstRes, MAKEINTRESOURCEW(pmbi->nToolBarId), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(pmbi->hInstRes, found) : nullptr;
    const unsigned char *data = loaded ? (const unsigned char *)LockResource(loaded) : nullptr;
    DWORD size = found ? SizeofResource(pmbi->hInstRes, found) : 0;
    if (!data || size < 4) return FALSE;
    WORD count = shim::word_at(data, 1);
    if (4 + (size_t)count * 14 > size) return FALSE;
    shim::menu_bar bar;
    bar.owner = pmbi->hwndParent;
    for (WORD i = 0; i < count && i < 2; i++) {
        size_t base = 2 + (size_t)i * 7;
        bar.keys[i].present = true;
        bar.keys[i].command = shim::word_at(data, base + 1);
        bar.keys[i].enabled = (shim::word_at(data, base + 2) & TBSTATE_ENABLED) != 0;
    }
    HWND hwnd = shim::create_bar(bar);
    if (!hwnd) return FALSE;
    pmbi->hwndMB = hwnd;
    return TRUE;
}

BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO *psai,
                        DWORD dwFlags) {
    if (psai) psai->fActive = LOWORD(wParam) != WA_INACTIVE ? 1 : 0;
    return TRUE;
}

// A full-width top-level window follows the work area when the input panel or the screen
// changes.
BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO *psai) {
    if (psai) psai->fSipUp = shim::sip_up() ? 1 : 0;
    if (wParam != shim::spi_setsipinfo && wParam != shim::settingchange_reset) return TRUE;
    RECT rc;
    if (GetParent(hwnd) || !GetWindowRect(hwnd, &rc)) return TRUE;
    if (rc.left != 0 || rc.right != shim::screen_width()) return TRUE;
    RECT area = shim::work_area();
    if (rc.top != area.top || rc.bottom != area.bottom)
        MoveWindow(hwnd, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    return TRUE;
}

// Raising shows the panel at once; lowering waits until the program is idle, so a request to
// raise it again meanwhile keeps it up without a flicker.
BOOL SHSipPreference(HWND hwnd, SIPSTATE st) {
    switch (st) {
    case SIP_UP:
    case SIP_INPUTDIALOG:
        shim::request_serial++;
        shim::raise_panel();
        return TRUE;
    case SIP_DOWN: {
        unsigned serial = ++shim::request_serial;
        shim::lowering_pending = true;
        shim::on_idle([serial]() {
            if (shim::lowering_pending && serial == shim::request_serial) shim::lower_panel();
        });
        return TRUE;
    }
    case SIP_FORCEDOWN:
        shim::request_serial++;
        shim::lower_panel();
        return TRUE;
    case SIP_UNCHANGED:
        return TRUE;
    default:
        return FALSE;
    }
}

// The phone's registry helper over the desktop's registry.
HRESULT RegistryGetDWORD(HKEY hkey, LPCTSTR pszSubKey, LPCTSTR pszValueName, DWORD *pdwData) {
    if (!pdwData) return E_INVALIDARG;
    DWORD size = sizeof(DWORD);
    LONG rc =
        RegGetValueW(hkey, pszSubKey, pszValueName, RRF_RT_REG_DWORD, nullptr, pdwData, &size);
    return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}
