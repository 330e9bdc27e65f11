// Invalidation and painting of the window manager: InvalidateRect, ValidateRect,
// GetUpdateRect, BeginPaint/EndPaint, UpdateWindow and GetDC/ReleaseDC. A window's update
// region gathers every invalidation until it paints, so several give one WM_PAINT; BeginPaint
// reports the region's bounding box clipped to the client area, validates it, sends
// WM_ERASEBKGND where the region asks for it and was not erased already as its window changed
// (erase_now), and hands out a DC on the device screen clipped to the part of the region the
// window shows. What the drawing calls write through a window DC is the screen's damage (they
// report it).
#include "device/device.h"
#include "gdi/surface.h"
#include "internal.h"

#include <set>
#include <vector>

namespace plat {

namespace {
std::function<void(HWND, bool)> paint_hook;
// Window DCs handed out.
std::set<HDC> open_dcs;

HDC make_window_dc(window *w, const pixman_region32_t *extra_clip) {
    pixman_region32_t clip;
    pixman_region32_init(&clip);
    visible_region(w, &clip);
    if (extra_clip)
        pixman_region32_intersect(&clip, &clip, const_cast<pixman_region32_t *>(extra_clip));
    caret_lift_over(&clip);
    POINT o = client_origin(w);
    HDC dc = create_surface_dc(screen(), o.x, o.y, &clip);
    if (dc) open_dcs.insert(dc);
    pixman_region32_fini(&clip);
    return dc;
}

void release_window_dc(HDC dc) {
    if (!open_dcs.erase(dc)) return;
    destroy_surface_dc(dc);
}
} // namespace

void set_paint_hook(std::function<void(HWND, bool)> fn) {
    paint_hook = std::move(fn);
}

void erase_now() {
    std::vector<HWND> order;
    for (window *w : all_windows())
        order.push_back(w->handle);
    // A handler may destroy windows, so each is looked up again as its turn comes.
    for (HWND hwnd : order) {
        window *w = find_window(hwnd);
        if (!w || !w->erase || !is_visible(w)) continue;
        pixman_region32_t region;
        pixman_region32_init(&region);
        pixman_region32_intersect_rect(&region, &w->update, 0, 0, w->rc.right - w->rc.left,
                                       w->rc.bottom - w->rc.top);
        POINT o = client_origin(w);
        pixman_region32_translate(&region, o.x, o.y);
        HDC dc = pixman_region32_not_empty(&region) ? make_window_dc(w, &region) : nullptr;
        pixman_region32_fini(&region);
        if (!dc) continue;
        w->erase = false;
        bool done = SendMessageW(hwnd, WM_ERASEBKGND, (WPARAM)dc, 0) != 0;
        release_window_dc(dc);
        if ((w = find_window(hwnd)) && !w->erase) w->erased = done;
    }
}

window *window_needing_paint() {
    for (window *w : all_windows())
        if (is_visible(w) && pixman_region32_not_empty(&w->update)) return w;
    return nullptr;
}

} // namespace plat

using plat::find_window;
using plat::window;

BOOL InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase) {
    if (!hWnd) {
        for (window *w : plat::all_windows())
            plat::invalidate_window(w, nullptr, bErase != FALSE);
        return TRUE;
    }
    window *w = find_window(hWnd);
    if (!w) return FALSE;
    plat::invalidate_window(w, lpRect, bErase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT *lpRect) {
    window *w = find_window(hWnd);
    if (!w) return FALSE;
    if (!lpRect) {
        pixman_region32_clear(&w->update);
        w->erase = false;
        w->erased = false;
        return TRUE;
    }
    if (IsRectEmpty(lpRect)) return TRUE;
    pixman_region32_t cut;
    pixman_region32_init_rect(&cut, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                              lpRect->bottom - lpRect->top);
    pixman_region32_subtract(&w->update, &w->update, &cut);
    pixman_region32_fini(&cut);
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
    window *w = find_window(hWnd);
    if (!w) return FALSE;
    bool any = pixman_region32_not_empty(&w->update);
    if (lpRect) {
        if (any) {
            pixman_box32_t *b = pixman_region32_extents(&w->update);
            *lpRect = {b->x1, b->y1, b->x2, b->y2};
        } else {
            SetRectEmpty(lpRect);
        }
    }
    return any ? TRUE : FALSE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    window *w = find_window(hWnd);
    if (!w || !lpPaint) return nullptr;
    *lpPaint = PAINTSTRUCT{};
    int cw = w->rc.right - w->rc.left, ch = w->rc.bottom - w->rc.top;
    pixman_region32_t region;
    pixman_region32_init(&region);
    pixman_region32_intersect_rect(&region, &w->update, 0, 0, cw, ch);
    if (pixman_region32_not_empty(&region)) {
        pixman_box32_t *b = pixman_region32_extents(&region);
        lpPaint->rcPaint = {b->x1, b->y1, b->x2, b->y2};
    }
    bool erase = w->erase, erased = w->erased;
    pixman_region32_clear(&w->update);
    w->erase = false;
    w->erased = false;

    POINT o = plat::client_origin(w);
    pixman_region32_translate(&region, o.x, o.y);
    HDC dc = plat::make_window_dc(w, &region);
    pixman_region32_fini(&region);
    lpPaint->hdc = dc;
    if (plat::paint_hook) plat::paint_hook(hWnd, true);
    // fErase says whether the background is still to be erased.
    lpPaint->fErase = erased ? FALSE : TRUE;
    if (erase && dc)
        lpPaint->fErase = SendMessageW(hWnd, WM_ERASEBKGND, (WPARAM)dc, 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint) {
    if (plat::paint_hook) plat::paint_hook(hWnd, false);
    if (lpPaint && lpPaint->hdc) plat::release_window_dc(lpPaint->hdc);
    return TRUE;
}

// As Win32's does, UpdateWindow paints the window's children too, each after its parent and
// front to back, every one that shows and has something to paint.
BOOL UpdateWindow(HWND hWnd) {
    window *w = find_window(hWnd);
    if (!w) return FALSE;
    if (plat::is_visible(w) && pixman_region32_not_empty(&w->update))
        SendMessageW(hWnd, WM_PAINT, 0, 0);
    if (!(w = find_window(hWnd))) return TRUE;
    std::vector<HWND> children;
    for (window *c : w->children)
        children.push_back(c->handle);
    for (HWND child : children)
        UpdateWindow(child);
    return TRUE;
}

HDC GetDC(HWND hWnd) {
    if (!hWnd) {
        plat::caret_lift();
        HDC dc = plat::create_surface_dc(plat::screen(), 0, 0, nullptr);
        if (dc) plat::open_dcs.insert(dc);
        return dc;
    }
    window *w = find_window(hWnd);
    return w ? plat::make_window_dc(w, nullptr) : nullptr;
}

int ReleaseDC(HWND hWnd, HDC hDC) {
    if (!plat::open_dcs.count(hDC)) return 0;
    plat::release_window_dc(hDC);
    return 1;
}
