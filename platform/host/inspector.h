// The inspector: the device's state as a scripting host's "dump" prints it. Internal to the
// host face of the device; hosts reach it through plat::script::inspector_lines.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Starts recording what the inspector reports of paints (called by device_start).
void inspector_install();

// The lines of a dump, in the form plat::script::inspector_lines describes.
std::vector<std::string> inspector_lines();

} // namespace plat
