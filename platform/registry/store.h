// The registry's store as its loader sees it: typed values and canonical key paths.
// Internal to the registry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class reg_type { dword, string, binary };

struct reg_value {
    reg_type type = reg_type::dword;
    uint32_t dword = 0;
    std::u16string text;        // string values
    std::vector<uint8_t> bytes; // binary values (any hex type that is not a DWORD)
    uint32_t raw_type = 0;      // the .reg hex(N) type of a binary value
};

// The canonical form of a full key path (root name spelt out, parts upper-cased, no empty
// parts); empty when the root is not one of the four.
std::u16string registry_canonical_key(const std::u16string &path);

// The root name of one of the HKEY_* handles, or null.
const char16_t *registry_root_name(const void *hkey);

// Stores a value, creating the key; false when the path has no valid root.
bool registry_put(const std::u16string &key, const std::u16string &name, const reg_value &value);
// Creates a key without values; false when the path has no valid root.
bool registry_create_key(const std::u16string &key);

} // namespace plat
