// What the registry offers the rest of the platform: loading a .reg hive, setting and
// removing values (scripts and the default settings). Internal to the platform.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Loads a hive in the .reg export format on top of what is there. Bad lines are reported
// once on the debug output and skipped; a missing file is one debug line.
void registry_load_file(const std::string &path);

// key is the full path, e.g. HKEY_CURRENT_USER\ControlPanel\VibeTonz (case-insensitive).
void registry_set_dword(const std::u16string &key, const std::u16string &name, uint32_t value);
void registry_remove(const std::u16string &key, const std::u16string &name);

// The settings a new interactive device has: touch vibration on at strength 2.
void registry_set_defaults();

} // namespace plat
