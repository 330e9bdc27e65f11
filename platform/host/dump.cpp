// The dump: what the "dump" command prints of the device. Windows are listed top-level front to
// back, each followed by its children, with screen rectangles; a focus edit control is
// asked for its text and selection; every DrawTextW made while the program's main window
// last painted (between its BeginPaint and EndPaint, on any DC) is kept with its rectangle,
// colour, font height and text.
#include "host/dump.h"
#include "plat/dump_lines.h"

#include "device/device.h"
#include "edit/edit.h"
#include "gdi/surface.h"
#include "user/hooks.h"

namespace plat {

namespace {
struct text_record {
    RECT rc;
    COLORREF color;
    LONG height;
    std::u16string text;
};
std::vector<text_record> last_paint;
bool recording = false;

std::string window_line(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return lines::window(to_utf8(window_class_name(hwnd)), to_utf8(window_title(hwnd)), (int)r.left,
                         (int)r.top, (int)r.right, (int)r.bottom, IsWindowVisible(hwnd) != FALSE,
                         GetFocus() == hwnd);
}

void list_windows(HWND hwnd, std::vector<std::string> &out) {
    out.push_back(window_line(hwnd));
    for (HWND child : child_windows(hwnd))
        list_windows(child, out);
}

} // namespace

void dump_start() {
    set_draw_text_hook(
        [](HDC, const RECT &rc, COLORREF color, LONG height, const WCHAR *text, int length) {
            if (!recording) return;
            std::u16string s;
            if (text) s = length < 0 ? std::u16string(text) : std::u16string(text, (size_t)length);
            last_paint.push_back({rc, color, height, std::move(s)});
        });
    set_paint_hook([](HWND hwnd, bool begin) {
        if (hwnd != program_main_window()) return;
        if (begin) last_paint.clear();
        recording = begin;
    });
}

void trace_messages(std::function<void(const std::string &)> fn) {
    if (!fn) {
        set_message_hook(nullptr);
        return;
    }
    set_message_hook([fn](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (owner_of(hwnd) != window_owner::program) return;
        fn(lines::message(to_utf8(window_class_name(hwnd)), msg, (unsigned long long)wParam,
                          (unsigned long long)lParam));
    });
}

std::vector<std::string> dump_lines() {
    std::vector<std::string> out;
    out.push_back(lines::screen(screen_width(), screen_height(), screen_rotation()));
    for (HWND top : top_level_windows())
        list_windows(top, out);

    HWND focus = GetFocus();
    if (focus && is_edit_window(focus)) {
        int length = (int)SendMessageW(focus, WM_GETTEXTLENGTH, 0, 0);
        std::u16string text(length > 0 ? (size_t)length + 1 : 1, u'\0');
        int got = (int)SendMessageW(focus, WM_GETTEXT, text.size(), (LPARAM)text.data());
        text.resize(got > 0 && (size_t)got < text.size() ? (size_t)got : 0);
        LRESULT sel = SendMessageW(focus, EM_GETSEL, 0, 0);
        out.push_back(lines::edit(to_utf8(text), LOWORD(sel), HIWORD(sel)));
    }

    for (const text_record &t : last_paint)
        out.push_back(lines::text((int)t.rc.left, (int)t.rc.top, (int)t.rc.right, (int)t.rc.bottom,
                                  GetRValue(t.color), GetGValue(t.color), GetBValue(t.color),
                                  (long)t.height, to_utf8(t.text)));
    return out;
}

} // namespace plat
