// The device screen: one x8r8g8b8 pixman image of the current orientation's size (240 x 400
// upright, 400 x 240 turned), its damage since the host last presented it (the rectangles
// written into it, as GDI, the imaging code and the window manager report them), and the display
// calls programs use to learn its size and orientation (GetSystemMetrics with SM_CXSCREEN /
// SM_CYSCREEN, ChangeDisplaySettingsEx with DM_DISPLAYORIENTATION). Asking
// ChangeDisplaySettingsEx for another orientation turns the device through the boot piece.
#include "device/device.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {
constexpr int kShortSide = 240;
constexpr int kLongSide = 400;

pixman_image_t *the_screen = nullptr;
int the_rotation = 0;
std::function<void(int)> rotation_request;

// The damage as a short list of boxes (they may overlap). A box joins one it would barely
// enlarge, so the many small writes of one paint (a row of text, the bands of a blit) reach
// the host as a few rectangles, and past max_boxes the two that waste least together merge:
// every host pays per rectangle as well as per pixel.
constexpr size_t max_boxes = 16;
std::vector<pixman_box32_t> the_damage;
uint64_t presents = 0;

long long area(const pixman_box32_t &b) {
    return (long long)(b.x2 - b.x1) * (b.y2 - b.y1);
}
pixman_box32_t bounding(const pixman_box32_t &a, const pixman_box32_t &b) {
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}
long long overlap(const pixman_box32_t &a, const pixman_box32_t &b) {
    int w = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
    int h = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
    return w > 0 && h > 0 ? (long long)w * h : 0;
}
// Pixels the bounding box of a and b covers that neither does.
long long waste(const pixman_box32_t &a, const pixman_box32_t &b) {
    return area(bounding(a, b)) - (area(a) + area(b) - overlap(a, b));
}
bool contains(const pixman_box32_t &outer, const pixman_box32_t &inner) {
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 &&
           inner.y2 <= outer.y2;
}
// Whether joining costs less than a rectangle of its own: a few rows' worth of pixels.
bool worth_joining(const pixman_box32_t &a, const pixman_box32_t &b) {
    return waste(a, b) <= std::max<long long>(4096, (area(a) + area(b)) / 4);
}

void add_damage(pixman_box32_t box) {
    box.x1 = std::max(box.x1, 0);
    box.y1 = std::max(box.y1, 0);
    box.x2 = std::min(box.x2, screen_width());
    box.y2 = std::min(box.y2, screen_height());
    if (box.x2 <= box.x1 || box.y2 <= box.y1) return;
    for (const pixman_box32_t &have : the_damage)
        if (contains(have, box)) return;
    // Joining may make the box reach others it is now worth joining too.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < the_damage.size(); ++i) {
            if (!worth_joining(box, the_damage[i])) continue;
            box = bounding(box, the_damage[i]);
            the_damage.erase(the_damage.begin() + (ptrdiff_t)i);
            joined = true;
            break;
        }
    }
    the_damage.push_back(box);
    if (the_damage.size() <= max_boxes) return;
    size_t best_i = 0, best_j = 1;
    long long best = -1;
    for (size_t i = 0; i < the_damage.size(); ++i)
        for (size_t j = i + 1; j < the_damage.size(); ++j) {
            long long w = waste(the_damage[i], the_damage[j]);
            if (best < 0 || w < best) {
                best = w;
                best_i = i;
                best_j = j;
            }
        }
    the_damage[best_i] = bounding(the_damage[best_i], the_damage[best_j]);
    the_damage.erase(the_damage.begin() + (ptrdiff_t)best_j);
}
} // namespace

void set_screen_rotation(int degrees) {
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return;
    bool upright = degrees == 0 || degrees == 180;
    int w = upright ? kShortSide : kLongSide;
    int h = upright ? kLongSide : kShortSide;
    // pixman clears the pixels it allocates, so a new screen starts black.
    pixman_image_t *image = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, nullptr, 0);
    if (!image) return;
    if (the_screen) pixman_image_unref(the_screen);
    the_screen = image;
    the_rotation = degrees;
    the_damage.assign(1, pixman_box32_t{0, 0, w, h});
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
    add_damage({rc.left, rc.top, rc.right, rc.bottom});
}

void screen_written(pixman_image_t *image, const pixman_box32_t *boxes, int count) {
    if (image != the_screen) return;
    for (int i = 0; i < count; ++i)
        add_damage(boxes[i]);
}

uint64_t screen_present_count() {
    return presents;
}

bool has_damage() {
    return !the_damage.empty();
}

void present_damage() {
    if (the_damage.empty()) return;
    std::vector<screen_rect> rects;
    rects.reserve(the_damage.size());
    for (const pixman_box32_t &b : the_damage)
        rects.push_back({b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1});
    the_damage.clear();
    ++presents;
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
