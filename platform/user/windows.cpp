// Windows and window classes of the window manager. Stands in for RegisterClassW,
// CreateWindowExW, DestroyWindow, the window longs (GWL_WNDPROC subclassing, GWL_ID,
// GWL_STYLE, GWL_EXSTYLE, GWL_USERDATA, GWL_HINSTANCE and cbWndExtra slots), window text,
// GetParent, GetDlgCtrlID, FindWindowW, SetForegroundWindow and DefWindowProcW. Windows have
// no non-client area: the client rectangle is the whole window. New windows go in front of
// their siblings; WS_EX_TOPMOST top-level windows stay in front of all others. A program's
// top-level window becomes the active (foreground) one when a window of it gets the focus, or
// when it is created visible or passed to SetForegroundWindow, with WM_ACTIVATE to it and to
// the window it replaces; destroying the active window sends it WM_ACTIVATE with WA_INACTIVE
// first. A window of another program passed to SetForegroundWindow runs that program's
// callback instead. A window created visible gets WM_SHOWWINDOW after WM_SIZE and WM_MOVE.
#include "device/device.h"
#include "internal.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace plat {

namespace {
// Held through unique_ptr so that a class keeps its address while the vector grows; windows store
// a raw pointer to theirs.
std::vector<std::unique_ptr<window_class>> classes;
ATOM next_atom = 0xC000;

// Owns each live window. The sibling lists, the serial map and foreground hold raw pointers into
// it, so DestroyWindow has to clear those when it moves a window out.
std::map<HWND, std::unique_ptr<window>> windows_by_handle;
std::vector<window *> top_level_list;
// Creation order, kept apart because the order of top_level_list changes with every activation.
// program_main_window picks the lowest serial.
std::map<const window *, uint64_t> creation_serial;
uint64_t next_serial = 1;
uintptr_t next_handle = 0x10000;
// Windows already taken out of the tree, freed once no window procedure can still be
// running on their behalf (the next time the message loop starts to look for a message).
std::vector<std::unique_ptr<window>> graveyard;

// Read when a window is created to decide its owner; a later change leaves existing windows as
// they are.
bool program_running = false;
// How many device_windows_scope live now.
int device_windows_depth = 0;
// The active top-level window, or null when there is none. DestroyWindow resets it before the
// window leaves the map.
window *foreground = nullptr;
std::function<HWND(const std::u16string &, const std::u16string &)> find_fallback;
std::function<void()> foreground_hook;

// Folds only A to Z, so 'A' (65) becomes 'a' (97); letters outside ASCII compare exactly.
char16_t ascii_lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + 32 : c;
}

