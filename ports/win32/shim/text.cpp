// The phone's text output calls on a desktop: NKDbgPrintfW, each line of it a `debug` line
// without its line end; and a wsprintfW with the floating-point conversions the phone's has
// (the desktop's has none), limited as the phone's to 1024 units with the terminator.
#include "shim.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace {

constexpr size_t max_output = 1024;

// The C runtime's wide formatting, where %s takes a wide string as wsprintfW's does.
int format(wchar_t *out, size_t size, const wchar_t *fmt, va_list args) {
    int n = _vsnwprintf(out, size - 1, fmt, args);
    if (n < 0 || (size_t)n >= size - 1) n = (int)size - 1;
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
