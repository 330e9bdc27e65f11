// The shell's part of the device's off-screen model: the taskbar's title and clock, the
// soft keys and the input panel's button of the menu bar in front, and the input panel's
// keys while it is up, each with its screen rectangle. Each window's file says what it
// shows; this file only puts the lists together.
#include "shell/shell.h"
#include "shell/shell_internal.h"

#include "device/device.h"

namespace plat {

access_node shell_node(HWND hwnd, access_role role, const std::u16string &name, RECT rc) {
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    access_node n;
    n.role = role;
    n.name = to_utf8(name);
    n.rect = {(int)(rc.left + origin.x), (int)(rc.top + origin.y), (int)(rc.right - rc.left),
              (int)(rc.bottom - rc.top)};
    return n;
}

void shell_access_nodes(std::vector<access_node> &out) {
    taskbar_access_nodes(out);
    input_panel_access_nodes(out);
    menu_bar_access_nodes(out);
}

} // namespace plat
