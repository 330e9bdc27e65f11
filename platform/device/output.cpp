// The device's output channels and text conversion: NKDbgPrintfW (the debug output: a
// printf-style text split into lines, each line without its line end handed to the host),
// the trace lines of the replay contract, and UTF-8 <-> UTF-16 conversion.
#include "crt/wformat.h"
#include "device/device.h"

namespace plat {

void debug_output(const std::u16string &line) {
    current_host().debug_line(to_utf8(line));
}

void trace(const std::string &utf8_line) {
    current_host().trace_line(utf8_line);
}

std::string to_utf8(const std::u16string &s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate
        }
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xF0 | (c >> 18));
            out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string to_utf16(const std::string &s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = (unsigned char)s[i];
        uint32_t c;
        size_t extra;
        if (b < 0x80)
            c = b, extra = 0;
        else if ((b & 0xE0) == 0xC0)
            c = b & 0x1F, extra = 1;
        else if ((b & 0xF0) == 0xE0)
            c = b & 0x0F, extra = 2;
        else if ((b & 0xF8) == 0xF0)
            c = b & 0x07, extra = 3;
        else
            c = 0xFFFD, extra = 0; // a stray continuation or invalid lead byte
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char t = (unsigned char)s[i + k];
            if ((t & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (t & 0x3F);
        }
        // An overlong form (a character written with more bytes than it needs, such as
        // C0 8A for a line feed) is not UTF-8: accepting it would let a file smuggle line
        // ends, quotes or backslashes past anything that checks the bytes.
        static const uint32_t shortest[] = {0, 0x80, 0x800, 0x10000};
        if (ok && c < shortest[extra]) ok = false;
        if (!ok) {
            // A broken sequence counts as one replacement character for its lead byte.
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out += (char16_t)(0xD800 + (c >> 10));
            out += (char16_t)(0xDC00 + (c & 0x3FF));
        } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\uFFFD';
        } else {
            out += (char16_t)c;
        }
    }
    return out;
}

} // namespace plat

void NKDbgPrintfW(LPCWSTR lpszFmt, ...) {
    if (!lpszFmt) return;
    va_list args;
    va_start(args, lpszFmt);
    std::u16string text = plat::format_wide(lpszFmt, args);
    va_end(args);
    // Each line goes out on its own, without its line feed and the carriage return before it.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        size_t next = end == std::u16string::npos ? text.size() : end + 1;
        if (end == std::u16string::npos) end = text.size();
        std::u16string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        plat::debug_output(line);
        start = next;
    }
}
