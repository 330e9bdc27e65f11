// printf-style formatting of UTF-16 text, the engine behind wsprintfW and NKDbgPrintfW.
// Stands in for the device's formatter: %s %S %c %C take UTF-16 text (%hs and %hc narrow
// text), %d %i %u %x %X %o with the h, hh, l, ll, I64, I32, z, j and t size modifiers, %f %e
// %g %E %G %a %A with the flags - + space 0 #, width and precision (also given as *), %p and
// %%. As on the device, "l" means 32 bits, so "%lx" of an HRESULT prints eight hex digits.
// Numbers are rendered by the C library's snprintf in the "C" locale so rounding is exactly
// printf's. %n is not supported (it would let a format write memory) and prints nothing.
#include "crt/wformat.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <locale.h>
#include <string>

namespace plat {
namespace {

// Width and precision are capped so that a hostile format cannot ask for gigabytes.
constexpr int max_field = 65536;

enum class size_mod { none, hh, h, l, ll, z, j, t, big_l };

struct conversion {
    bool left = false, plus = false, space = false, zero = false, alt = false;
    int width = 0;
    int precision = -1;
    size_mod size = size_mod::none;
};

int read_number(const char16_t *&p) {
    int n = 0;
    while (*p >= u'0' && *p <= u'9') {
        if (n < max_field) n = n * 10 + (*p - u'0');
        p++;
    }
    return n < max_field ? n : max_field;
}

// The flags, width and precision of s as a narrow printf conversion prefix ("%-08.3").
std::string narrow_prefix(const conversion &s, bool with_precision) {
    std::string f = "%";
    if (s.left) f += '-';
    if (s.plus) f += '+';
    if (s.space) f += ' ';
    if (s.zero) f += '0';
    if (s.alt) f += '#';
    if (s.width > 0) f += std::to_string(s.width);
    if (with_precision && s.precision >= 0) f += "." + std::to_string(s.precision);
    return f;
}

template <typename T> void append_snprintf(std::u16string &out, const std::string &fmt, T value) {
    char small[128];
    int n = std::snprintf(small, sizeof small, fmt.c_str(), value);
    if (n < 0) return;
    if (n < (int)sizeof small) {
        out.append(small, small + n);
        return;
    }
    std::string big((size_t)n + 1, '\0');
    std::snprintf(&big[0], big.size(), fmt.c_str(), value);
    out.append(big.begin(), big.begin() + n);
}

// Pads text to the field width, on the left unless the "-" flag is given.
void append_padded(std::u16string &out, const std::u16string &text, const conversion &s) {
    size_t pad = s.width > (int)text.size() ? (size_t)s.width - text.size() : 0;
    if (!s.left) out.append(pad, u' ');
    out += text;
    if (s.left) out.append(pad, u' ');
}

// Narrow text for %hs and %hc: each byte is one character (Latin-1).
std::u16string widen(const char *s, int limit) {
    std::u16string r;
    for (int i = 0; s[i] && (limit < 0 || (int)r.size() < limit); i++)
        r += (char16_t)(unsigned char)s[i];
    return r;
}

void format_integer(std::u16string &out, char conv, const conversion &s, va_list &ap) {
    bool is_signed = conv == 'd' || conv == 'i';
    std::string fmt = narrow_prefix(s, true);
    if (is_signed) {
        long long v;
        switch (s.size) {
        case size_mod::hh:
            v = (signed char)va_arg(ap, int);
            break;
        case size_mod::h:
            v = (short)va_arg(ap, int);
            break;
        case size_mod::ll:
            v = va_arg(ap, long long);
            break;
        case size_mod::z:
            v = (long long)va_arg(ap, intptr_t);
            break;
        case size_mod::j:
            v = (long long)va_arg(ap, intmax_t);
            break;
        case size_mod::t:
            v = (long long)va_arg(ap, ptrdiff_t);
            break;
        default:
            v = va_arg(ap, int);
            break; // none and l: 32 bits, as on the device
        }
        append_snprintf(out, fmt + "lld", v);
    } else {
        unsigned long long v;
        switch (s.size) {
        case size_mod::hh:
            v = (unsigned char)va_arg(ap, unsigned);
            break;
        case size_mod::h:
            v = (unsigned short)va_arg(ap, unsigned);
            break;
        case size_mod::ll:
            v = va_arg(ap, unsigned long long);
            break;
        case size_mod::z:
            v = (unsigned long long)va_arg(ap, size_t);
            break;
        case size_mod::j:
            v = (unsigned long long)va_arg(ap, uintmax_t);
            break;
        case size_mod::t:
            v = (unsigned long long)va_arg(ap, ptrdiff_t);
            break;
        default:
            v = va_arg(ap, unsigned);
            break;
        }
        append_snprintf(out, fmt + "ll" + conv, v);
    }
}

void format_text(std::u16string &out, const conversion &s, bool narrow, va_list &ap) {
    if (narrow) {
        const char *t = va_arg(ap, const char *);
        append_padded(out, widen(t ? t : "(null)", s.precision), s);
        return;
    }
    const char16_t *t = va_arg(ap, const char16_t *);
    if (!t) t = u"(null)";
    size_t n = 0;
    while (t[n] && (s.precision < 0 || n < (size_t)s.precision))
        n++;
    append_padded(out, std::u16string(t, n), s);
}

// The "C" locale, so that a host that sets a locale cannot turn the decimal point into a
// comma.
locale_t c_locale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

} // namespace

std::u16string format_wide(const char16_t *format, va_list args) {
    std::u16string out;
    if (!format) return out;
    va_list ap;
    va_copy(ap, args);
    locale_t previous = c_locale() ? uselocale(c_locale()) : (locale_t)0;
    const char16_t *p = format;
    while (*p) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        const char16_t *start = p++;
        conversion s;
        for (;; p++) {
            if (*p == u'-')
                s.left = true;
            else if (*p == u'+')
                s.plus = true;
            else if (*p == u' ')
                s.space = true;
            else if (*p == u'0')
                s.zero = true;
            else if (*p == u'#')
                s.alt = true;
            else
                break;
        }
        if (*p == u'*') {
            int w = va_arg(ap, int);
            if (w < 0) {
                s.left = true;
                w = w < -max_field ? max_field : -w;
            }
            s.width = w < max_field ? w : max_field;
            p++;
        } else {
            s.width = read_number(p);
        }
        if (*p == u'.') {
            p++;
            if (*p == u'*') {
                int pr = va_arg(ap, int);
                s.precision = pr < 0 ? -1 : (pr < max_field ? pr : max_field);
                p++;
            } else {
                s.precision = read_number(p);
            }
        }
        if (p[0] == u'h' && p[1] == u'h') {
            s.size = size_mod::hh;
            p += 2;
        } else if (p[0] == u'l' && p[1] == u'l') {
            s.size = size_mod::ll;
            p += 2;
        } else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
            s.size = size_mod::ll;
            p += 3;
        } else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') {
            s.size = size_mod::l;
            p += 3;
        } else if (*p == u'h' || *p == u'l' || *p == u'z' || *p == u'j' || *p == u't' ||
                   *p == u'L' || *p == u'I') {
            switch (*p) {
            case u'h':
                s.size = size_mod::h;
                break;
            case u'l':
                s.size = size_mod::l;
                break;
            case u'L':
                s.size = size_mod::big_l;
                break;
            case u'j':
                s.size = size_mod::j;
                break;
            case u't':
                s.size = size_mod::t;
                break;
            default:
                s.size = size_mod::z;
                break; // z and I: pointer-sized
            }
            p++;
        }
        char16_t conv = *p;
        if (conv == 0) {
            // A format that ends inside a conversion prints what it has, as written.
            out.append(start, p);
            break;
        }
        p++;
        switch (conv) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o':
            format_integer(out, (char)conv, s, ap);
            break;
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            // "L" is taken as double too: the device's long double is a double.
            append_snprintf(out, narrow_prefix(s, true) + (char)conv, va_arg(ap, double));
            break;
        case u'c':
        case u'C': {
            int c = va_arg(ap, int);
            std::u16string one(1, s.size == size_mod::h ? (char16_t)(unsigned char)c : (char16_t)c);
            append_padded(out, one, s);
            break;
        }
        case u's':
        case u'S':
            format_text(out, s, s.size == size_mod::h, ap);
            break;
        case u'p':
            // Only the width and "-" apply to a pointer.
            append_snprintf(out,
                            std::string("%") + (s.left ? "-" : "") +
                                (s.width > 0 ? std::to_string(s.width) : "") + "p",
                            va_arg(ap, void *));
            break;
        case u'n':
            (void)va_arg(ap, void *);
            break;
        case u'%':
            out += u'%';
            break;
        default:
            // An unknown conversion prints its character, as the device's formatter does.
            out += conv;
            break;
        }
    }
    va_end(ap);
    if (previous) uselocale(previous);
    return out;
}

} // namespace plat
