// wsprintfW and wvsprintfW: formatting into a caller's UTF-16 buffer. As on the device, the
// output is limited to 1024 units including the terminator; longer results are cut (never
// in the middle of a surrogate pair) and the result is the number of units written before
// the terminator. The conversions are those of plat::format_wide.
#include "crt/wformat.h"
#include "windows.h"

namespace {

constexpr size_t max_output = 1024;

int copy_limited(LPWSTR out, const std::u16string &text) {
    size_t n = text.size();
    if (n > max_output - 1) {
        n = max_output - 1;
        // A high surrogate whose partner was cut off would leave a broken character.
        if (text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) n--;
    }
    text.copy(out, n);
    out[n] = 0;
    return (int)n;
}

} // namespace

int wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist) {
    if (!lpOut) return 0;
    if (!lpFmt) {
        lpOut[0] = 0;
        return 0;
    }
    return copy_limited(lpOut, plat::format_wide(lpFmt, arglist));
}

int wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...) {
    va_list ap;
    va_start(ap, lpFmt);
    int n = wvsprintfW(lpOut, lpFmt, ap);
    va_end(ap);
    return n;
}
