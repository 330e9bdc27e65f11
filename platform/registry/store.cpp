// The device's registry: keys under the four roots (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER,
// HKEY_CLASSES_ROOT, HKEY_USERS; the short forms HKLM, HKCU, HKCR and HKU are accepted too)
// holding DWORD, string and binary values, all in memory. Key paths and value names are
// compared without regard to case (ASCII and Latin-1 letters). Stands in for the shell's
// RegistryGetDWORD: a DWORD read by root handle, subkey and value name.
#include "registry/registry.h"
#include "registry/store.h"

#include "aygshell.h"

#include <map>
#include <mutex>

namespace plat {
namespace {

// Win32 error codes as HRESULTs (HRESULT_FROM_WIN32).
constexpr int32_t hr_file_not_found = (int32_t)0x80070002;
constexpr int32_t hr_invalid_handle = (int32_t)0x80070006;
constexpr int32_t hr_invalid_data = (int32_t)0x8007000D;

struct key_node {
    std::map<std::u16string, reg_value> values; // by folded name
};

std::mutex lock;
std::map<std::u16string, key_node> keys; // by folded canonical path

char16_t fold(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    return c;
}

std::u16string fold(const std::u16string &s) {
    std::u16string r = s;
    for (char16_t &c : r)
        c = fold(c);
    return r;
}

const char16_t *canonical_root(const std::u16string &folded) {
    if (folded == u"HKEY_LOCAL_MACHINE" || folded == u"HKLM") return u"HKEY_LOCAL_MACHINE";
    if (folded == u"HKEY_CURRENT_USER" || folded == u"HKCU") return u"HKEY_CURRENT_USER";
    if (folded == u"HKEY_CLASSES_ROOT" || folded == u"HKCR") return u"HKEY_CLASSES_ROOT";
    if (folded == u"HKEY_USERS" || folded == u"HKU") return u"HKEY_USERS";
    return nullptr;
}

} // namespace

std::u16string registry_canonical_key(const std::u16string &path) {
    // Split at backslashes; empty parts (doubled, leading or trailing backslashes) vanish.
    std::u16string out;
    size_t i = 0;
    bool first = true;
    while (i <= path.size()) {
        size_t j = path.find(u'\\', i);
        if (j == std::u16string::npos) j = path.size();
        std::u16string part = fold(path.substr(i, j - i));
        // Blanks around a part are not part of the name.
        while (!part.empty() && part.back() == u' ')
            part.pop_back();
        if (!part.empty()) {
            if (first) {
                const char16_t *root = canonical_root(part);
                if (!root) return {};
                out = root;
                first = false;
            } else {
                out += u'\\';
                out += part;
            }
        }
        i = j + 1;
    }
    return out;
}

const char16_t *registry_root_name(const void *hkey) {
    if (hkey == (const void *)HKEY_LOCAL_MACHINE) return u"HKEY_LOCAL_MACHINE";
    if (hkey == (const void *)HKEY_CURRENT_USER) return u"HKEY_CURRENT_USER";
    if (hkey == (const void *)HKEY_CLASSES_ROOT) return u"HKEY_CLASSES_ROOT";
    if (hkey == (const void *)HKEY_USERS) return u"HKEY_USERS";
    return nullptr;
}

bool registry_put(const std::u16string &key, const std::u16string &name, const reg_value &value) {
    std::u16string k = registry_canonical_key(key);
    if (k.empty()) return false;
    std::lock_guard<std::mutex> guard(lock);
    keys[k].values[fold(name)] = value;
    return true;
}

bool registry_create_key(const std::u16string &key) {
    std::u16string k = registry_canonical_key(key);
    if (k.empty()) return false;
    std::lock_guard<std::mutex> guard(lock);
    keys[k];
    return true;
}

void registry_set_dword(const std::u16string &key, const std::u16string &name, uint32_t value) {
    reg_value v;
    v.type = reg_type::dword;
    v.dword = value;
    registry_put(key, name, v);
}

void registry_set_string(const std::u16string &key, const std::u16string &name,
                         const std::u16string &value) {
    reg_value v;
    v.type = reg_type::string;
    v.text = value;
    registry_put(key, name, v);
}

void registry_remove(const std::u16string &key, const std::u16string &name) {
    std::u16string k = registry_canonical_key(key);
    std::lock_guard<std::mutex> guard(lock);
    auto it = keys.find(k);
    if (it != keys.end()) it->second.values.erase(fold(name));
}

void registry_remove_key(const std::u16string &key) {
    std::u16string k = registry_canonical_key(key);
    if (k.empty()) return;
    std::lock_guard<std::mutex> guard(lock);
    keys.erase(k);
    // The subkeys' paths all start with the key's path and a backslash, so in the map's
    // order they lie together from the first path not below that prefix.
    std::u16string below = k + u'\\';
    auto first = keys.lower_bound(below);
    auto last = first;
    while (last != keys.end() && last->first.compare(0, below.size(), below) == 0)
        ++last;
    keys.erase(first, last);
}

bool registry_is_valid_key(const std::u16string &key) {
    return !registry_canonical_key(key).empty();
}

void registry_clear() {
    std::lock_guard<std::mutex> guard(lock);
    keys.clear();
}

void registry_set_defaults() {
    const std::u16string key = u"HKEY_CURRENT_USER\\ControlPanel\\VibeTonz";
    registry_set_dword(key, u"TouchVibeOn", 1);
    registry_set_dword(key, u"TouchVibeStrength", 2);
}

int32_t registry_get_dword(const std::u16string &key, const std::u16string &name, uint32_t *value) {
    if (!value) return (int32_t)E_INVALIDARG;
    std::u16string k = registry_canonical_key(key);
    if (k.empty()) return hr_invalid_handle;
    std::lock_guard<std::mutex> guard(lock);
    auto it = keys.find(k);
    if (it == keys.end()) return hr_file_not_found;
    auto v = it->second.values.find(fold(name));
    if (v == it->second.values.end()) return hr_file_not_found;
    if (v->second.type != reg_type::dword) return hr_invalid_data;
    *value = v->second.dword;
    return 0;
}

} // namespace plat

HRESULT RegistryGetDWORD(HKEY hkey, LPCTSTR pszSubKey, LPCTSTR pszValueName, DWORD *pdwData) {
    if (!pdwData) return E_INVALIDARG;
    const char16_t *root = plat::registry_root_name(hkey);
    if (!root) return (HRESULT)0x80070006; // ERROR_INVALID_HANDLE
    std::u16string key = root;
    if (pszSubKey && *pszSubKey) {
        key += u'\\';
        key += pszSubKey;
    }
    uint32_t value = 0;
    int32_t hr = plat::registry_get_dword(key, pszValueName ? pszValueName : u"", &value);
    if (hr >= 0) *pdwData = value;
    return hr;
}
