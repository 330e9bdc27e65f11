// The dump: the device's state as a scripting host's "dump" command prints it. Internal to
// the host face of the device; hosts reach it through plat::script::dump_lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plat {

// Starts recording what the dump reports of paints (called by device_start).
void dump_start();

// The lines of a dump, in the form plat::script::dump_lines describes.
std::vector<std::string> dump_lines();

// The message trace plat::script::trace_messages describes.
void trace_messages(std::function<void(const std::string &)> fn);

} // namespace plat
