// What the registry offers the rest of the platform: loading a .reg hive, setting and
// removing values (scripts and the default settings). Internal to the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Loads a hive in the .reg export format on top of what is there. Bad lines are reported
// once on the debug output and skipped; a missing file is one debug line.
void registry_load_file(const std::string &path);

// The largest hive loaded, far above any settings file of the device; a larger one is
// refused with one debug line and nothing of it loads.
constexpr size_t registry_max_hive_bytes = 1024 * 1024;
// Bad lines reported one by one; those after them are counted in one last line.
constexpr int registry_reported_bad_lines = 10;

// key is the full path, e.g. HKEY_CURRENT_USER\ControlPanel\VibeTonz (case-insensitive).
void registry_set_dword(const std::u16string &key, const std::u16string &name, uint32_t value);
void registry_remove(const std::u16string &key, const std::u16string &name);

// The settings a new interactive device has: touch vibration on at strength 2.
void registry_set_defaults();

// Sets a string value (REG_SZ); an empty name is the key's default value.
void registry_set_string(const std::u16string &key, const std::u16string &name,
                         const std::u16string &value);
// Removes a key with all its values and subkeys.
void registry_remove_key(const std::u16string &key);
// Empties the registry, as a new device has it.
void registry_clear();
// Whether a full key path starts with one of the four roots (setting a value under any
// other path does nothing), so a script can report a bad key.
bool registry_is_valid_key(const std::u16string &key);

// Loads .reg text (the bytes of a hive file; source names it in messages) like
// registry_load_file, but returns the messages about bad lines instead of writing them to
// the debug output, one "registry: SOURCE:LINE: what" line each. Needs no running device.
std::vector<std::string> registry_load_text(const std::string &bytes, const std::string &source);

// Reads a DWORD value of a key given by its full path: 0 (S_OK) and the value, or a negative
// HRESULT (file not found for a missing key or value, invalid data for a value of another
// type) with *value untouched.
int32_t registry_get_dword(const std::u16string &key, const std::u16string &name, uint32_t *value);

} // namespace plat
