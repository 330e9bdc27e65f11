// Window geometry of the window manager: rectangles (GetWindowRect, GetClientRect,
// ClientToScreen, ScreenToClient), MoveWindow with WM_MOVE and WM_SIZE, ShowWindow and
// IsWindowVisible, the visible region of a window (its rectangle clipped by its ancestors,
// minus what lies in front of it and minus its own visible children), hit-testing, and the
// invalidation of what a window uncovers when it moves, hides or goes away. A moved or
// shown window is repainted whole: the device keeps no copy of a window's pixels. What a
// move, resize, show or hide leaves to erase is erased before the call returns.
#include "device/device.h"
#include "internal.h"

#include <algorithm>
#include <vector>

namespace plat {

// Each rc is relative to the parent's client area, so the origin is the sum of rc corners up the
// parent chain: a child at (5, 7) in a top-level window at (10, 20) starts at (15, 27). No frame
// is added, so a window's corner and its client origin are the same point.
POINT client_origin(const window *w) {
    POINT p = {w->rc.left, w->rc.top};
    for (const window *a = w->parent; a; a = a->parent) {
        p.x += a->rc.left;
        p.y += a->rc.top;
    }
    return p;
}

RECT screen_rect_of(const window *w) {
    POINT o = client_origin(w);
    return {o.x, o.y, o.x + (w->rc.right - w->rc.left), o.y + (w->rc.bottom - w->rc.top)};
}

// A child keeps its own WS_VISIBLE bit while an ancestor is hidden, hence the walk to the top. A
// null w yields true, so callers must check the lookup first.
bool is_visible(const window *w) {
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

namespace {
void subtract_rect(pixman_region32_t *r, const RECT &rc) {
    // An empty rectangle cuts nothing away. The test also keeps negative sizes from reaching
    // pixman, which takes width and height as unsigned.
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    pixman_region32_t cut;
    pixman_region32_init_rect(&cut, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    pixman_region32_subtract(r, r, &cut);
    pixman_region32_fini(&cut);
}

void intersect_rect(pixman_region32_t *r, const RECT &rc) {
    // The reverse of subtract_rect's case: clipping to an empty rectangle leaves nothing.
    if (rc.right <= rc.left || rc.bottom <= rc.top) {
        pixman_region32_clear(r);
        return;
    }
    pixman_region32_intersect_rect(r, r, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// Invalidates a window and everything inside it.
void invalidate_subtree(window *w) {
    // Children need their own update regions because visible_region cuts them out of the parent,
    // so painting the parent does not reach their pixels. Hidden children are marked too and keep
    // the mark until they show.
    invalidate_window(w, nullptr, true);
    for (window *c : w->children)
        invalidate_subtree(c);
}
} // namespace

// The caller must pass an initialised region and finish it afterwards; its old contents are
// dropped, so one region can serve several calls. An empty result means that nothing of the window
// shows.
void visible_region(const window *w, pixman_region32_t *out) {
    pixman_region32_clear(out);
    if (!is_visible(w)) return;
    RECT r = screen_rect_of(w);
    if (r.right <= r.left || r.bottom <= r.top) return;
    // init_rect overwrites the region without freeing what it holds, so it is finished first.
    pixman_region32_fini(out);
    pixman_region32_init_rect(out, r.left, r.top, r.right - r.left, r.bottom - r.top);
    intersect_rect(out, {0, 0, screen_width(), screen_height()});
    // Each level clips to the ancestor and then removes the siblings in front of it. With A at x 0
    // to 100 and B in front at x 50 to 150, both of the same height and on screen, A keeps x 0 to
    // 50.
    for (const window *a = w; a; a = a->parent) {
        if (a != w) intersect_rect(out, screen_rect_of(a));
        const auto &siblings = a->parent ? a->parent->children : top_levels();
        for (const window *s : siblings) {
            // Lists run front to back, so siblings from here on lie behind and cover nothing.
            if (s == a) break;
            // The sibling's own bit is enough, as its ancestors are also those of w, found visible
            // above.
            if (s->style & WS_VISIBLE) subtract_rect(out, screen_rect_of(s));
        }
    }
    for (const window *c : w->children)
        if (c->style & WS_VISIBLE) subtract_rect(out, screen_rect_of(c));
}

void invalidate_window(window *w, const RECT *client_rc, bool erase) {
    RECT r = {0, 0, w->rc.right - w->rc.left, w->rc.bottom - w->rc.top};
    // The given rectangle is clipped to the client area: in a 100 by 50 window, {-10, 10, 30, 80}
    // becomes {0, 10, 30, 50}. Null means the whole client area.
    if (client_rc) {
        r.left = std::max(r.left, client_rc->left);
        r.top = std::max(r.top, client_rc->top);
        r.right = std::min(r.right, client_rc->right);
        r.bottom = std::min(r.bottom, client_rc->bottom);
    }
    if (r.right <= r.left || r.bottom <= r.top) return;
    pixman_region32_t add;
    pixman_region32_init_rect(&add, r.left, r.top, r.right - r.left, r.bottom - r.top);
    pixman_region32_union(&w->update, &w->update, &add);
    pixman_region32_fini(&add);
    // The flag is only ever raised here, so a later call without erase does not cancel an earlier
    // request. An empty rectangle has returned before this and leaves the flag alone.
    if (erase) w->erase = true;
}

void invalidate_screen_area(const pixman_region32_t *area) {
    if (!pixman_region32_not_empty(const_cast<pixman_region32_t *>(area))) return;
    pixman_region32_t rest, vis;
    // rest is the part of the area that no window has claimed yet. Clipping it to the screen keeps
    // the box coordinates non-negative for the narrowing casts further down.
    pixman_region32_init(&rest);
    pixman_region32_copy(&rest, const_cast<pixman_region32_t *>(area));
    pixman_region32_intersect_rect(&rest, &rest, 0, 0, screen_width(), screen_height());
    pixman_region32_init(&vis);
    for (window *w : all_windows()) {
        if (!is_visible(w)) continue;
        visible_region(w, &vis);
        pixman_region32_intersect(&vis, &vis, &rest);
        if (!pixman_region32_not_empty(&vis)) continue;
        // This must come before the translation below: rest is in screen coordinates, while vis is
        // about to move into the window's client coordinates.
        pixman_region32_subtract(&rest, &rest, &vis);
        POINT o = client_origin(w);
        pixman_region32_translate(&vis, -o.x, -o.y);
        pixman_region32_union(&w->update, &w->update, &vis);
        w->erase = true;
    }
    // Screen no window shows is the device's black background.
    int count = 0;
    // The boxes point into rest's own storage, so rest must stay unchanged and unfinished until
    // the fill is done.
    const pixman_box32_t *boxes = pixman_region32_rectangles(&rest, &count);
    if (count > 0) {
        caret_lift_over(&rest);
        pixman_color_t black = {0, 0, 0, 0xffff};
        std::vector<pixman_rectangle16_t> rects;
        for (int i = 0; i < count; ++i) {
            rects.push_back({(int16_t)boxes[i].x1, (int16_t)boxes[i].y1,
                             (uint16_t)(boxes[i].x2 - boxes[i].x1),
                             (uint16_t)(boxes[i].y2 - boxes[i].y1)});
            screen_damage({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
        }
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, screen(), &black, count, rects.data());
    }
    pixman_region32_fini(&vis);
    pixman_region32_fini(&rest);
}

window *window_at(int x, int y) {
    auto contains = [x, y](const window *w) {
        RECT r = screen_rect_of(w);
        // Right and bottom are exclusive, so a point on the edge shared by two adjacent windows
        // hits just one of them.
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    window *hit = nullptr;
    for (window *w : top_levels()) {
        if ((w->style & WS_VISIBLE) && contains(w)) {
            hit = w;
            break;
        }
    }
    // Descends one level at a time into the frontmost visible child under the point. A child
    // reaching outside its parent is not hit there, because the parent must contain the point
    // first.
    while (hit) {
        window *deeper = nullptr;
        for (window *c : hit->children)
            if ((c->style & WS_VISIBLE) && contains(c)) {
                deeper = c;
                break;
            }
        if (!deeper) break;
        hit = deeper;
    }
    return hit;
}

void invalidate_everything() {
    // The caret's inverted pixels must come off before the fill; lifting them afterwards would
    // disturb the fresh black.
    caret_lift();
    pixman_color_t black = {0, 0, 0, 0xffff};
    pixman_rectangle16_t all = {0, 0, (uint16_t)screen_width(), (uint16_t)screen_height()};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, screen(), &black, 1, &all);
    screen_damage({0, 0, screen_width(), screen_height()});
    for (window *w : all_windows())
        invalidate_window(w, nullptr, true);
}

void fit_full_width_windows(int old_screen_width) {
    RECT wa = work_area();
    // Handles are collected first because MoveWindow sends messages whose handlers may destroy or
    // reorder windows while the list is being walked. A handle that has died by its turn just
    // makes MoveWindow return FALSE.
    std::vector<HWND> fit;
    for (window *w : top_levels())
        if (w->owner != window_owner::device && w->rc.right - w->rc.left == old_screen_width)
            fit.push_back(w->handle);
    for (HWND h : fit)
        MoveWindow(h, wa.left, wa.top, wa.right - wa.left, wa.bottom - wa.top, TRUE);
}

} // namespace plat

using plat::find_window;
using plat::window;

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    window *w = find_window(hWnd);
    if (!w || !lpRect) return FALSE;
    *lpRect = plat::screen_rect_of(w);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    window *w = find_window(hWnd);
    if (!w || !lpRect) return FALSE;
    *lpRect = {0, 0, w->rc.right - w->rc.left, w->rc.bottom - w->rc.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    window *w = find_window(hWnd);
    if (!w || !lpPoint) return FALSE;
    POINT o = plat::client_origin(w);
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    window *w = find_window(hWnd);
    if (!w || !lpPoint) return FALSE;
    POINT o = plat::client_origin(w);
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
    return TRUE;
}

// X and Y are in the parent's client coordinates, or the screen's for a top-level window. Negative
// sizes become zero, and a call that changes nothing sends no message and invalidates nothing.
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    window *w = find_window(hWnd);
    if (!w) return FALSE;
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;
    RECT old = w->rc;
    RECT now = {X, Y, X + nWidth, Y + nHeight};
    bool moved = old.left != now.left || old.top != now.top;
    bool width_changed = old.right - old.left != nWidth;
    bool height_changed = old.bottom - old.top != nHeight;
    if (!moved && !width_changed && !height_changed) return TRUE;

    bool visible = plat::is_visible(w);
    // Must be taken before rc changes, since it names the screen area the window may uncover.
    RECT old_screen = plat::screen_rect_of(w);
    w->rc = now;
    UINT class_style = w->cls ? w->cls->info.style : 0;
    // Matters for a hidden window, whose redraw is thus remembered until it shows; a visible one
    // is invalidated whole below anyway.
    if ((width_changed && (class_style & CS_HREDRAW)) ||
        (height_changed && (class_style & CS_VREDRAW)))
        plat::invalidate_window(w, nullptr, true);
    if (visible) {
        plat::invalidate_subtree(w);
        pixman_region32_t uncovered;
        pixman_region32_init_rect(&uncovered, old_screen.left, old_screen.top,
                                  old_screen.right - old_screen.left,
                                  old_screen.bottom - old_screen.top);
        // Runs with the new rc in place, so the old area is shared out by what shows there now.
        // Moving a 100 wide window from x 0 to x 30 leaves the strip x 0 to 30 to whatever lies
        // behind.
        plat::invalidate_screen_area(&uncovered);
        pixman_region32_fini(&uncovered);
    }
    (void)bRepaint; // the window is redrawn either way: its old pixels are not kept

    // The update region never reaches past the client area.
    pixman_region32_intersect_rect(&w->update, &w->update, 0, 0, nWidth, nHeight);
    // As on Win32, what the change uncovered or resized is erased before the window hears
    // of it, and a window both moved and resized hears WM_MOVE first, then WM_SIZE.
    if (visible) plat::erase_now();
    // Erasing and WM_MOVE both run window procedures that may destroy the window, so from here on
    // only the handle and local values are used, and the handle is looked up again before WM_SIZE.
    if (moved) SendMessageW(hWnd, WM_MOVE, 0, MAKELPARAM(X, Y));
    if ((width_changed || height_changed) && find_window(hWnd))
        SendMessageW(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(nWidth, nHeight));
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    window *w = find_window(hWnd);
    if (!w) return FALSE;
    // The result and the no-change test use the window's own bit, not its ancestors'. Every
    // command other than SW_HIDE counts as show.
    bool was = (w->style & WS_VISIBLE) != 0;
    bool show = nCmdShow != SW_HIDE;
    if (was == show) return was ? TRUE : FALSE;
    // Sent before the style bit changes, so the handler still sees the old state; it may also
    // destroy the window, hence the new lookup.
    SendMessageW(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!(w = find_window(hWnd))) return was ? TRUE : FALSE;
    // As on Win32, what the window shows or uncovers is erased before ShowWindow returns.
    if (show) {
        w->style |= WS_VISIBLE;
        // Under a hidden ancestor only the bit is set; there is nothing on screen to erase yet.
        if (plat::is_visible(w)) {
            plat::invalidate_subtree(w);
            plat::erase_now();
        }
    } else {
        // Visibility is read before the bit is cleared, and the bit is cleared before the area is
        // invalidated; otherwise the window would claim its own area back.
        bool visible = plat::is_visible(w);
        RECT r = plat::screen_rect_of(w);
        w->style &= ~WS_VISIBLE;
        if (visible) {
            pixman_region32_t uncovered;
            pixman_region32_init_rect(&uncovered, r.left, r.top, r.right - r.left,
                                      r.bottom - r.top);
            plat::invalidate_screen_area(&uncovered);
            pixman_region32_fini(&uncovered);
            plat::erase_now();
        }
        // A hidden window cannot keep the focus: it goes to the parent.
        plat::focus_leaves(hWnd);
    }
    return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
    window *w = find_window(hWnd);
    // The null test has to come first, as is_visible returns true for null.
    return w && plat::is_visible(w) ? TRUE : FALSE;
}
