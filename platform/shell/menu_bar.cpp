// The soft-key menu bar. Stands in for SHCreateMenuBar: a strip across the bottom of the
// screen, 26 pixels high, built from the owner program's menu-bar resource (RCDATA: the
// menu id, the button count, then seven words a button: image, command, state, style,
// label string id, reserved, pop-up menu index). The first button is the left soft key,
// the second the right one; further buttons are not shown. Between them sits the input
// panel's button, a small keyboard that raises or lowers the panel. Tapping an enabled soft
// key posts WM_COMMAND (the command id, lParam the menu bar) to the owner window. The device
// keeps a bar of its own without soft keys, shown when no program bar is in front of it. A
// program bar whose owner window is gone is removed.
// Pop-up menus and button images are not supported.
#include "shell/shell.h"
#include "shell/shell_internal.h"

#include "aygshell.h"
#include "device/device.h"
#include "user/hooks.h"

#include <cstring>
#include <map>
#include <vector>

namespace plat {

namespace {

const WCHAR class_name[] = u"MenuBar";
constexpr int keyboard_button_width = 44;
constexpr int max_buttons = 16;

struct soft_key {
    bool present = false;
    bool enabled = false;
    WORD command = 0;
    std::u16string label;
};

// Parts of the bar a tap can hit.
enum part { part_none = no_key, part_left = 0, part_right = 1, part_keyboard = 2 };

struct menu_bar {
    HWND owner = nullptr; // null for the device's own bar
    soft_key keys[2];
    int pressed = part_none;
};

std::map<HWND, menu_bar> bars;
bool class_registered = false;

WORD word_at(const unsigned char *p, size_t index) {
    return (WORD)(p[2 * index] | p[2 * index + 1] << 8);
}

// Reads the menu-bar resource into the two soft keys; false when it is malformed.
bool parse_resource(HINSTANCE module, const unsigned char *data, DWORD size, menu_bar *out) {
    if (!data || size < 4) return false;
    WORD count = word_at(data, 1);
    if (count > max_buttons || 4 + (size_t)count * 14 > size) return false;
    for (WORD i = 0; i < count && i < 2; i++) {
        size_t base = 2 + (size_t)i * 7;
        soft_key &k = out->keys[i];
        k.present = true;
        k.command = word_at(data, base + 1);
        k.enabled = (word_at(data, base + 2) & TBSTATE_ENABLED) != 0;
        WCHAR label[64] = {};
        int n = LoadStringW(module, word_at(data, base + 4), label, 64);
        k.label.assign(label, n > 0 ? (size_t)n : 0);
    }
    return true;
}

RECT part_rect(HWND hwnd, int which) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int mid_left = (rc.right - keyboard_button_width) / 2;
    int mid_right = mid_left + keyboard_button_width;
    switch (which) {
    case part_left:
        return {0, 0, mid_left, rc.bottom};
    case part_keyboard:
        return {mid_left, 0, mid_right, rc.bottom};
    case part_right:
        return {mid_right, 0, rc.right, rc.bottom};
    default:
        return {0, 0, 0, 0};
    }
}

int part_at(HWND hwnd, int x, int y) {
    for (int p : {part_left, part_keyboard, part_right}) {
        RECT rc = part_rect(hwnd, p);
        POINT pt = {x, y};
        if (PtInRect(&rc, pt)) return p;
    }
    return part_none;
}

// What a tap on a part of a bar does.
void activate(HWND hwnd, int which) {
    auto it = bars.find(hwnd);
    if (it == bars.end()) return;
    if (which == part_keyboard) {
        toggle_input_panel();
        return;
    }
    if (which != part_left && which != part_right) return;
    const soft_key &k = it->second.keys[which];
    if (k.present && k.enabled && it->second.owner && IsWindow(it->second.owner))
        PostMessageW(it->second.owner, WM_COMMAND, MAKEWPARAM(k.command, 0), (LPARAM)hwnd);
}

void draw_keyboard_icon(HDC dc, const RECT &button, bool lit) {
    COLORREF ink = lit ? RGB(255, 255, 255) : RGB(200, 205, 215);
    int w = 22, h = 14;
    int x = (button.left + button.right - w) / 2, y = (button.top + button.bottom - h) / 2;
    RECT outline = {x, y, x + w, y + h};
    fill_rounded(dc, outline, ink);
    RECT inside = {x + 1, y + 1, x + w - 1, y + h - 1};
    fill_solid(dc, inside, lit ? RGB(30, 100, 200) : RGB(40, 43, 52));
    // Three rows of keys and a space bar.
    for (int row = 0; row < 2; row++)
        for (int col = 0; col < 5; col++) {
            RECT key = {x + 2 + col * 4, y + 2 + row * 4, x + 4 + col * 4, y + 4 + row * 4};
            fill_solid(dc, key, ink);
        }
    RECT space = {x + 6, y + 10, x + w - 6, y + 12};
    fill_solid(dc, space, ink);
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    draw_vertical_gradient(dc, rc, RGB(58, 62, 74), RGB(12, 13, 18));
    RECT line = {rc.left, rc.top, rc.right, rc.top + 1};
    fill_solid(dc, line, RGB(96, 100, 112));

    auto it = bars.find(hwnd);
    int pressed = it != bars.end() ? it->second.pressed : part_none;
    if (pressed != part_none) {
        RECT p = part_rect(hwnd, pressed);
        p.top += 1;
        draw_vertical_gradient(dc, p, RGB(40, 120, 220), RGB(10, 60, 140));
    }
    bool sip = shell_sip_up();
    if (sip && pressed != part_keyboard) {
        RECT k = part_rect(hwnd, part_keyboard);
        k.top += 1;
        draw_vertical_gradient(dc, k, RGB(30, 90, 170), RGB(10, 45, 100));
    }
    draw_keyboard_icon(dc, part_rect(hwnd, part_keyboard), sip || pressed == part_keyboard);

    // Thin separators beside the keyboard button.
    for (int p : {part_left, part_right}) {
        RECT r = part_rect(hwnd, p);
        int x = p == part_left ? r.right - 1 : r.left;
        RECT sep = {x, rc.top + 5, x + 1, rc.bottom - 5};
        fill_solid(dc, sep, RGB(80, 84, 96));
    }
    if (it != bars.end()) {
        for (int p : {part_left, part_right}) {
            const soft_key &k = it->second.keys[p];
            if (!k.present) continue;
            RECT r = part_rect(hwnd, p);
            COLORREF color = k.enabled ? RGB(255, 255, 255) : RGB(120, 124, 134);
            draw_label(dc, k.label, r, DT_CENTER, color, 17, true);
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK menu_bar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    int x = (int)(SHORT)LOWORD(lParam), y = (int)(SHORT)HIWORD(lParam);
    switch (msg) {
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        auto it = bars.find(hwnd);
        if (it == bars.end()) return 0;
        int tapped = track_key_press(hwnd, msg, part_at(hwnd, x, y), &it->second.pressed);
        if (tapped != no_key) activate(hwnd, tapped);
        return 0;
    }
    case WM_DESTROY:
        bars.erase(hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

HWND create_bar(const menu_bar &data) {
    if (!class_registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = menu_bar_proc;
        wc.lpszClassName = class_name;
        RegisterClassW(&wc);
        class_registered = true;
    }
    // Created while the program runs, but the shell's: it is never the program's window.
    HWND hwnd;
    {
        device_windows_scope shell;
        hwnd = CreateWindowExW(WS_EX_TOPMOST, class_name, u"", WS_POPUP, 0,
                               screen_height() - shell_bar_height, screen_width(), shell_bar_height,
                               nullptr, nullptr, nullptr, nullptr);
    }
    if (!hwnd) return nullptr;
    bars[hwnd] = data;
    ShowWindow(hwnd, SW_SHOWNA);
    return hwnd;
}

// The bar in front that a soft key acts on: the frontmost visible bar.
HWND front_bar() {
    for (HWND h : top_level_windows())
        if (bars.count(h) && IsWindowVisible(h)) return h;
    return nullptr;
}

} // namespace

HWND create_device_menu_bar() {
    return create_bar(menu_bar());
}

void prune_menu_bars() {
    std::vector<HWND> orphans;
    for (auto &entry : bars)
        if (entry.second.owner && !IsWindow(entry.second.owner)) orphans.push_back(entry.first);
    for (HWND h : orphans)
        DestroyWindow(h);
}

void menu_bar_access_nodes(std::vector<access_node> &out) {
    HWND bar = front_bar();
    if (!bar) return;
    const menu_bar &data = bars[bar];
    for (int p : {part_left, part_keyboard, part_right}) {
        if (p == part_keyboard) {
            out.push_back(shell_node(bar, access_role::button, u"Input panel", part_rect(bar, p)));
            continue;
        }
        const soft_key &k = data.keys[p];
        if (!k.present || k.label.empty()) continue;
        access_node n = shell_node(bar, access_role::button, k.label, part_rect(bar, p));
        n.disabled = !k.enabled;
        out.push_back(std::move(n));
    }
}

void place_menu_bars() {
    for (auto &entry : bars)
        MoveWindow(entry.first, 0, screen_height() - shell_bar_height, screen_width(),
                   shell_bar_height, TRUE);
}

void shell_softkey(int which) {
    if (which != 0 && which != 1) return;
    if (HWND bar = front_bar()) activate(bar, which == 0 ? part_left : part_right);
}

} // namespace plat

BOOL SHCreateMenuBar(SHMENUBARINFO *pmbi) {
    if (!pmbi || (pmbi->cbSize != 36 && pmbi->cbSize != sizeof(SHMENUBARINFO))) return FALSE;
    pmbi->hwndMB = nullptr;
    if (!IsWindow(pmbi->hwndParent)) return FALSE;
    const void *data = nullptr;
    DWORD size = 0;
    if (!plat::find_resource(pmbi->hInstRes, RT_RCDATA, MAKEINTRESOURCEW(pmbi->nToolBarId), &data,
                             &size))
        return FALSE;
    plat::menu_bar bar;
    bar.owner = pmbi->hwndParent;
    if (!plat::parse_resource(pmbi->hInstRes, (const unsigned char *)data, size, &bar))
        return FALSE;
    HWND hwnd = plat::create_bar(bar);
    if (!hwnd) return FALSE;
    pmbi->hwndMB = hwnd;
    return TRUE;
}
