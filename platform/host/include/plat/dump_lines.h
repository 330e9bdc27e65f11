// The lines of a dump and of the message trace, one function each, so that every program
// that reports what a device shows (the device's dump, a port's scripted run) writes them
// alike. Text is UTF-8; quoted text escapes `"` and `\` with a backslash.
#pragma once

#include <cstdio>
#include <string>

namespace plat::lines {

inline std::string quoted(const std::string &utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

inline std::string screen(int width, int height, int rotation) {
    return "screen " + std::to_string(width) + " " + std::to_string(height) + " " +
           std::to_string(rotation);
}

// A window with its screen rectangle.
inline std::string window(const std::string &class_name, const std::string &title, int left,
                          int top, int right, int bottom, bool visible, bool focus) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " %d %d %d %d %s", left, top, right, bottom,
                  visible ? "visible" : "hidden");
    return "window " + quoted(class_name) + " " + quoted(title) + buf + (focus ? " focus" : "");
}

// The focus edit control's text and selection.
inline std::string edit(const std::string &text, unsigned start, unsigned end) {
    return "edit " + quoted(text) + " " + std::to_string(start) + " " + std::to_string(end);
}

// A text the program's main window drew in its last paint: rectangle, colour, font height.
inline std::string text(int left, int top, int right, int bottom, unsigned r, unsigned g,
                        unsigned b, long height, const std::string &utf8) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "text %d %d %d %d #%02x%02x%02x %ld ", left, top, right, bottom,
                  r & 0xff, g & 0xff, b & 0xff, height);
    return buf + quoted(utf8);
}

// A message a window of the program received.
inline std::string message(const std::string &class_name, unsigned msg, unsigned long long wparam,
                           unsigned long long lparam) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " 0x%04x 0x%llx 0x%llx", msg, wparam, lparam);
    return "message " + quoted(class_name) + buf;
}

} // namespace plat::lines
