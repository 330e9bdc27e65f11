// The phone's text output calls on a desktop: NKDbgPrintfW, each line of it a `debug` line
// without its line end; and a wsprintfW with the floating-point conversions the phone's has
// (the desktop's has none), limited as the phone's to 1024 units with the terminator.
#include "shim.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr size_t max_output = 1024;

// A wsprintfW format in the C standard's spelling: there %s and %c of a wide format take
// narrow text, so the unsized ones become %ls and %lc, and %S and %C (wsprintfW's narrow
// ones) become %s and %c.
std::wstring standard_format(const wchar_t *fmt) {
    std::wstring out;
    for (const wchar_t *p = fmt; *p;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        out += *p++;
        bool sized = false;
        while (*p && !std::wcschr(L"diouxXeEfgGaAcsSCpn%", *p)) {
            if (*p == L'l' || *p == L'h' || *p == L'w') sized = true;
            out += *p++;
        }
        if (!*p) break;
        wchar_t c = *p++;
        if ((c == L's' || c == L'c') && !sized) out += L'l';
        out += c == L'S' ? L's' : c == L'C' ? L'c' : c;
    }
    return out;
}

// The C standard's formatting (mingw-w64's own, not the system runtime's, which spells
// infinity "1.#INF" and writes three exponent digits), cut to the size.
int format(wchar_t *out, size_t size, const wchar_t *fmt, va_list args) {
    int n = __mingw_vsnwprintf(out, size, standard_format(fmt).c_str(), args);
    if (n < 0 || (size_t)n >= size) n = (int)size - 1;
    out[n] = 0;
    return n;
}

} // namespace

extern "C" void NKDbgPrintfW(LPCWSTR lpszFmt, ...) {
    if (!lpszFmt) return;
    wchar_t buf[max_output];
    va_list args;
    va_start(args, lpszFmt);
    format(buf, max_output, lpszFmt, args);
    va_end(args);
    std::wstring text = buf;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        size_t next = end == std::wstring::npos ? text.size() : end + 1;
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        shim::emit("debug " + shim::to_utf8(line));
        start = next;
    }
}

int ShimWsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...) {
    if (!lpOut) return 0;
    if (!lpFmt) {
        lpOut[0] = 0;
        return 0;
    }
    va_list args;
    va_start(args, lpFmt);
    int n = format(lpOut, max_output, lpFmt, args);
    va_end(args);
    return n;
}
