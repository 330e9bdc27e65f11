// The program's resources, found through its resource table (RESOURCEENTRY in windows.h):
// LoadStringW, LoadIconW with DestroyIcon, LoadAcceleratorsW (the device knows no
// accelerator format: no table is ever found), and the lookup the other pieces use for
// bitmaps and RCDATA. Only the program's own module has resources.
#include "device/device.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace plat {

namespace {
// The program's instance handle: an arbitrary non-null value that is not a pointer.
HINSTANCE const kProgramInstance = (HINSTANCE)(uintptr_t)0x400000;

bool same_name(LPCWSTR a, LPCWSTR b) {
    bool ia = IS_INTRESOURCE(a), ib = IS_INTRESOURCE(b);
    if (ia || ib) return ia && ib && a == b;
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

bool is_program_module(HINSTANCE module) {
    return module == nullptr || module == kProgramInstance;
}

// One loaded icon: its PNG images and the largest of them.
struct icon_data {
    std::vector<std::pair<const void *, DWORD>> images;
    size_t largest = 0;
};
std::map<HICON, std::unique_ptr<icon_data>> icons;
std::map<uintptr_t, HICON> icon_by_id;

// Width of a PNG from its header; 0 when the bytes are not a PNG.
uint32_t png_width(const void *data, DWORD size) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 24 || std::memcmp(p, sig, 8) != 0) return 0;
    return (uint32_t)p[16] << 24 | (uint32_t)p[17] << 16 | (uint32_t)p[18] << 8 | p[19];
}
} // namespace

HINSTANCE program_instance() {
    return kProgramInstance;
}

bool find_resource(HINSTANCE module, LPCWSTR type, LPCWSTR name, const void **data, DWORD *size) {
    if (!is_program_module(module) || !type || !name) return false;
    for (const RESOURCEENTRY *e = g_aResourceTable; e->pData; ++e) {
        if (same_name(e->pszType, type) && same_name(e->pszName, name)) {
            if (data) *data = e->pData;
            if (size) *size = e->cbData;
            return true;
        }
    }
    return false;
}

bool icon_png(HICON icon, const void **data, DWORD *size) {
    auto it = icons.find(icon);
    if (it == icons.end() || it->second->images.empty()) return false;
    const auto &img = it->second->images[it->second->largest];
    *data = img.first;
    *size = img.second;
    return true;
}

} // namespace plat

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    const void *data = nullptr;
    DWORD size = 0;
    bool found = plat::find_resource(hInstance, RT_STRING, MAKEINTRESOURCEW(uID), &data, &size);
    int length = found ? (int)(size / sizeof(WCHAR)) : 0;
    if (!lpBuffer) return 0;
    if (cchBufferMax == 0) {
        // As on the device: the buffer receives a read-only pointer to the string itself.
        if (!found) return 0;
        *reinterpret_cast<const WCHAR **>(lpBuffer) = static_cast<const WCHAR *>(data);
        return length;
    }
    if (cchBufferMax < 0) return 0;
    int n = length < cchBufferMax - 1 ? length : cchBufferMax - 1;
    if (n > 0) std::memcpy(lpBuffer, data, n * sizeof(WCHAR));
    lpBuffer[n] = 0;
    return n;
}

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
    if (!plat::is_program_module(hInstance) || !lpIconName || !IS_INTRESOURCE(lpIconName))
        return nullptr;
    uintptr_t id = (uintptr_t)lpIconName;
    auto cached = plat::icon_by_id.find(id);
    if (cached != plat::icon_by_id.end()) return cached->second;
    auto icon = std::make_unique<plat::icon_data>();
    uint32_t best = 0;
    for (const RESOURCEENTRY *e = g_aResourceTable; e->pData; ++e) {
        if (!plat::same_name(e->pszType, RT_ICON) || !plat::same_name(e->pszName, lpIconName))
            continue;
        uint32_t w = plat::png_width(e->pData, e->cbData);
        if (w == 0) continue;
        if (w > best) {
            best = w;
            icon->largest = icon->images.size();
        }
        icon->images.emplace_back(e->pData, e->cbData);
    }
    if (icon->images.empty()) return nullptr;
    // Icons loaded from resources are shared: the same id gives the same handle.
    HICON handle = reinterpret_cast<HICON>(icon.get());
    plat::icons[handle] = std::move(icon);
    plat::icon_by_id[id] = handle;
    return handle;
}

BOOL DestroyIcon(HICON hIcon) {
    // Resource icons are shared and live as long as the device.
    return plat::icons.count(hIcon) ? TRUE : FALSE;
}

HACCEL LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName) {
    return nullptr;
}
