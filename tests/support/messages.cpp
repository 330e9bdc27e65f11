// The message log and the comparison of a sequence with its table.
#include "messages.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace test {
namespace {

// The longest result is "0x", 16 digits and the terminator, 19 characters, so buf never cuts a
// value short.
std::string hex(unsigned long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", v);
    return buf;
}

// Null prints as "any" because a table row with a null window matches every window. Without a log
// to ask for names, the raw handle is printed.
std::string window_text(HWND hwnd, const message_log *names) {
    if (!hwnd) return "any";
    return names ? names->describe(hwnd) : hex((unsigned long long)(uintptr_t)hwnd);
}

std::string show(const message &m, const message_log *names) {
    return window_text(m.hwnd, names) + " " + message_name(m.message) + " " +
           hex((unsigned long long)m.wParam) + " " + hex((unsigned long long)m.lParam) +
           (m.posted ? " posted" : " sent");
}

// A parameter that is not compared shows as "*". A row with neither sent nor posted prints neither
// word, since it accepts both.
std::string show(const expected_message &e, const message_log *names) {
    std::string s = window_text(e.hwnd, names) + " " + message_name(e.message) + " " +
                    (e.flags & any_wparam ? "*" : hex((unsigned long long)e.wParam)) + " " +
                    (e.flags & any_lparam ? "*" : hex((unsigned long long)e.lParam));
    if (e.flags & sent) s += " sent";
    if (e.flags & posted) s += " posted";
    if (e.flags & optional) s += " optional";
    return s;
}

// sent and posted each rule out the other way of arriving, so a row with neither accepts both and
// a row carrying both fits nothing. The optional flag plays no part here; matches() deals with it.
bool fits(const message &m, const expected_message &e) {
    return (!e.hwnd || e.hwnd == m.hwnd) && e.message == m.message &&
           ((e.flags & any_wparam) || e.wParam == m.wParam) &&
           ((e.flags & any_lparam) || e.lParam == m.lParam) && !((e.flags & sent) && m.posted) &&
           !((e.flags & posted) && !m.posted);
}

} // namespace

void message_log::record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // While pump() dispatches, the procedure may also receive messages sent by its own calls. Only
    // the one equal to the dispatched message in window, number and both parameters counts as
    // posted: if handling a WM_KEYDOWN destroys the window, the WM_DESTROY is logged as sent.
    const MSG *d = dispatching_;
    bool from_queue =
        d && d->hwnd == hwnd && d->message == msg && d->wParam == wParam && d->lParam == lParam;
    if (from_queue) dispatching_ = nullptr; // only its first arrival came through the queue
    messages_.push_back({hwnd, msg, wParam, lParam, from_queue});
}

// The loop runs until the queue is empty, so messages posted along the way, such as the WM_CHAR
// that TranslateMessage makes from a WM_KEYDOWN, are taken in the same call.
std::vector<MSG> message_log::pump() {
    std::vector<MSG> out;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        out.push_back(msg);
        TranslateMessage(&msg);
        dispatching_ = &msg;
        DispatchMessageW(&msg);
        // Cleared even if no procedure recorded the message, so that a later sent message with the
        // same values is not taken for it and no pointer to the local msg outlives this call.
        dispatching_ = nullptr;
    }
    return out;
}

std::vector<message> message_log::of(std::initializer_list<UINT> kinds) const {
    std::vector<message> out;
    for (const message &m : messages_)
        if (kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), m.message) != kinds.end())
            out.push_back(m);
    return out;
}

// Looks up with find because indexing the map would add an empty name for an unknown window.
std::string message_log::describe(HWND hwnd) const {
    auto it = names_.find(hwnd);
    return it != names_.end() ? it->second : hex((unsigned long long)(uintptr_t)hwnd);
}

std::vector<message> taken(const std::vector<MSG> &msgs) {
    std::vector<message> out;
    for (const MSG &m : msgs)
        out.push_back({m.hwnd, m.message, m.wParam, m.lParam, true});
    return out;
}

::testing::AssertionResult matches(const std::vector<message> &got,
                                   const std::vector<expected_message> &expected,
                                   const message_log *names) {
    // Walk both in order; an optional row that does not fit is passed over.
    size_t g = 0, e = 0;
    // The walk never goes back. Given an optional row A, a required row A and a single A received,
    // the optional row takes the message and the required one is left at row 1, message 1.
    while (e < expected.size()) {
        if (g < got.size() && fits(got[g], expected[e])) {
            g++;
            e++;
        } else if (expected[e].flags & optional) {
            e++;
        } else {
            break;
        }
    }
    // Both sides must be used up: messages left over after the last row are a failure too.
    if (e == expected.size() && g == got.size()) return ::testing::AssertionSuccess();

    // Side by side, the first difference marked with '!'.
    std::ostringstream out;
    out << "the messages differ from the table at expected row " << e << ", message " << g << ":\n";
    size_t rows = std::max(got.size(), expected.size());
    for (size_t i = 0; i < rows; i++) {
        std::string left = i < expected.size() ? show(expected[i], names) : "";
        std::string right = i < got.size() ? show(got[i], names) : "";
        char mark = (i == e || i == g) ? '!' : ' ';
        // Pads the expected side to 44 columns so the bars line up; a longer row gets one space
        // and pushes its bar right.
        out << mark << " " << left << std::string(left.size() < 44 ? 44 - left.size() : 1, ' ')
            << "| " << right << "\n";
    }
    return ::testing::AssertionFailure() << out.str();
}

std::string message_name(UINT msg) {
    static const std::map<UINT, const char *> kNames = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_TIMER, "WM_TIMER"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    };
    auto it = kNames.find(msg);
    if (it != kNames.end()) return it->second;
    // WM_USER is 0x400, so 0x405 gives "WM_USER+5", while 0x500 is past the range and prints as
    // hex.
    if (msg >= WM_USER && msg < WM_USER + 0x100) return "WM_USER+" + std::to_string(msg - WM_USER);
    return hex(msg);
}

} // namespace test
