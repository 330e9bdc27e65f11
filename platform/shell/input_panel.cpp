// The input panel: a numeric keypad across the screen's width, 80 pixels high, just above
// the menu bar. Keys 1-9, 0, point, minus, space and backspace in two rows; a tap on a key
// feeds that key into the device's input, so it reaches the focus window exactly as a
// keyboard key does (WM_KEYDOWN, WM_CHAR, WM_KEYUP), and the focus stays where it is.
// Stands in for SHSipPreference: SIP_UP raises the panel and cancels a pending lowering,
// SIP_DOWN lowers it once the message loop is idle unless a SIP_UP comes first,
// SIP_FORCEDOWN lowers it at once. Each change sets the work area and sends
// WM_SETTINGCHANGE with SPI_SETSIPINFO to every top-level window, as the shell's process
// does: it arrives the next time the message loop looks for a message.
#include "shell/shell.h"
#include "shell/shell_internal.h"

#include "aygshell.h"
#include "device/device.h"
#include "user/hooks.h"

namespace plat {

namespace {

const WCHAR class_name[] = u"InputPanel";
constexpr int columns = 7;
constexpr int rows = 2;
constexpr int gap = 3;

struct key {
    unsigned vk;
    char16_t ch;
    const char16_t *label;
    const char16_t *name; // what the key is called where its label is a symbol
};

const key keys[rows * columns] = {
    {'1', u'1', u"1", nullptr},
    {'2', u'2', u"2", nullptr},
    {'3', u'3', u"3", nullptr},
    {'4', u'4', u"4", nullptr},
    {'5', u'5', u"5", nullptr},
    {'6', u'6', u"6", nullptr},
    {'7', u'7', u"7", nullptr},
    {'8', u'8', u"8", nullptr},
    {'9', u'9', u"9", nullptr},
    {'0', u'0', u"0", nullptr},
    {VK_OEM_PERIOD, u'.', u".", nullptr},
    {VK_OEM_MINUS, u'-', u"-", nullptr},
    {VK_SPACE, u' ', u"\u2423", u"Space"},
    {VK_BACK, 8, u"\u232B", u"Backspace"},
};

HWND the_panel = nullptr;
bool panel_up = false;
// Counts SHSipPreference calls, so a lowering waiting for the idle loop knows whether a
// later call overtook it.
unsigned request_serial = 0;
bool lowering_pending = false;
int pressed_key = no_key;

RECT key_rect(HWND hwnd, int index) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int row = index / columns, col = index % columns;
    int w = rc.right - rc.left - gap, h = rc.bottom - rc.top - gap;
    RECT k;
    k.left = gap + col * w / columns;
    k.right = (col + 1) * w / columns;
    k.top = gap + row * h / rows;
    k.bottom = (row + 1) * h / rows;
    return k;
}

int key_at(HWND hwnd, int x, int y) {
    for (int i = 0; i < rows * columns; i++) {
        RECT rc = key_rect(hwnd, i);
        POINT pt = {x, y};
        if (PtInRect(&rc, pt)) return i;
    }
    return -1;
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    draw_vertical_gradient(dc, rc, RGB(34, 36, 44), RGB(18, 19, 24));
    RECT line = {rc.left, rc.top, rc.right, rc.top + 1};
    fill_solid(dc, line, RGB(70, 74, 86));
    for (int i = 0; i < rows * columns; i++) {
        RECT k = key_rect(hwnd, i);
        bool down = i == pressed_key;
        bool function_key = keys[i].vk == VK_BACK || keys[i].vk == VK_SPACE;
        RECT shadow = {k.left, k.top + 1, k.right, k.bottom + 1};
        fill_rounded(dc, shadow, RGB(6, 6, 8));
        fill_rounded(dc, k,
                     down           ? RGB(40, 120, 220)
                     : function_key ? RGB(62, 66, 78)
                                    : RGB(84, 88, 100));
        RECT body = {k.left + 1, k.top + 1, k.right - 1, k.top + (k.bottom - k.top) / 2};
        fill_solid(dc, body,
                   down           ? RGB(70, 145, 235)
                   : function_key ? RGB(72, 76, 88)
                                  : RGB(98, 102, 114));
        draw_label(dc, keys[i].label, k, DT_CENTER, RGB(255, 255, 255), 20, true);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK panel_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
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
        int tapped = track_key_press(hwnd, msg, key_at(hwnd, x, y), &pressed_key);
        if (tapped != no_key) queue_key(keys[tapped].vk, keys[tapped].ch, false, false);
        return 0;
    }
    case WM_DESTROY:
        if (hwnd == the_panel) the_panel = nullptr;
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void panel_changed() {
    set_work_area(shell_work_area());
    send_notify_to_top_level_windows(WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
    // The menu bars show the panel's state on their keyboard button.
    for (HWND h : top_level_windows())
        if (window_class_name(h) == u"MenuBar") InvalidateRect(h, nullptr, FALSE);
}

} // namespace

void input_panel_access_nodes(std::vector<access_node> &out) {
    if (!the_panel || !panel_up || !IsWindowVisible(the_panel)) return;
    for (int i = 0; i < rows * columns; i++)
        out.push_back(shell_node(the_panel, access_role::button,
                                 keys[i].name ? keys[i].name : keys[i].label,
                                 key_rect(the_panel, i)));
}

HWND input_panel_window() {
    return the_panel;
}

HWND create_input_panel() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = panel_proc;
    wc.lpszClassName = class_name;
    RegisterClassW(&wc);
    int top = screen_height() - shell_bar_height - shell_panel_height;
    device_windows_scope shell;
    the_panel = CreateWindowExW(WS_EX_TOPMOST, class_name, u"", WS_POPUP, 0, top, screen_width(),
                                shell_panel_height, nullptr, nullptr, nullptr, nullptr);
    panel_up = false;
    return the_panel;
}

RECT shell_work_area() {
    int bottom = screen_height() - shell_bar_height - (panel_up ? shell_panel_height : 0);
    return {0, shell_bar_height, screen_width(), bottom};
}

void raise_input_panel() {
    lowering_pending = false;
    if (panel_up || !the_panel) return;
    panel_up = true;
    ShowWindow(the_panel, SW_SHOWNA);
    panel_changed();
}

void lower_input_panel() {
    lowering_pending = false;
    if (!panel_up) return;
    panel_up = false;
    if (the_panel) {
        pressed_key = no_key; // shown again unpressed
        ShowWindow(the_panel, SW_HIDE);
    }
    panel_changed();
}

void toggle_input_panel() {
    request_serial++;
    if (panel_up)
        lower_input_panel();
    else
        raise_input_panel();
}

bool shell_sip_up() {
    return panel_up;
}

} // namespace plat

BOOL SHSipPreference(HWND hwnd, SIPSTATE st) {
    switch (st) {
    case SIP_UP:
    case SIP_INPUTDIALOG:
        plat::request_serial++;
        plat::raise_input_panel();
        return TRUE;
    case SIP_DOWN: {
        unsigned serial = ++plat::request_serial;
        plat::lowering_pending = true;
        plat::on_idle([serial]() {
            if (plat::lowering_pending && serial == plat::request_serial) plat::lower_input_panel();
        });
        return TRUE;
    }
    case SIP_FORCEDOWN:
        plat::request_serial++;
        plat::lower_input_panel();
        return TRUE;
    case SIP_UNCHANGED:
        return TRUE;
    default:
        return FALSE;
    }
}
