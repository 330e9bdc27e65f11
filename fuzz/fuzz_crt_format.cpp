// Fuzz target: format_wide, the formatter behind wsprintfW and the debug output, and the
// 1024-unit limit of wvsprintfW. A format must never read arguments it was not given, so
// the fuzzer's format is not passed as it is: it is cut into pieces of literal text and at
// most one conversion each, the conversion is read with the formatter's own grammar (flags,
// width or *, precision or .*, size modifier, conversion character) and each piece is
// formatted with exactly the arguments of the types that conversion reads. The values come
// from the input too. The checks: a piece's output starts with its literal text, %n writes
// nothing, and wvsprintfW gives the same text cut to 1023 units, never inside a surrogate
// pair.
//
// Input layout: 16 bytes of argument values, then the format as little-endian UTF-16.
#include "crt/wformat.h"
#include "fuzz_check.h"
#include "windows.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Pieces formatted per input: enough for any interesting format, few enough that wide
// fields (up to 65536 units each) keep an input fast.
constexpr int kMaxPieces = 64;

std::u16string format_both(const char16_t *format, ...) {
    va_list ap;
    va_start(ap, format);
    std::u16string whole = plat::format_wide(format, ap);
    va_end(ap);

    WCHAR buffer[1024 + 8];
    for (WCHAR &c : buffer)
        c = 0xAAAA;
    va_start(ap, format);
    int n = wvsprintfW(buffer, format, ap);
    va_end(ap);
    FUZZ_CHECK(n >= 0 && n <= 1023);
    FUZZ_CHECK(buffer[n] == 0);
    FUZZ_CHECK(buffer[1024] == 0xAAAA); // nothing written past the limit
    FUZZ_CHECK(whole.compare(0, (size_t)n, buffer, (size_t)n) == 0);
    if ((size_t)n < whole.size()) {
        // Cut: at the limit, or one short of it to keep a surrogate pair whole.
        FUZZ_CHECK(n == 1023 || (n == 1022 && whole[1022] >= 0xD800 && whole[1022] <= 0xDBFF));
    }
    return whole;
}

enum class value_kind {
    none,
    int_,
    long_long,
    intptr,
    intmax,
    ptrdiff,
    double_,
    wide_text,
    narrow_text,
    pointer,
    count
};

// The argument a conversion reads, by its character and size modifier, as format_wide
// takes them.
value_kind kind_of(char16_t conv, const std::u16string &size) {
    switch (conv) {
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X':
    case u'o':
        if (size == u"ll" || size == u"I64") return value_kind::long_long;
        if (size == u"z" || size == u"I") return value_kind::intptr;
        if (size == u"j") return value_kind::intmax;
        if (size == u"t") return value_kind::ptrdiff;
        return value_kind::int_;
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
        return value_kind::double_;
    case u'c':
    case u'C':
        return value_kind::int_;
    case u's':
    case u'S':
        return size == u"h" ? value_kind::narrow_text : value_kind::wide_text;
    case u'p':
        return value_kind::pointer;
    case u'n':
        return value_kind::count;
    default:
        return value_kind::none; // %%, an unknown character or the end of the format
    }
}

struct values {
    int small;
    long long big;
    double real;
    int stars[2];
};

const char16_t kWideText[] = u"w\u00e9rt \U0001F600 text";
const char kNarrowText[] = "narrow \xe9 text";

template <typename... V>
std::u16string with_stars(const char16_t *f, int stars, const values &v, V... value) {
    switch (stars) {
    case 0:
        return format_both(f, value...);
    case 1:
        return format_both(f, v.stars[0], value...);
    default:
        return format_both(f, v.stars[0], v.stars[1], value...);
    }
}

