// The off-screen model as hosts read it (plat/access.h): the text runs the screen surface
// holds, less those inside the windows that stand for themselves (the shell's bars and
// keys, edit controls), plus those windows as nodes of their own; put in reading order.
// Activation taps a node's middle through the device's input, as a finger would.
#include "plat/access.h"

#include "device/device.h"
#include "edit/edit.h"
#include "gdi/text_runs.h"
#include "shell/shell.h"
#include "user/hooks.h"

#include <algorithm>
#include <cstdio>

namespace plat {

namespace {

uint64_t serial = 0;
uint64_t last_digest = 0;
uint64_t looked_at_present = UINT64_MAX;

uint32_t mix(uint32_t h, int64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= (uint32_t)(v >> (i * 8)) & 0xff;
        h *= 16777619u;
    }
    return h;
}

uint32_t mix(uint32_t h, const std::string &s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return mix(h, (int64_t)s.size());
}

uint32_t rect_id(access_role role, const pixman_box32_t &b) {
    uint32_t h = mix(2166136261u, (int64_t)role);
    for (int v : {b.x1, b.y1, b.x2, b.y2})
        h = mix(h, v);
    return h;
}

bool middle_inside(const screen_rect &r, const screen_rect &area) {
    int x = r.x + r.w / 2, y = r.y + r.h / 2;
    return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
}

void add_edit_fields(HWND hwnd, std::vector<access_node> &out) {
    if (!IsWindowVisible(hwnd)) return;
    std::u16string text;
    int start = 0, end = 0;
    if (edit_contents(hwnd, &text, &start, &end)) {
        RECT rc;
        GetWindowRect(hwnd, &rc);
        access_node n;
        n.role = access_role::text_field;
        n.name = to_utf8(text);
        n.rect = {(int)rc.left, (int)rc.top, (int)(rc.right - rc.left), (int)(rc.bottom - rc.top)};
        n.sel_start = start;
        n.sel_end = end;
        n.focused = GetFocus() == hwnd;
        out.push_back(std::move(n));
    }
    for (HWND child : child_windows(hwnd))
        add_edit_fields(child, out);
}

// The windows that stand for themselves, front window first.
std::vector<access_node> window_nodes() {
    std::vector<access_node> out;
    shell_access_nodes(out);
    for (HWND top : top_level_windows())
        add_edit_fields(top, out);
    for (access_node &n : out)
        n.id = rect_id(n.role, {n.rect.x, n.rect.y, n.rect.x + n.rect.w, n.rect.y + n.rect.h});
    return out;
}

uint64_t digest(const std::vector<access_node> &nodes) {
    uint32_t h = mix(2166136261u, (int64_t)(uintptr_t)screen());
    h = mix(h, (int64_t)text_runs_serial(screen()));
    for (const access_node &n : nodes) {
        h = mix(h, n.name);
        h = mix(h, ((int64_t)n.id << 8) | (n.focused ? 1 : 0) | (n.disabled ? 2 : 0));
        h = mix(h, ((int64_t)n.sel_start << 32) | (uint32_t)n.sel_end);
    }
    return h;
}

// Reading order: lines from the top, a line being the nodes whose vertical middles fall
// inside the height of the line's first node; left to right within a line.
void sort_for_reading(std::vector<access_node> &nodes) {
    std::stable_sort(nodes.begin(), nodes.end(), [](const access_node &a, const access_node &b) {
        return a.rect.y < b.rect.y;
    });
    for (size_t first = 0; first < nodes.size();) {
        const screen_rect &head = nodes[first].rect;
        size_t last = first + 1;
        while (last < nodes.size()) {
            int mid = nodes[last].rect.y + nodes[last].rect.h / 2;
            if (mid >= head.y + head.h) break;
            ++last;
        }
        std::stable_sort(
            nodes.begin() + (ptrdiff_t)first, nodes.begin() + (ptrdiff_t)last,
            [](const access_node &a, const access_node &b) { return a.rect.x < b.rect.x; });
        first = last;
    }
}

// Whether a picture's label is also written as a text on the picture's line, which then
// says it already.
bool said_beside(const text_run &picture, const std::vector<text_run> &runs) {
    int mid = picture.box.y1 + (picture.box.y2 - picture.box.y1) / 2;
    for (const text_run &r : runs)
        if (!r.picture && r.text == picture.text && mid >= r.box.y1 && mid < r.box.y2) return true;
    return false;
}

void invalidate_all(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    for (HWND child : child_windows(hwnd))
        invalidate_all(child);
}

} // namespace

