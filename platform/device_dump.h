// The inspector: the device's state as the replay contract's "dump" prints it. Internal to
// the platform and the replay host.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Starts recording what the inspector reports of paints (called by device_start).
void inspector_install();

// The lines of a dump, without line ends: "screen W H D", one "window ..." line per window
// (top-level windows front to back, each followed by its children), "edit ..." for a focus
// edit control, then the "text ..." lines of the program's main window's last paint.
std::vector<std::string> inspector_lines();

} // namespace plat
