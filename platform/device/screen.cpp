// The device screen: one x8r8g8b8 pixman image of the current orientation's size (240 x 400
// upright, 400 x 240 turned), its damage since the host last presented it, and the display
// calls programs use to learn its size and orientation (GetSystemMetrics with SM_CXSCREEN /
// SM_CYSCREEN, ChangeDisplaySettingsEx with DM_DISPLAYORIENTATION). Asking
// ChangeDisplaySettingsEx for another orientation turns the device through the boot piece.
#include "device/device.h"

#include <vector>

namespace plat {

namespace {
constexpr int kShortSide = 240;
constexpr int kLongSide = 400;

pixman_image_t *the_screen = nullptr;
// In degrees, one of 0, 90, 180 or 270. It changes only together with the surface, so a failed
// turn leaves both as they were.
int the_rotation = 0;
pixman_region32_t the_damage;
bool damage_ready = false;
std::function<void(int)> rotation_request;

// Initialises the region on first use, because pixman's region calls need an initialised region.
// Code here goes through this function rather than touching the_damage directly.
pixman_region32_t &damage() {
    if (!damage_ready) {
        pixman_region32_init(&the_damage);
        damage_ready = true;
    }
    return the_damage;
}
} // namespace

void set_screen_rotation(int degrees) {
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return;
    bool upright = degrees == 0 || degrees == 180;
    int w = upright ? kShortSide : kLongSide;
    int h = upright ? kLongSide : kShortSide;
    // pixman clears the pixels it allocates, so a new screen starts black.
    pixman_image_t *image = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, nullptr, 0);
    // The new image is created before the old one is released, so a failed allocation keeps the
    // old screen, rotation and damage.
    if (!image) return;
    // This drops the device's reference, so a pointer taken from screen() before a turn must not
    // be used after it without a reference of its own.
    if (the_screen) pixman_image_unref(the_screen);
    the_screen = image;
    the_rotation = degrees;
    // Old damage is in the old orientation's coordinates. It is replaced by one rectangle covering
    // the whole new surface, so the next present_damage sends everything.
    pixman_region32_fini(&damage());
    pixman_region32_init_rect(&damage(), 0, 0, w, h);
}

// Creates an upright screen if none exists yet, so the size queries also work before device_init.
pixman_image_t *screen() {
    if (!the_screen) set_screen_rotation(0);
    return the_screen;
}

DWORD screen_dmdo() {
    switch (the_rotation) {
    case 90:
        return DMDO_90;
    case 180:
        return DMDO_180;
    case 270:
        return DMDO_270;
    default:
        return DMDO_0;
    }
}

void screen_damage(const RECT &rc) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    pixman_region32_t add;
    pixman_region32_init_rect(&add, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    pixman_region32_union(&damage(), &damage(), &add);
    pixman_region32_fini(&add);
    pixman_box32_t bounds = {0, 0, screen_width(), screen_height()};
    // Clips to the surface: on a 240 x 400 screen, left -10, top 390, right 50, bottom 420 becomes
    // 0, 390, 50, 400. The last two arguments are a width and height; x2 and y2 serve because the
    // bounds start at 0, 0.
    pixman_region32_intersect_rect(&damage(), &damage(), bounds.x1, bounds.y1, bounds.x2,
                                   bounds.y2);
}

bool has_damage() {
    return pixman_region32_not_empty(&damage());
}

void present_damage() {
    if (!has_damage()) return;
    int count = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&damage(), &count);
    std::vector<screen_rect> rects;
    rects.reserve(count);
    // Corners become position and size: 10, 20 to 50, 60 gives 10, 20, 40, 40.
    for (int i = 0; i < count; ++i)
        rects.push_back(
            {boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1});
    // The boxes belong to the region, so they are copied before this clears it. Clearing before
    // the host is called keeps any damage added during present for the next round.
    pixman_region32_clear(&damage());
    current_host().present(rects.data(), (int)rects.size());
}

void set_rotation_request_handler(std::function<void(int)> fn) {
    rotation_request = std::move(fn);
}

pixman_image *screen_image() {
    return screen();
}
int screen_width() {
    return pixman_image_get_width(screen());
}
int screen_height() {
    return pixman_image_get_height(screen());
}
int screen_rotation() {
    return the_rotation;
}

} // namespace plat

int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
    case SM_CXSCREEN:
        return plat::screen_width();
    case SM_CYSCREEN:
        return plat::screen_height();
    default:
        return 0;
    }
}

LONG ChangeDisplaySettingsEx(LPCWSTR lpszDeviceName, LPDEVMODEW lpDevMode, HWND hwnd, DWORD dwflags,
                             LPVOID lParam) {
    if (!lpDevMode) return DISP_CHANGE_BADPARAM;
    if (dwflags & CDS_TEST) {
        // A query: answer the fields asked for.
        if (lpDevMode->dmFields & DM_DISPLAYORIENTATION)
            lpDevMode->dmDisplayOrientation = plat::screen_dmdo();
        if (lpDevMode->dmFields & DM_PELSWIDTH)
            lpDevMode->dmPelsWidth = (DWORD)plat::screen_width();
        if (lpDevMode->dmFields & DM_PELSHEIGHT)
            lpDevMode->dmPelsHeight = (DWORD)plat::screen_height();
        if (lpDevMode->dmFields & DM_BITSPERPEL) lpDevMode->dmBitsPerPel = 32;
        return DISP_CHANGE_SUCCESSFUL;
    }
    // A size or colour depth without an orientation is accepted and changes nothing.
    if (!(lpDevMode->dmFields & DM_DISPLAYORIENTATION)) return DISP_CHANGE_SUCCESSFUL;
    int degrees;
    switch (lpDevMode->dmDisplayOrientation) {
    case DMDO_0:
        degrees = 0;
        break;
    case DMDO_90:
        degrees = 90;
        break;
    case DMDO_180:
        degrees = 180;
        break;
    case DMDO_270:
        degrees = 270;
        break;
    default:
        return DISP_CHANGE_BADMODE;
    }
    // The surface is not turned here; the handler gets the request, and only when the orientation
    // differs from the current one.
    if (plat::rotation_request && degrees != plat::screen_rotation())
        plat::rotation_request(degrees);
    return DISP_CHANGE_SUCCESSFUL;
}
