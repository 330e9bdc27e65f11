// The C library's wide-string functions for the device's UTF-16 text (WCHAR is char16_t,
// so these are overloads beside the C library's wchar_t ones, not replacements), and the
// lstr* variants. Comparisons are by code unit; lstrcmpW returns -1, 0 or 1.
#include "windows.h"

size_t wcslen(const WCHAR *s) {
    size_t n = 0;
    while (s[n])
        n++;
    return n;
}

WCHAR *wcscpy(WCHAR *dst, const WCHAR *src) {
    WCHAR *d = dst;
    while ((*d++ = *src++) != 0) {
    }
    return dst;
}

// Copies at most n units and fills the rest of the n with zeros, like the C function: the
// result is not terminated when src has n units or more.
WCHAR *wcsncpy(WCHAR *dst, const WCHAR *src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; i++)
        dst[i] = src[i];
    for (; i < n; i++)
        dst[i] = 0;
    return dst;
}

WCHAR *wcscat(WCHAR *dst, const WCHAR *src) {
    wcscpy(dst + wcslen(dst), src);
    return dst;
}

int wcsncmp(const WCHAR *a, const WCHAR *b, size_t n) {
    for (size_t i = 0; i < n; i++) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        if (!a[i]) return 0;
    }
    return 0;
}

int wcscmp(const WCHAR *a, const WCHAR *b) {
    return wcsncmp(a, b, (size_t)-1);
}

const WCHAR *wcschr(const WCHAR *s, WCHAR c) {
    for (;; s++) {
        if (*s == c) return s;
        if (!*s) return nullptr;
    }
}

WCHAR *wcschr(WCHAR *s, WCHAR c) {
    return const_cast<WCHAR *>(wcschr(static_cast<const WCHAR *>(s), c));
}

// The lstr* functions accept null pointers, as on the device: a null string has length 0
// and sorts before every other string.
int lstrlenW(LPCWSTR s) {
    return s ? (int)wcslen(s) : 0;
}

LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) {
    if (!dst || !src) return nullptr;
    return wcscpy(dst, src);
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    return wcscmp(a, b);
}