void access_enable() {
    if (keeping_text_runs()) return;
    start_keeping_text_runs();
    // What is on the screen was drawn before anyone kept its texts: draw it again.
    for (HWND top : top_level_windows())
        invalidate_all(top);
}

bool access_enabled() {
    return keeping_text_runs();
}

uint64_t access_serial() {
    if (!keeping_text_runs()) return 0;
    // Everything the model holds shows on the screen, so it can only have moved when the
    // screen was presented since the last look; hosts may then ask as often as they like.
    if (screen_present_count() == looked_at_present) return serial;
    looked_at_present = screen_present_count();
    uint64_t d = digest(window_nodes());
    if (d != last_digest) {
        last_digest = d;
        ++serial;
    }
    return serial;
}

std::vector<access_node> access_snapshot() {
    std::vector<access_node> nodes = window_nodes();
    size_t windows = nodes.size();
    int w = screen_width(), h = screen_height();
    if (const std::vector<text_run> *runs = text_runs_of(screen())) {
        for (const text_run &r : *runs) {
            pixman_box32_t b = {std::max(r.box.x1, 0), std::max(r.box.y1, 0), std::min(r.box.x2, w),
                                std::min(r.box.y2, h)};
            if (b.x2 <= b.x1 || b.y2 <= b.y1) continue;
            access_node n;
            n.role = access_role::text;
            n.name = to_utf8(r.text);
            n.rect = {b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1};
            bool inside_window = false;
            for (size_t i = 0; i < windows && !inside_window; ++i)
                inside_window = middle_inside(n.rect, nodes[i].rect);
            if (inside_window || (r.picture && said_beside(r, *runs))) continue;
            n.id = rect_id(n.role, r.layout);
            n.font_height = r.height;
            if (r.color != CLR_INVALID)
                n.color = (uint32_t)GetRValue(r.color) << 16 | (uint32_t)GetGValue(r.color) << 8 |
                          GetBValue(r.color);
            if (r.background != CLR_INVALID)
                n.background = (uint32_t)GetRValue(r.background) << 16 |
                               (uint32_t)GetGValue(r.background) << 8 | GetBValue(r.background);
            nodes.push_back(std::move(n));
        }
    }
    // Two nodes laid out in the same box keep apart by their order.
    std::vector<uint32_t> seen;
    for (access_node &n : nodes) {
        while (std::find(seen.begin(), seen.end(), n.id) != seen.end())
            n.id = mix(n.id, 1);
        seen.push_back(n.id);
    }
    sort_for_reading(nodes);
    return nodes;
}

std::string access_line(const access_node &n) {
    static const char *const roles[] = {"text", "button", "field", "title", "clock"};
    char buf[160];
    int at = std::snprintf(buf, sizeof buf, "node %s %d %d %d %d", roles[(int)n.role], n.rect.x,
                           n.rect.y, n.rect.x + n.rect.w, n.rect.y + n.rect.h);
    if (n.role == access_role::text)
        std::snprintf(buf + at, sizeof buf - at, " #%06x %d", (unsigned)n.color & 0xffffff,
                      n.font_height);
    else if (n.role == access_role::text_field)
        std::snprintf(buf + at, sizeof buf - at, " %d %d%s", n.sel_start, n.sel_end,
                      n.focused ? " focus" : "");
    else if (n.disabled)
        std::snprintf(buf + at, sizeof buf - at, " disabled");
    return std::string(buf) + " " + quoted(n.name);
}

bool access_activate(uint32_t id) {
    for (const access_node &n : access_snapshot()) {
        if (n.id != id) continue;
        int x = n.rect.x + n.rect.w / 2, y = n.rect.y + n.rect.h / 2;
        input_stylus_down(x, y);
        input_stylus_up(x, y);
        return true;
    }
    return false;
}

} // namespace plat
