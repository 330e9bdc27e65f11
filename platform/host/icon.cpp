// The program's icon for the interactive host's window: the largest image of the main
// window's class icon (or, before the program has a window, of its first icon resource),
// decoded from PNG with libpng.
#include "device/device.h"
#include "user/hooks.h"

#include <png.h>

namespace plat {

namespace {
HICON find_program_icon() {
    if (HICON icon = class_icon(program_main_window())) return icon;
    for (const RESOURCEENTRY *e = g_aResourceTable; e->pData; ++e)
        if (IS_INTRESOURCE(e->pszType) && e->pszType == RT_ICON && IS_INTRESOURCE(e->pszName))
            return LoadIconW(program_instance(), e->pszName);
    return nullptr;
}
} // namespace

bool program_icon_rgba(int *w, int *h, std::vector<uint32_t> *pixels) {
    const void *data = nullptr;
    DWORD size = 0;
    HICON icon = find_program_icon();
    if (!icon || !icon_png(icon, &data, &size) || !w || !h || !pixels) return false;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    image.format = PNG_FORMAT_BGRA; // little-endian bytes B, G, R, A make 0xAARRGGBB words
    pixels->assign((size_t)image.width * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) {
        png_image_free(&image);
        pixels->clear();
        return false;
    }
    *w = (int)image.width;
    *h = (int)image.height;
    return true;
}

} // namespace plat
