// Command line of the interactive host. The options are the device's, not the program's:
// the start orientation, the window scale and a registry hive to load.
#pragma once

#include <string>

namespace tavorin_sdl {

struct options {
    int rotation = 0;          // 0 portrait, 90 with --landscape
    int scale = 0;             // 0: the largest that fits the display
    std::string registry_file; // empty: the device's default settings
};

enum class parse_outcome { run, help, bad };

// Reads argv[1..argc-1]. On `bad`, *error holds one line saying what is wrong.
parse_outcome parse_options(int argc, const char *const *argv, options *out, std::string *error);

// The text --help prints.
std::string usage_text();

constexpr int max_scale = 16;

} // namespace tavorin_sdl
