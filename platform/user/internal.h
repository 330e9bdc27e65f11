// The window manager's own records, shared by the files of platform/user: windows and
// their tree, classes, and the helpers that walk the tree. Internal to platform/user.
#pragma once

#include "user/hooks.h"

#include <memory>
#include <pixman.h>
#include <string>
#include <vector>

namespace plat {

struct window_class {
    std::u16string name;
    WNDCLASSW info;
    ATOM atom;
};

struct window {
    HWND handle = nullptr;
    window_class *cls = nullptr; // null for windows of other programs
    std::u16string class_name;
    std::u16string title;
    DWORD style = 0, ex_style = 0;
    RECT rc = {0, 0, 0, 0}; // in the parent's client coordinates (screen for top-level)
    window *parent = nullptr;
    std::vector<window *> children; // front to back
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0, userdata = 0;
    std::vector<unsigned char> extra; // cbWndExtra bytes
    window_owner owner = window_owner::device;
    pixman_region32_t update; // client coordinates
    bool erase = false;       // the update region asks for WM_ERASEBKGND
    bool erased = false;      // it was erased before its paint, by a handler that did so
    bool destroying = false;
    std::function<void()> on_foreground;

    window() { pixman_region32_init(&update); }
    ~window() { pixman_region32_fini(&update); }
    window(const window &) = delete;
    window &operator=(const window &) = delete;
};

// Lookup; null for a handle that names no live window.
window *find_window(HWND hwnd);
// Top-level windows, front to back.
std::vector<window *> &top_levels();
// Every window in the order top-level front to back, each followed by its children.
std::vector<window *> all_windows();
// Frees windows destroyed since the last call (safe only when no window procedure runs).
void free_destroyed_windows();
// Which window procedure calls are running, so freeing waits until none does.
extern int dispatch_depth;

// Geometry helpers (geometry.cpp).
RECT screen_rect_of(const window *w);
POINT client_origin(const window *w);
bool is_visible(const window *w);                             // itself and every ancestor
void visible_region(const window *w, pixman_region32_t *out); // screen coordinates
// Invalidates, in every visible window, the part of a screen area it shows; screen that no
// window shows is cleared to black.
void invalidate_screen_area(const pixman_region32_t *area);
void invalidate_window(window *w, const RECT *client_rc, bool erase);
// Sends WM_ERASEBKGND at once to every shown window whose update region asks for erasing,
// parents before their children (paint.cpp), as moving or resizing a window does.
void erase_now();
window *window_at(int screen_x, int screen_y);

// Queue and timer clean-up for a window going away (queue.cpp, timers.cpp).
void forget_window_messages(HWND hwnd);
void kill_window_timers(HWND hwnd);
// Focus and capture clean-up (input.cpp). focus_leaves moves the focus out of a window that
// holds it and is being hidden or destroyed, to its parent, with the focus messages.
void focus_leaves(HWND hwnd);
void forget_window_input(HWND hwnd);
// Activates the top-level window of a program's window (windows.cpp), as SetFocus does.
void activate_top_level_of(HWND hwnd);

// The system caret (caret.cpp). Lifting takes its inverted pixels off the screen (before
// anything draws there: every writer of screen pixels lifts it first, or lifts it where it
// draws); placing puts it back as its blink phase at the device clock says, and runs only
// when the message loop is idle, before the screen is presented.
void caret_lift();
void caret_lift_over(const pixman_region32_t *screen_area);
void caret_place();
uint64_t caret_next_blink(); // when the blink next turns; UINT64_MAX when it does not blink
void forget_window_caret(HWND hwnd);

// Timers (timers.cpp): the earliest due time, and taking a due tick.
uint64_t next_timer_due(); // UINT64_MAX when no timer runs
bool take_due_timer(MSG *msg, bool remove);

// Input (input.cpp): taking the next queued input as a message. False when none; an input
// action is run and reported as taken with msg->message == WM_NULL and hwnd null.
bool input_pending();
bool take_input(MSG *msg);

// The last key-down taken from the input, so TranslateMessage knows its character.
struct last_key_record {
    HWND hwnd = nullptr;
    unsigned vk = 0;
    char16_t ch = 0;
};
extern last_key_record last_key;

// Paint (paint.cpp): a visible window with a non-empty update region.
window *window_needing_paint();

} // namespace plat
