// The device's off-screen model (plat/access.h) as ATK objects: an application "Tavorin"
// whose children are the model's nodes in reading order, each with its name, role, states,
// text (the field's editable, with its caret and selection), extents on the desktop and a
// click action that taps the device there. update() brings the objects in line with a new
// snapshot, in place where a node keeps its id, and emits the ATK signals of what changed,
// which the AT-SPI bridge forwards.
#pragma once

#include "plat/access.h"

#include <atk/atk.h>

#include <functional>
#include <vector>

namespace tavorin_sdl {

// Where the device screen lies on the desktop: the window's origin in screen coordinates
// and its whole enlargement.
struct atk_placement {
    int x = 0, y = 0, scale = 1;
};

namespace atk_tree {

// The application object, made once; where() (kept when not empty) is asked whenever an
// extent is.
AtkObject *root(std::function<atk_placement()> where);
void update(std::vector<plat::access_node> snapshot);
// Drops the children (each told it is gone).
void clear();

// The ATK role and states a node stands in with.
AtkRole role_of(plat::access_role role);
std::vector<AtkStateType> states_of(const plat::access_node &node);

// The offset in characters (ATK's unit) of a UTF-16 offset into UTF-8 text.
int chars_of_utf16(const std::string &utf8, int utf16);

} // namespace atk_tree
} // namespace tavorin_sdl
