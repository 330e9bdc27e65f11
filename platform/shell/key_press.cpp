// The press of a key in the shell's keyed windows (the input panel, the menu bar): a key
// goes down under the stylus, sliding off it cancels the press, and it acts only when the
// stylus comes up on the key it went down on. The window holds the capture meanwhile.
#include "shell/shell_internal.h"

namespace plat {

namespace {

void set_pressed(HWND hwnd, int *pressed, int key) {
    if (*pressed == key) return;
    *pressed = key;
    InvalidateRect(hwnd, nullptr, FALSE);
}

} // namespace

int track_key_press(HWND hwnd, UINT msg, int key_under, int *pressed) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        set_pressed(hwnd, pressed, key_under);
        return no_key;
    case WM_MOUSEMOVE:
        if (*pressed != no_key && key_under != *pressed) set_pressed(hwnd, pressed, no_key);
        return no_key;
    case WM_LBUTTONUP: {
        if (GetCapture() == hwnd) ReleaseCapture();
        int was = *pressed;
        set_pressed(hwnd, pressed, no_key);
        return was != no_key && key_under == was ? was : no_key;
    }
    default:
        return no_key;
    }
}

} // namespace plat