bool same_class_name(const std::u16string &a, LPCWSTR b) {
    size_t i = 0;
    // The test of b[i] stops at the end of a shorter b before anything past its terminator is
    // read.
    for (; i < a.size(); ++i)
        if (!b[i] || ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    // b must end here too: "Edit" matches "EDIT" but not "EditBox".
    return b[i] == 0;
}

// A name whose value fits in 16 bits is taken as an atom from RegisterClassW and is not read as a
// string. A null name finds nothing.
window_class *find_class(LPCWSTR name) {
    if (!name) return nullptr;
    for (auto &c : classes) {
        if (IS_INTRESOURCE(name) ? c->atom == (ATOM)(uintptr_t)name
                                 : same_class_name(c->name, name))
            return c.get();
    }
    return nullptr;
}

std::u16string text_of(LPCWSTR s) {
    return s ? std::u16string(s) : std::u16string();
}

// Also called when a top-level window changes its title or an active window is destroyed, so the
// hook has to look up the current state itself.
void notify_foreground_changed() {
    if (foreground_hook) foreground_hook();
}

// Where a new window goes among its siblings: in front, but behind the topmost windows
// unless it is topmost itself.
void link_window(window *w) {
    // Among children WS_EX_TOPMOST has no effect: the newest child goes to the front.
    if (w->parent) {
        w->parent->children.insert(w->parent->children.begin(), w);
        return;
    }
    auto &list = top_level_list;
    auto pos = list.begin();
    if (!(w->ex_style & WS_EX_TOPMOST))
        while (pos != list.end() && ((*pos)->ex_style & WS_EX_TOPMOST))
            ++pos;
    list.insert(pos, w);
}

// Only the link from the parent or the top-level list is cut; w keeps its parent pointer and its
// children.
void unlink_window(window *w) {
    auto &list = w->parent ? w->parent->children : top_level_list;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// Puts a window ahead of its descendants. DestroyWindow relies on that order to send WM_DESTROY to
// parents before children.
void collect_subtree(window *w, std::vector<window *> &out) {
    out.push_back(w);
    for (window *c : w->children)
        collect_subtree(c, out);
}

// Passes null through, so the result of find_window can be handed in unchecked.
window *top_level_of(window *w) {
    while (w && w->parent)
        w = w->parent;
    return w;
}

// Makes a program's top-level window the active one: in front of the other ordinary
// windows, with WM_ACTIVATE to the window losing and the one gaining activation.
void activate(window *w) {
    if (!(w->ex_style & WS_EX_TOPMOST)) {
        auto &list = top_level_list;
        auto at = std::find(list.begin(), list.end(), w);
        auto front = list.begin();
        while (front != list.end() && ((*front)->ex_style & WS_EX_TOPMOST))
            ++front;
        // With the list [T, A, B], T being topmost, activating B finds front at A, removes B and
        // inserts it there: [T, B, A]. A window already at front is neither moved nor repainted.
        if (at != list.end() && at != front) {
            list.erase(at);
            // The erase invalidated the iterators into the vector, so the front position is
            // searched for again.
            front = list.begin();
            while (front != list.end() && ((*front)->ex_style & WS_EX_TOPMOST))
                ++front;
            list.insert(front, w);
            if (is_visible(w)) invalidate_window(w, nullptr, true);
        }
    }
    // A window that is already active may still have been raised above, but gets no second
    // WM_ACTIVATE.
    if (foreground == w) return;
    window *old = foreground;
    // Set before the messages go out, so a procedure that asks for the foreground window while
    // handling WM_ACTIVATE sees the new one.
    foreground = w;
    // Copied first because the procedure of the old window may destroy w. The old pointer stays
    // readable after its message even if that window was destroyed, since the graveyard is emptied
    // only when the message loop looks again at dispatch depth 0.
    HWND new_handle = w->handle;
    if (old) SendMessageW(old->handle, WM_ACTIVATE, WA_INACTIVE, (LPARAM)new_handle);
    if (find_window(new_handle))
        SendMessageW(new_handle, WM_ACTIVATE, WA_ACTIVE, old ? (LPARAM)old->handle : 0);
    notify_foreground_changed();
}

// Registers the window but does not link it into the tree; the caller fills in its fields and then
// calls link_window. The first handles are 0x10000, 0x10004 and 0x10008, and the count only goes
// up, so a stale handle does not find a later window.
window *new_window(window_class *cls, const std::u16string &class_name) {
    auto owned = std::make_unique<window>();
    window *w = owned.get();
    w->handle = (HWND)next_handle;
    next_handle += 4; // handles keep their low bits clear: callers may OR 1 into them
    w->cls = cls;
    w->class_name = class_name;
    windows_by_handle[w->handle] = std::move(owned);
    creation_serial[w] = next_serial++;
    return w;
}
} // namespace

// Activation that a window gets by focus or by being shown. Device windows, other programs'
// windows and topmost ones are left out here, though SetForegroundWindow can still activate a
// topmost or device window.
void activate_top_level_of(HWND hwnd) {
    window *top = top_level_of(find_window(hwnd));
    if (!top || top == foreground) return;
    if (top->owner != window_owner::program || (top->ex_style & WS_EX_TOPMOST)) return;
    activate(top);
}

window *find_window(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto it = windows_by_handle.find(hwnd);
    return it == windows_by_handle.end() ? nullptr : it->second.get();
}

// The live list, front to back. Creating, activating or destroying a window changes it, so code
// that may send messages while walking it should use top_level_windows instead.
std::vector<window *> &top_levels() {
    return top_level_list;
}

// Each top-level window, front to back, is followed directly by its whole subtree.
std::vector<window *> all_windows() {
    std::vector<window *> out;
    for (window *w : top_level_list)
        collect_subtree(w, out);
    return out;
}

// Call only while dispatch_depth is 0, as the message loops do: a procedure further up the stack
// may still hold a pointer to a destroyed window.
void free_destroyed_windows() {
    graveyard.clear();
}

// An unknown or destroyed handle counts as the device's.
window_owner owner_of(HWND hwnd) {
    window *w = find_window(hwnd);
    return w ? w->owner : window_owner::device;
}

// A counter rather than a flag, so that scopes can nest: the device owns new windows until the
// outermost scope ends, even while the program runs.
device_windows_scope::device_windows_scope() {
    ++device_windows_depth;
}

device_windows_scope::~device_windows_scope() {
    --device_windows_depth;
}

void set_program_running(bool running) {
    program_running = running;
}

// The oldest program window at top level that is not being destroyed, wherever it stands in the
// front-to-back order; null if there is none.
HWND program_main_window() {
    window *best = nullptr;
    for (window *w : top_level_list)
        if (w->owner == window_owner::program && !w->destroying &&
            (!best || creation_serial[w] < creation_serial[best]))
            best = w;
    return best ? best->handle : nullptr;
}

std::u16string window_class_name(HWND hwnd) {
    window *w = find_window(hwnd);
    return w ? w->class_name : std::u16string();
}

std::u16string window_title(HWND hwnd) {
    window *w = find_window(hwnd);
    return w ? w->title : std::u16string();
}

// Direct children only, front to back; empty for an unknown handle.
std::vector<HWND> child_windows(HWND hwnd) {
    std::vector<HWND> out;
    if (window *w = find_window(hwnd))
        for (window *c : w->children)
            out.push_back(c->handle);
    return out;
}

HICON class_icon(HWND hwnd) {
    window *w = find_window(hwnd);
    return w && w->cls ? w->cls->info.hIcon : nullptr;
}

// Returns handles in a copy, so a caller can go on walking it while windows come and go, and look
// each one up again.
std::vector<HWND> top_level_windows() {
    std::vector<HWND> out;
    for (window *w : top_level_list)
        out.push_back(w->handle);
    return out;
}

// Sends no WM_CREATE and has no window class, so class_icon gives null and FindWindowW cannot
// match it by atom. It can be found by class name and title like other top-level windows.
HWND create_foreign_window(const std::u16string &class_name, const std::u16string &title,
                           std::function<void()> on_foreground) {
    window *w = new_window(nullptr, class_name);
    w->title = title;
    w->rc = work_area();
    w->proc = DefWindowProcW;
    w->owner = window_owner::other;
    if (!on_foreground) {
        // The default stand-in only reports that the other program was brought forward.
        HWND handle = w->handle;
        on_foreground = [handle]() {
            window *self = find_window(handle);
            if (!self) return;
            trace("foreground " + quoted(to_utf8(self->class_name)) + " " +
                  quoted(to_utf8(self->title)));
        };
    }
    w->on_foreground = std::move(on_foreground);
    link_window(w);
    return w->handle;
}

// Asked by FindWindowW only after no listed window matched, and only when both a class string and
// a title were given. An empty function turns it off.
void set_find_window_fallback(
    std::function<HWND(const std::u16string &, const std::u16string &)> fn) {
    find_fallback = std::move(fn);
}

void set_foreground_changed_hook(std::function<void()> fn) {
    foreground_hook = std::move(fn);
}

} // namespace plat

