// The system caret of the window manager. Stands in for CreateCaret, DestroyCaret,
// ShowCaret, HideCaret, SetCaretPos, GetCaretPos, GetCaretBlinkTime and SetCaretBlinkTime:
// one caret for the device's one thread, owned by one window, a solid block (a caret bitmap
// is not supported: the handle is ignored), hidden when created until ShowCaret, with
// HideCaret and ShowCaret counted. The device blinks it itself, by the clock: no message
// reaches the window and nothing of it is repainted. It is shown for the first half period
// after it was shown or moved, hidden for the next, and so on, so at any instant of the
// device clock its phase is known. Drawing inverts the pixels of the caret's rectangle where
// its window shows; the caret is put on the screen only when the message loop is idle and
// taken off again before anything draws over it, so the windows' own drawing never sees it.
#include "device/device.h"
#include "internal.h"

#include <algorithm>

namespace plat {

namespace {
struct caret_state {
    HWND owner = nullptr;
    int x = 0, y = 0, width = 1, height = 1; // in the owner's client coordinates
    int hidden = 1;                          // HideCaret calls not yet undone by ShowCaret
    uint64_t phase_start = 0;                // when the caret last turned on
};
caret_state caret;
UINT blink_ms = 500;

// What is inverted on the screen now: its region and the surface it was inverted on.
bool drawn = false;
pixman_region32_t drawn_region;
pixman_image_t *drawn_surface = nullptr;

void invert(pixman_image_t *surface, const pixman_region32_t *region) {
    uint32_t *data = pixman_image_get_data(surface);
    int stride = pixman_image_get_stride(surface) / 4;
    int count = 0;
    const pixman_box32_t *boxes =
        pixman_region32_rectangles(const_cast<pixman_region32_t *>(region), &count);
    for (int i = 0; i < count; ++i) {
        const pixman_box32_t &b = boxes[i];
        for (int y = b.y1; y < b.y2; ++y) {
            uint32_t *row = data + (size_t)y * (size_t)stride;
            for (int x = b.x1; x < b.x2; ++x)
                row[x] ^= 0x00FFFFFFu;
        }
        screen_damage({b.x1, b.y1, b.x2, b.y2});
    }
}

bool is_on(uint64_t now) {
    window *w = find_window(caret.owner);
    if (!w || caret.hidden > 0 || !is_visible(w)) return false;
    uint64_t elapsed = now >= caret.phase_start ? now - caret.phase_start : 0;
    return (elapsed / blink_ms) % 2 == 0;
}

// The screen area the caret covers now (empty when it is off).
void wanted_region(pixman_region32_t *out) {
    pixman_region32_clear(out);
    if (!is_on(now_ms())) return;
    window *w = find_window(caret.owner);
    POINT o = client_origin(w);
    visible_region(w, out);
    pixman_region32_intersect_rect(out, out, o.x + caret.x, o.y + caret.y, caret.width,
                                   caret.height);
}

void restart_phase() {
    caret_lift();
    caret.phase_start = now_ms();
}

caret_state *owned_by(HWND hwnd) {
    if (!caret.owner) return nullptr;
    if (hwnd && hwnd != caret.owner) return nullptr;
    return &caret;
}
} // namespace

void caret_lift() {
    if (!drawn) return;
    if (drawn_surface == screen()) invert(drawn_surface, &drawn_region);
    pixman_region32_fini(&drawn_region);
    drawn = false;
    drawn_surface = nullptr;
}

void caret_lift_over(const pixman_region32_t *screen_area) {
    if (!drawn) return;
    pixman_region32_t overlap;
    pixman_region32_init(&overlap);
    pixman_region32_intersect(&overlap, &drawn_region,
                              const_cast<pixman_region32_t *>(screen_area));
    bool touches = pixman_region32_not_empty(&overlap);
    pixman_region32_fini(&overlap);
    if (touches) caret_lift();
}

void caret_place() {
    pixman_region32_t want;
    pixman_region32_init(&want);
    wanted_region(&want);
    if (drawn && drawn_surface == screen() && pixman_region32_equal(&want, &drawn_region)) {
        pixman_region32_fini(&want);
        return;
    }
    caret_lift();
    if (pixman_region32_not_empty(&want)) {
        invert(screen(), &want);
        pixman_region32_init(&drawn_region);
        pixman_region32_copy(&drawn_region, &want);
        drawn_surface = screen();
        drawn = true;
    }
    pixman_region32_fini(&want);
}

uint64_t caret_next_blink() {
    window *w = find_window(caret.owner);
    if (!w || caret.hidden > 0 || !is_visible(w)) return UINT64_MAX;
    uint64_t now = now_ms();
    uint64_t elapsed = now >= caret.phase_start ? now - caret.phase_start : 0;
    return caret.phase_start + (elapsed / blink_ms + 1) * blink_ms;
}

void forget_window_caret(HWND hwnd) {
    if (caret.owner != hwnd) return;
    caret_lift();
    caret = caret_state{};
}

} // namespace plat

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
    if (!plat::find_window(hWnd)) return FALSE;
    plat::caret_lift();
    plat::caret = plat::caret_state{};
    plat::caret.owner = hWnd;
    // A width or height of 0 is the system's border width, one pixel.
    plat::caret.width = nWidth > 0 ? nWidth : 1;
    plat::caret.height = nHeight > 0 ? nHeight : 1;
    plat::caret.phase_start = plat::now_ms();
    (void)hBitmap;
    return TRUE;
}

BOOL DestroyCaret(void) {
    if (!plat::caret.owner) return FALSE;
    plat::caret_lift();
    plat::caret = plat::caret_state{};
    return TRUE;
}

BOOL ShowCaret(HWND hWnd) {
    plat::caret_state *c = plat::owned_by(hWnd);
    if (!c || c->hidden == 0) return FALSE;
    if (--c->hidden == 0) plat::restart_phase();
    return TRUE;
}

BOOL HideCaret(HWND hWnd) {
    plat::caret_state *c = plat::owned_by(hWnd);
    if (!c) return FALSE;
    plat::caret_lift();
    ++c->hidden;
    return TRUE;
}

BOOL SetCaretPos(int X, int Y) {
    if (!plat::caret.owner) return FALSE;
    plat::restart_phase();
    plat::caret.x = X;
    plat::caret.y = Y;
    return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint) {
    if (!lpPoint || !plat::caret.owner) return FALSE;
    *lpPoint = {plat::caret.x, plat::caret.y};
    return TRUE;
}

UINT GetCaretBlinkTime(void) {
    return plat::blink_ms;
}

BOOL SetCaretBlinkTime(UINT uMSeconds) {
    if (uMSeconds == 0) return FALSE;
    plat::caret_lift();
    plat::blink_ms = uMSeconds;
    return TRUE;
}
