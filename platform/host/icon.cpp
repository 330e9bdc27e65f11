// The program's icon for the interactive host's window: the largest image of the main
// window's class icon (or, before the program has a window, of its first icon resource),
// read by the device's PNG decoder.
#include "device/device.h"
#include "png/decode.h"
#include "user/hooks.h"

#include <cstring>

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
    decoded_png png;
    if (!decode_png(static_cast<const uint8_t *>(data), size, &png, png_alpha::straight))
        return false;
    // The decoder's straight-alpha pixels are 0xAARRGGBB words already.
    int width = pixman_image_get_width(png.pixels), height = pixman_image_get_height(png.pixels);
    int stride = pixman_image_get_stride(png.pixels);
    const uint8_t *base = reinterpret_cast<const uint8_t *>(pixman_image_get_data(png.pixels));
    pixels->resize((size_t)width * height);
    for (int y = 0; y < height; y++)
        std::memcpy(pixels->data() + (size_t)y * width, base + (size_t)y * stride,
                    (size_t)width * 4);
    pixman_image_unref(png.pixels);
    *w = width;
    *h = height;
    return true;
}

} // namespace plat