using plat::find_window;
using plat::window;

// Returns 0 for a null or empty name, for an atom in place of a name, and for a name already
// registered in any ASCII case.
ATOM RegisterClassW(const WNDCLASSW *lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpszClassName || IS_INTRESOURCE(lpWndClass->lpszClassName) ||
        !lpWndClass->lpszClassName[0] || plat::find_class(lpWndClass->lpszClassName))
        return 0;
    auto cls = std::make_unique<plat::window_class>();
    cls->name = lpWndClass->lpszClassName;
    cls->info = *lpWndClass;
    // The copied struct would otherwise keep pointers to the caller's strings, which need not
    // outlive this call.
    cls->info.lpszClassName = nullptr; // the name lives in cls->name
    cls->info.lpszMenuName = nullptr;
    cls->atom = plat::next_atom++;
    ATOM atom = cls->atom;
    plat::classes.push_back(std::move(cls));
    return atom;
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) {
    plat::window_class *cls = plat::find_class(lpClassName);
    if (!cls) return FALSE;
    // Windows point at their class without owning it, so the class has to stay while a live window
    // uses it.
    for (auto &entry : plat::windows_by_handle)
        if (entry.second->cls == cls) return FALSE; // still in use
    plat::classes.erase(std::remove_if(plat::classes.begin(), plat::classes.end(),
                                       [cls](const auto &c) { return c.get() == cls; }),
                        plat::classes.end());
    return TRUE;
}

HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                     int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam) {
    plat::window_class *cls = plat::find_class(lpClassName);
    if (!cls) return nullptr;
    window *parent = nullptr;
    // Without WS_CHILD the parent argument is ignored and the window becomes a top-level one; with
    // it a valid parent is required.
    if (dwStyle & WS_CHILD) {
        parent = find_window(hWndParent);
        if (!parent) return nullptr;
    }
    if (parent) {
        // CW_USEDEFAULT in X replaces Y as well, and in nWidth replaces nHeight, whatever was
        // passed there.
        if (X == CW_USEDEFAULT) X = Y = 0;
        if (nWidth == CW_USEDEFAULT) nWidth = nHeight = 0;
    } else {
        RECT wa = plat::work_area();
        if (X == CW_USEDEFAULT) X = wa.left, Y = wa.top;
        if (nWidth == CW_USEDEFAULT) nWidth = wa.right - wa.left, nHeight = wa.bottom - wa.top;
    }
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;

    // Takes the registered spelling of the class name, even if the caller used an atom or another
    // case.
    window *w = plat::new_window(cls, cls->name);
    HWND handle = w->handle;
    w->title = plat::text_of(lpWindowName);
    w->style = dwStyle & ~WS_VISIBLE; // shown once created
    w->ex_style = dwExStyle;
    w->rc = {X, Y, X + nWidth, Y + nHeight};
    w->parent = parent;
    // Each window gets its own copy of the procedure, so subclassing one through GWL_WNDPROC
    // leaves others of the class alone.
    w->proc = cls->info.lpfnWndProc;
    w->instance = hInstance;
    // For a child the menu argument carries its control id.
    w->id = parent ? (LONG_PTR)hMenu : 0;
    w->extra.assign(cls->info.cbWndExtra > 0 ? cls->info.cbWndExtra : 0, 0);
    w->owner = plat::program_running && plat::device_windows_depth == 0
                   ? plat::window_owner::program
                   : plat::window_owner::device;
    // Linked before WM_CREATE, so the procedure can already find the window and create children in
    // it.
    plat::link_window(w);

    CREATESTRUCTW cs = {};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = parent ? parent->handle : nullptr;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.x = X;
    cs.y = Y;
    // Holds the requested style, WS_VISIBLE included, though the window itself does not have that
    // bit yet.
    cs.style = (LONG)dwStyle;
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;
    if (SendMessageW(handle, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // Each message may make the procedure destroy the window, so it is looked up again after every
    // one before w is used.
    if (!(w = find_window(handle))) return nullptr;
    // Sizes come from the current rectangle, which WM_CREATE may have changed. The width goes in
    // the low 16 bits and the height in the high ones: 800 by 600 gives 0x02580320.
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(w->rc.right - w->rc.left, w->rc.bottom - w->rc.top));
    if (!(w = find_window(handle))) return nullptr;
    SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(w->rc.left, w->rc.top));
    if (!(w = find_window(handle))) return nullptr;
    if (dwStyle & WS_VISIBLE) {
        SendMessageW(handle, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = find_window(handle))) return nullptr;
        // Set only after WM_SHOWWINDOW has returned; from here on the window counts as visible and
        // its whole area needs painting.
        w->style |= WS_VISIBLE;
        plat::invalidate_window(w, nullptr, true);
        if (!w->parent) plat::activate_top_level_of(handle);
    }
    // Activation sends messages too, so the window may be gone by now.
    return find_window(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND hWnd) {
    window *w = find_window(hWnd);
    if (!w) return FALSE;
    // A procedure may call DestroyWindow again on this window or a descendant while handling the
    // messages below; the mark ends that call at once.
    if (w->destroying) return TRUE;
    std::vector<window *> subtree;
    plat::collect_subtree(w, subtree);
    std::vector<HWND> handles;
    for (window *x : subtree) {
        x->destroying = true;
        handles.push_back(x->handle);
    }

    // What the window showed is uncovered once it is gone.
    pixman_region32_t uncovered;
    pixman_region32_init(&uncovered);
    // Measured now, while the window is still linked and visible; a hidden window leaves the
    // region empty.
    if (plat::is_visible(w)) {
        RECT r = plat::screen_rect_of(w);
        pixman_region32_init_rect(&uncovered, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // The active window is deactivated and the focus leaves before anything is destroyed.
    bool was_foreground = false;
    if (w == plat::foreground) {
        // Cleared before the message, so the procedure sees no foreground window while it handles
        // its deactivation.
        plat::foreground = nullptr;
        was_foreground = true;
        SendMessageW(hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    plat::focus_leaves(hWnd);
    for (HWND h : handles) {
        plat::forget_window_caret(h);
        plat::forget_window_input(h);
    }

    // WM_DESTROY goes to the window first, then to its children.
    for (HWND h : handles)
        if (find_window(h)) SendMessageW(h, WM_DESTROY, 0, 0);

    for (HWND h : handles) {
        window *x = find_window(h);
        if (!x) continue;
        // A handler run since the first check may have made the window active again; this time it
        // is cleared without a message.
        if (x == plat::foreground) {
            plat::foreground = nullptr;
            was_foreground = true;
        }
        // Done after WM_DESTROY because its handlers can still start timers, post messages or take
        // input, which would otherwise outlive the window.
        plat::kill_window_timers(h);
        plat::forget_window_messages(h);
        plat::forget_window_input(h);
    }
    // Only the root is unlinked; its descendants leave the tree with it.
    if (window *x = find_window(hWnd)) plat::unlink_window(x);
    for (HWND h : handles) {
        auto it = plat::windows_by_handle.find(h);
        if (it == plat::windows_by_handle.end()) continue;
        // The serial is keyed by the window's address, so it goes before the pointer is moved
        // away. From the map erase on, find_window returns null for the handle, while the object
        // itself lives on in the graveyard.
        plat::creation_serial.erase(it->second.get());
        plat::graveyard.push_back(std::move(it->second));
        plat::windows_by_handle.erase(it);
    }
    // Comes after the unlinking, so the area is invalidated for what remains in the tree.
    plat::invalidate_screen_area(&uncovered);
    pixman_region32_fini(&uncovered);
    if (was_foreground) plat::notify_foreground_changed();
    return TRUE;
}

BOOL IsWindow(HWND hWnd) {
    return find_window(hWnd) ? TRUE : FALSE;
}

// Returns 0 for messages it does not handle. Title and background handling live here, so a
// procedure that answers those messages itself replaces them.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    window *w = find_window(hWnd);
    if (!w) return 0;
    switch (Msg) {
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SETTEXT:
        w->title = plat::text_of((LPCWSTR)lParam);
        if (!w->parent) plat::notify_foreground_changed();
        return TRUE;
    case WM_GETTEXT: {
        WCHAR *buffer = (WCHAR *)lParam;
        if (!buffer || wParam == 0) return 0;
        // wParam counts the terminator. For the title "Notepad" and wParam 4, n is min(7, 3) = 3,
        // so "Not" plus a zero is written and 3 returned.
        size_t n = std::min<size_t>(w->title.size(), wParam - 1);
        std::memcpy(buffer, w->title.data(), n * sizeof(WCHAR));
        buffer[n] = 0;
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)w->title.size();
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls ? w->cls->info.hbrBackground : nullptr;
        // 0 tells the sender that the background was not erased.
        if (!brush || !wParam) return 0;
        RECT rc;
        GetClientRect(hWnd, &rc);
        FillRect((HDC)wParam, &rc, brush);
        return 1;
    }
    case WM_PAINT: {
        // Validates what the window did not paint itself, so the loop does not ask again.
        PAINTSTRUCT ps;
        if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

// Only swaps the stored value: no message is sent, nothing is repainted, and a changed
// WS_EX_TOPMOST does not reorder the list. A return of 0 can be the old value or a failure.
LONG_PTR SetWindowLongW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    window *w = find_window(hWnd);
    if (!w) return 0;
    LONG_PTR old = 0;
    switch (nIndex) {
    case GWL_WNDPROC:
        old = (LONG_PTR)w->proc;
        w->proc = (WNDPROC)dwNewLong;
        return old;
    case GWL_ID:
        old = w->id;
        w->id = dwNewLong;
        return old;
    case GWL_STYLE:
        old = (LONG_PTR)w->style;
        w->style = (DWORD)dwNewLong;
        return old;
    case GWL_EXSTYLE:
        old = (LONG_PTR)w->ex_style;
        w->ex_style = (DWORD)dwNewLong;
        return old;
    case GWL_USERDATA:
        old = w->userdata;
        w->userdata = dwNewLong;
        return old;
    case GWL_HINSTANCE:
        old = (LONG_PTR)w->instance;
        w->instance = (HINSTANCE)dwNewLong;
        return old;
    default:
        // nIndex is a byte offset and the whole value must fit: with 16 extra bytes and an 8-byte
        // LONG_PTR, 8 is the last valid offset. memcpy is used because the offset need not be
        // aligned.
        if (nIndex < 0 || (size_t)nIndex + sizeof(LONG_PTR) > w->extra.size()) return 0;
        std::memcpy(&old, &w->extra[nIndex], sizeof old);
        std::memcpy(&w->extra[nIndex], &dwNewLong, sizeof dwNewLong);
        return old;
    }
}

LONG_PTR GetWindowLongW(HWND hWnd, int nIndex) {
    window *w = find_window(hWnd);
    if (!w) return 0;
    switch (nIndex) {
    case GWL_WNDPROC:
        return (LONG_PTR)w->proc;
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        return (LONG_PTR)w->style;
    case GWL_EXSTYLE:
        return (LONG_PTR)w->ex_style;
    case GWL_USERDATA:
        return w->userdata;
    case GWL_HINSTANCE:
        return (LONG_PTR)w->instance;
    default: {
        if (nIndex < 0 || (size_t)nIndex + sizeof(LONG_PTR) > w->extra.size()) return 0;
        LONG_PTR value;
        std::memcpy(&value, &w->extra[nIndex], sizeof value);
        return value;
    }
    }
}

HWND GetParent(HWND hWnd) {
    window *w = find_window(hWnd);
    return w && w->parent ? w->parent->handle : nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
    window *w = find_window(hWnd);
    return w && w->parent ? (int)w->id : 0;
}

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    // Searches front to back, so the frontmost match wins; a null class or title matches anything.
    for (window *w : plat::top_level_list) {
        if (w->destroying) continue;
        bool class_ok =
            !lpClassName ||
            (IS_INTRESOURCE(lpClassName) ? w->cls && w->cls->atom == (ATOM)(uintptr_t)lpClassName
                                         : w->class_name == lpClassName);
        bool title_ok = !lpWindowName || w->title == lpWindowName;
        if (class_ok && title_ok) return w->handle;
    }
    if (plat::find_fallback && lpClassName && !IS_INTRESOURCE(lpClassName) && lpWindowName)
        return plat::find_fallback(lpClassName, lpWindowName);
    return nullptr;
}

BOOL SetForegroundWindow(HWND hWnd) {
    // Callers may pass the handle with its lowest bit set; handles never use that bit.
    window *w = plat::top_level_of(find_window((HWND)((uintptr_t)hWnd & ~(uintptr_t)1)));
    if (!w) return FALSE;
    if (w->owner == plat::window_owner::other) {
        if (w->on_foreground) {
            auto fn = w->on_foreground; // the callback may destroy the window
            fn();
        }
        // The foreground pointer is left alone, so the program's own active window stays recorded
        // as such.
        return TRUE;
    }
    plat::activate(w);
    return TRUE;
}

HWND GetForegroundWindow(void) {
    return plat::foreground ? plat::foreground->handle : nullptr;
}
HWND GetActiveWindow(void) {
    return GetForegroundWindow();
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    if (!lpString || nMaxCount <= 0) return 0;
    // Leaves an empty string if the window does not exist or its procedure writes nothing.
    lpString[0] = 0;
    return (int)SendMessageW(hWnd, WM_GETTEXT, (WPARAM)nMaxCount, (LPARAM)lpString);
}

int GetWindowTextLengthW(HWND hWnd) {
    return (int)SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0);
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    if (!find_window(hWnd)) return FALSE;
    // Success is what the procedure returns for WM_SETTEXT; a null string sets an empty title.
    return SendMessageW(hWnd, WM_SETTEXT, 0, (LPARAM)(lpString ? lpString : u"")) ? TRUE : FALSE;
}
