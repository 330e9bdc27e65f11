// Fuzz target: wcstod and wcstol of the device's C library. Programs call them on text the
// user typed, so any UTF-16 text (the input's bytes taken as little-endian units, ended by
// a terminator) must give a number and an end pointer inside that text. The checks: the
// end never leaves the text, a text with no number gives 0 with the end at its start, only
// ASCII units lie before the end, and an invalid base is refused without reading anything.
#include "fuzz_check.h"
#include "windows.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void check_end(const WCHAR *text, size_t length, const WCHAR *end) {
    FUZZ_CHECK(end >= text && end <= text + length);
    // A number is made of ASCII only: everything before the end is ASCII.
    for (const WCHAR *p = text; p < end; ++p)
        FUZZ_CHECK(*p != 0 && *p < 0x80);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<WCHAR> text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back((WCHAR)(data[i] | data[i + 1] << 8));
    // The text ends at its first terminator, as a C string does.
    size_t length = 0;
    while (length < text.size() && text[length] != 0)
        length++;
    text.resize(length);
    text.push_back(0);
    const WCHAR *s = text.data();

    WCHAR *end = nullptr;
    double d = wcstod(s, &end);
    check_end(s, length, end);
    if (end == s) FUZZ_CHECK(d == 0.0 && !std::signbit(d));
    // The end pointer is optional.
    double again = wcstod(s, nullptr);
    FUZZ_CHECK((std::isnan(d) && std::isnan(again)) || d == again);
    // Reading on from the end of one number never goes back before it.
    WCHAR *next = nullptr;
    wcstod(end, &next);
    FUZZ_CHECK(next >= end && next <= s + length);

    static const int kBases[] = {0, 2, 8, 10, 16, 36};
    for (int base : kBases) {
        long v = wcstol(s, &end, base);
        check_end(s, length, end);
        if (end == s) FUZZ_CHECK(v == 0);
    }
    static const int kBadBases[] = {-1, 1, 37};
    for (int base : kBadBases) {
        end = nullptr;
        FUZZ_CHECK(wcstol(s, &end, base) == 0);
        FUZZ_CHECK(end == s);
    }
    return 0;
}
