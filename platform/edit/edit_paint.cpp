// Painting of the edit control: the colours asked of the parent with WM_CTLCOLOREDIT (its
// brush fills the background; the text colour it sets on the DC draws the text), the border
// of WS_BORDER in the window-frame colour (black), the single line left-aligned at the top
// inside the border and a 1-pixel gap, scrolled by whole characters so the caret stays
// visible, and the selection highlighted a line high while focused. The caret is the
// system's, one pixel wide and a line high, placed here in front of the character at the
// selection's end. Also the tap hit test, which measures the same way.
#include "edit/edit_internal.h"

#include <algorithm>
#include <cstdlib>

namespace plat {

namespace {

const COLORREF selection_fill = RGB(0, 90, 200);
const COLORREF selection_text = RGB(255, 255, 255);
// The system's window-frame colour, in which WS_BORDER's line is drawn.
const COLORREF window_frame_color = RGB(0, 0, 0);

struct text_box {
    RECT rc;   // where text may be drawn, in client coordinates
    int width; // its width, at least 1
};

text_box text_box_of(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    text_box b;
    b.rc = client;
    b.rc.left += edit_border + edit_padding;
    b.rc.right -= edit_border + edit_padding;
    b.rc.top += edit_border + edit_padding;
    b.rc.bottom -= edit_border + edit_padding;
    b.width = std::max<int>(1, b.rc.right - b.rc.left);
    return b;
}

void fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    if (right <= left || bottom <= top) return;
    RECT rc = {left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

void frame(HDC dc, const RECT &rc, COLORREF color) {
    fill(dc, rc.left, rc.top, rc.right, rc.top + 1, color);
    fill(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom, color);
    fill(dc, rc.left, rc.top, rc.left + 1, rc.bottom, color);
    fill(dc, rc.right - 1, rc.top, rc.right, rc.bottom, color);
}

void draw_piece(HDC dc, const std::u16string &text, int from, int to, int x, const text_box &box) {
    if (to <= from || x >= box.rc.right) return;
    RECT rc = {x, box.rc.top, box.rc.right, box.rc.bottom};
    DrawTextW(dc, text.c_str() + from, to - from, &rc,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

// The height of a line of the selected font, kept inside the text box.
int line_height(HDC dc, const text_box &box) {
    TEXTMETRICW tm = {};
    int height = GetTextMetricsW(dc, &tm) && tm.tmHeight > 0 ? (int)tm.tmHeight : 16;
    return std::max(1, std::min(height, (int)(box.rc.bottom - box.rc.top)));
}

// A memory DC with the control's font selected, for measuring: text measures the same on
// any DC, and one of the window's own would lift the caret off the screen for nothing.
// Deleted by the destructor.
struct measuring_dc {
    HDC dc;
    HGDIOBJ old_font = nullptr;
    explicit measuring_dc(const edit_state &e) : dc(CreateCompatibleDC(nullptr)) {
        if (dc && e.font) old_font = SelectObject(dc, e.font);
    }
    ~measuring_dc() {
        if (!dc) return;
        if (old_font) SelectObject(dc, old_font);
        DeleteDC(dc);
    }
    measuring_dc(const measuring_dc &) = delete;
    measuring_dc &operator=(const measuring_dc &) = delete;
};

} // namespace

std::vector<int> edit_boundaries(HDC dc, const std::u16string &text) {
    int n = (int)text.size();
    std::vector<int> bounds((size_t)n + 1, 0);
    if (n == 0) return bounds;
    std::vector<int> dx((size_t)n, 0);
    int fit = 0;
    SIZE size = {0, 0};
    if (!GetTextExtentExPointW(dc, text.c_str(), n, 0, &fit, dx.data(), &size)) {
        // Without partial extents, measure each prefix.
        for (int i = 1; i <= n; i++) {
            SIZE s = {0, 0};
            GetTextExtentPoint32W(dc, text.c_str(), i, &s);
            bounds[(size_t)i] = s.cx;
        }
        return bounds;
    }
    for (int i = 0; i < n; i++)
        bounds[(size_t)i + 1] = std::max(bounds[(size_t)i], dx[(size_t)i]);
    return bounds;
}

void edit_scroll_to_caret(edit_state &e, const std::vector<int> &bounds, int visible_width) {
    int n = (int)bounds.size() - 1;
    int caret = std::min(e.sel_end, n);
    int first = std::max(0, std::min(e.first_visible, n));
    if (caret < first) first = caret;
    while (first < caret && bounds[(size_t)caret] - bounds[(size_t)first] > visible_width)
        first++;
    // Take back characters while the rest of the text still fits, so that no room is
    // left empty at the right once text is deleted.
    while (first > 0 && bounds[(size_t)n] - bounds[(size_t)first - 1] <= visible_width)
        first--;
    e.first_visible = first;
}

namespace {

// The field is drawn into a bitmap of its client area and copied to the window in one
// blit, which writes only the pixels that differ from the screen's: a keystroke then
// changes the screen, and costs the host, only where the field changed. The bitmap is kept
// from one paint to the next, so a keystroke allocates none. Without it the field is drawn
// straight into the window.
struct paint_buffer {
    edit_state &e;
    HWND hwnd;
    HDC window_dc, dc;
    int w, h;
    paint_buffer(edit_state &state, HDC window, const RECT &client)
        : e(state), hwnd(state.hwnd), window_dc(window), dc(window), w(client.right),
          h(client.bottom) {
        if (e.buffer_dc && e.buffer_w == w && e.buffer_h == h) dc = e.buffer_dc;
    }
    ~paint_buffer() {
        // The parent may have destroyed the control, and its bitmap, while it painted.
        if (dc != window_dc && edit_of(hwnd) == &e)
            BitBlt(window_dc, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    }
};

void draw_field(edit_state &e, HDC dc, const RECT &client);

} // namespace

void edit_size_buffer(edit_state &e) {
    RECT client;
    GetClientRect(e.hwnd, &client);
    int w = client.right, h = client.bottom;
    if (e.buffer_dc && e.buffer_w == w && e.buffer_h == h) return;
    edit_release_buffer(e);
    if (w <= 0 || h <= 0) return;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(memory, w, h) : nullptr;
    if (!bitmap) {
        if (memory) DeleteDC(memory);
        return;
    }
    e.buffer_dc = memory;
    e.buffer = bitmap;
    e.buffer_previous = SelectObject(memory, bitmap);
    e.buffer_w = w;
    e.buffer_h = h;
}

void edit_release_buffer(edit_state &e) {
    if (!e.buffer_dc) return;
    SelectObject(e.buffer_dc, e.buffer_previous);
    DeleteObject(e.buffer);
    DeleteDC(e.buffer_dc);
    e.buffer_dc = nullptr;
    e.buffer = nullptr;
    e.buffer_w = e.buffer_h = 0;
}

void edit_paint(edit_state &e) {
    // The parent's handler may destroy the control while it paints: e is not used after.
    HWND hwnd = e.hwnd;
    PAINTSTRUCT ps;
    HDC window_dc = BeginPaint(hwnd, &ps);
    if (!window_dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    {
        paint_buffer buffer(e, window_dc, client);
        draw_field(e, buffer.dc, client);
    }
    EndPaint(hwnd, &ps);
}

namespace {

void draw_field(edit_state &e, HDC dc, const RECT &client) {
    HWND hwnd = e.hwnd;

    // Without a parent's answer the control is black on white.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    HBRUSH brush = nullptr;
    if (HWND parent = GetParent(hwnd))
        brush = (HBRUSH)SendMessageW(parent, WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)hwnd);
    if (!brush) brush = (HBRUSH)GetStockObject(WHITE_BRUSH);
    // The parent's handler may have destroyed the control.
    if (edit_of(hwnd) != &e) return;
    FillRect(dc, &client, brush);
    COLORREF ink = GetTextColor(dc);
    if (GetWindowLongW(hwnd, GWL_STYLE) & WS_BORDER) frame(dc, client, window_frame_color);

    HGDIOBJ old_font = e.font ? SelectObject(dc, e.font) : nullptr;
    int old_mode = SetBkMode(dc, TRANSPARENT);
    text_box box = text_box_of(hwnd);
    std::vector<int> bounds = edit_boundaries(dc, e.text);
    edit_scroll_to_caret(e, bounds, box.width);
    int n = (int)e.text.size();
    int first = e.first_visible;
    auto x_of = [&](int index) {
        return box.rc.left + bounds[(size_t)index] - bounds[(size_t)first];
    };

    int sel_from = std::max(first, e.sel_start), sel_to = std::max(first, e.sel_end);
    if (e.focused && sel_to > sel_from) {
        fill(dc, x_of(sel_from), box.rc.top, std::min<int>(x_of(sel_to), box.rc.right),
             box.rc.top + line_height(dc, box), selection_fill);
        draw_piece(dc, e.text, first, sel_from, x_of(first), box);
        SetTextColor(dc, selection_text);
        draw_piece(dc, e.text, sel_from, sel_to, x_of(sel_from), box);
        SetTextColor(dc, ink);
        draw_piece(dc, e.text, sel_to, n, x_of(sel_to), box);
    } else {
        draw_piece(dc, e.text, first, n, x_of(first), box);
    }

    SetBkMode(dc, old_mode);
    if (old_font) SelectObject(dc, old_font);
}

} // namespace

int edit_index_at(edit_state &e, int client_x) {
    std::vector<int> bounds;
    {
        measuring_dc m(e);
        if (!m.dc) return (int)e.text.size();
        bounds = edit_boundaries(m.dc, e.text);
    }

    text_box box = text_box_of(e.hwnd);
    int first = std::max(0, std::min(e.first_visible, (int)e.text.size()));
    int want = client_x - box.rc.left + bounds[(size_t)first];
    int best = first;
    for (int i = first; i < (int)bounds.size(); i++)
        if (!edit_inside_pair(e.text, i) &&
            std::abs(bounds[(size_t)i] - want) < std::abs(bounds[(size_t)best] - want))
            best = i;
    return best;
}

void edit_create_caret(edit_state &e) {
    int height;
    {
        measuring_dc m(e);
        if (!m.dc) return;
        height = line_height(m.dc, text_box_of(e.hwnd));
    }
    CreateCaret(e.hwnd, nullptr, 1, height);
    edit_place_caret(e);
    ShowCaret(e.hwnd);
}

void edit_place_caret(edit_state &e) {
    int x;
    text_box box = text_box_of(e.hwnd);
    {
        measuring_dc m(e);
        if (!m.dc) return;
        std::vector<int> bounds = edit_boundaries(m.dc, e.text);
        edit_scroll_to_caret(e, bounds, box.width);
        int caret = std::min(e.sel_end, (int)e.text.size());
        x = box.rc.left + bounds[(size_t)caret] - bounds[(size_t)e.first_visible];
    }
    SetCaretPos(std::min<int>(x, box.rc.right), box.rc.top);
}

} // namespace plat