std::u16string format_piece(const char16_t *f, int stars, value_kind kind, const values &v) {
    switch (kind) {
    case value_kind::none:
        return with_stars(f, stars, v);
    case value_kind::int_:
        return with_stars(f, stars, v, v.small);
    case value_kind::long_long:
        return with_stars(f, stars, v, v.big);
    case value_kind::intptr:
        return with_stars(f, stars, v, (intptr_t)v.big);
    case value_kind::intmax:
        return with_stars(f, stars, v, (intmax_t)v.big);
    case value_kind::ptrdiff:
        return with_stars(f, stars, v, (ptrdiff_t)v.big);
    case value_kind::double_:
        return with_stars(f, stars, v, v.real);
    case value_kind::wide_text:
        return with_stars(f, stars, v, (const char16_t *)kWideText);
    case value_kind::narrow_text:
        return with_stars(f, stars, v, (const char *)kNarrowText);
    case value_kind::pointer:
        return with_stars(f, stars, v, (void *)(uintptr_t)v.big);
    case value_kind::count: {
        int untouched = 0x5EED;
        std::u16string out = with_stars(f, stars, v, (void *)&untouched);
        FUZZ_CHECK(untouched == 0x5EED);
        return out;
    }
    }
    return std::u16string();
}

bool is_digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Reads one conversion from f[pos] == '%' with format_wide's grammar; pos ends after it.
void read_conversion(const std::u16string &f, size_t &pos, int &stars, value_kind &kind) {
    auto at = [&](size_t i) -> char16_t { return i < f.size() ? f[i] : 0; };
    pos++;
    while (at(pos) == u'-' || at(pos) == u'+' || at(pos) == u' ' || at(pos) == u'0' ||
           at(pos) == u'#')
        pos++;
    stars = 0;
    if (at(pos) == u'*') {
        stars++;
        pos++;
    } else {
        while (is_digit(at(pos)))
            pos++;
    }
    if (at(pos) == u'.') {
        pos++;
        if (at(pos) == u'*') {
            stars++;
            pos++;
        } else {
            while (is_digit(at(pos)))
                pos++;
        }
    }
    std::u16string size;
    if ((at(pos) == u'h' && at(pos + 1) == u'h') || (at(pos) == u'l' && at(pos + 1) == u'l')) {
        size = f.substr(pos, 2);
        pos += 2;
    } else if (at(pos) == u'I' && ((at(pos + 1) == u'6' && at(pos + 2) == u'4') ||
                                   (at(pos + 1) == u'3' && at(pos + 2) == u'2'))) {
        size = f.substr(pos, 3);
        pos += 3;
    } else if (at(pos) == u'h' || at(pos) == u'l' || at(pos) == u'z' || at(pos) == u'j' ||
               at(pos) == u't' || at(pos) == u'L' || at(pos) == u'I') {
        size = f.substr(pos, 1);
        pos++;
    }
    char16_t conv = at(pos);
    if (conv) pos++;
    kind = kind_of(conv, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    uint8_t seed[16] = {};
    std::memcpy(seed, data, size < sizeof seed ? size : sizeof seed);
    values v;
    std::memcpy(&v.small, seed, sizeof v.small);
    std::memcpy(&v.big, seed + 4, sizeof v.big);
    std::memcpy(&v.real, seed + 4, sizeof v.real);
    // One star value of any size (the limits of a width), one small enough to matter.
    std::memcpy(&v.stars[0], seed + 12, sizeof v.stars[0]);
    v.stars[1] = (int16_t)(seed[0] | seed[1] << 8);

    std::u16string format;
    for (size_t i = sizeof seed; i + 1 < size; i += 2) {
        char16_t c = (char16_t)(data[i] | data[i + 1] << 8);
        if (c == 0) break; // the format ends at its terminator
        format += c;
    }

    size_t pos = 0;
    for (int piece = 0; piece < kMaxPieces && pos < format.size(); ++piece) {
        size_t start = pos;
        while (pos < format.size() && format[pos] != u'%')
            pos++;
        const std::u16string literal = format.substr(start, pos - start);
        int stars = 0;
        value_kind kind = value_kind::none;
        if (pos < format.size()) read_conversion(format, pos, stars, kind);
        const std::u16string text = format.substr(start, pos - start);
        const std::u16string out = format_piece(text.c_str(), stars, kind, v);
        FUZZ_CHECK(out.compare(0, literal.size(), literal) == 0);
    }
    // A null format formats to nothing.
    FUZZ_CHECK(format_both(nullptr).empty());
    return 0;
}
