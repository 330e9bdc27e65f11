// wcstod and wcstol for UTF-16 text. Stands in for the device's C library: the number is
// the longest prefix that the C library's strtod (strtol) accepts in the "C" locale —
// leading blanks, a sign, digits, a point, an exponent, "inf" and "nan" — except that
// hexadecimal floating-point is not read (the device's wcstod reads decimal only, so "0x1p3"
// is 0 with the end after the "0"). With no numeric prefix the result is 0 and the end is
// the start of the text. Any text, however long or strange, is safe.
#include "windows.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

locale_t c_locale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

bool is_blank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The ASCII prefix of s as narrow text, one byte per unit so that positions correspond.
// The copy stops at the first unit outside ASCII, which can never be part of a number.
std::string ascii_prefix(const WCHAR *s) {
    std::string a;
    for (; *s && *s < 0x80; s++)
        a += (char)*s;
    return a;
}

// Where a "0x" prefix begins after the blanks and sign, or npos.
size_t hex_prefix(const std::string &a) {
    size_t i = 0;
    while (i < a.size() && is_blank((char16_t)a[i]))
        i++;
    if (i < a.size() && (a[i] == '+' || a[i] == '-')) i++;
    if (i + 1 < a.size() && a[i] == '0' && (a[i + 1] == 'x' || a[i + 1] == 'X')) return i;
    return std::string::npos;
}

} // namespace

double wcstod(const WCHAR *s, WCHAR **end) {
    if (!s) {
        if (end) *end = nullptr;
        return 0.0;
    }
    std::string a = ascii_prefix(s);
    size_t hex = hex_prefix(a);
    if (hex != std::string::npos) a.resize(hex + 1); // only the "0" counts
    char *stop = nullptr;
    double v = a.empty() ? 0.0 : strtod_l(a.c_str(), &stop, c_locale());
    size_t used = stop ? (size_t)(stop - a.c_str()) : 0;
    if (end) *end = const_cast<WCHAR *>(s + used);
    return used ? v : 0.0;
}

long wcstol(const WCHAR *s, WCHAR **end, int base) {
    if (!s || base < 0 || base == 1 || base > 36) {
        if (end) *end = const_cast<WCHAR *>(s);
        return 0;
    }
    std::string a = ascii_prefix(s);
    char *stop = nullptr;
    // Integers read the same in every locale, so the portable strtol serves.
    long v = a.empty() ? 0 : std::strtol(a.c_str(), &stop, base);
    size_t used = stop ? (size_t)(stop - a.c_str()) : 0;
    if (end) *end = const_cast<WCHAR *>(s + used);
    return used ? v : 0;
}
