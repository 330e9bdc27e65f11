// The UTF-16 string helpers: lengths, copies, comparisons and searches by code unit.
#include "windows.h"

#include <cstring>
#include <cwchar>
#include <gtest/gtest.h>
#include <string>

namespace {

// Exercises the UTF-16 helpers on short literals and local buffers, with the wcs and lstr
// functions side by side. Null pointers are passed only to the lstr functions, which must accept
// them. Within a test the calls may build on what earlier ones left in the buffer.
TEST(WideStrings, LengthCopyConcatenate) {
    WCHAR buf[32];
    EXPECT_EQ(wcslen(u""), 0u);
    EXPECT_EQ(wcslen(u"\u2113m"), 2u);
    EXPECT_EQ(wcscpy(buf, u"abc"), buf);
    EXPECT_EQ(std::u16string(buf), u"abc");
    wcscat(buf, u"de");
    EXPECT_EQ(std::u16string(buf), u"abcde");
    EXPECT_EQ(lstrlenW(buf), 5);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrcpyW(buf, u"xy"), buf);
    EXPECT_EQ(std::u16string(buf), u"xy");
    // The C library's wchar_t functions are still there beside the UTF-16 ones.
    EXPECT_EQ(::wcslen(L"four"), 4u);
}

TEST(WideStrings, NcopyPadsButDoesNotTerminateWhenFull) {
    WCHAR buf[6];
    for (WCHAR &c : buf)
        c = u'#';
    wcsncpy(buf, u"ab", 5);
    // The explicit length keeps the zeros in the comparison. Two units are copied, three zeros
    // fill up the count of 5, and the last # must survive.
    EXPECT_EQ(std::u16string(buf, 6), std::u16string(u"ab\0\0\0#", 6));
    wcsncpy(buf, u"abcdefgh", 3);
    // The zeros after "abc" are left from the call before; this one writes three units and no
    // terminator.
    EXPECT_EQ(std::u16string(buf, 6), std::u16string(u"abc\0\0#", 6));
}

TEST(WideStrings, Compare) {
    struct Case {
        const WCHAR *a, *b;
        int sign;
    };
    const Case kCases[] = {
        {u"abc", u"abc", 0}, {u"abc", u"abd", -1}, {u"abd", u"abc", 1},
        {u"ab", u"abc", -1}, {u"", u"a", -1},      {u"\u2113", u"z", 1},
    };
    // C fixes only the sign of a comparison result, so it is reduced to -1, 0 or 1.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case &c : kCases) {
        EXPECT_EQ(sign(wcscmp(c.a, c.b)), c.sign);
        EXPECT_EQ(sign(lstrcmpW(c.a, c.b)), c.sign);
    }
    EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
    EXPECT_LT(wcsncmp(u"abcX", u"abcY", 4), 0);
    EXPECT_EQ(lstrcmpW(nullptr, nullptr), 0);
    // Null equals null but sorts before the empty string.
    EXPECT_LT(lstrcmpW(nullptr, u""), 0);
}

TEST(WideStrings, Search) {
    WCHAR text[] = u"12.5";
    EXPECT_EQ(wcschr(text, u'.'), text + 2);
    EXPECT_EQ(wcschr(text, u'x'), nullptr);
    EXPECT_EQ(wcschr(text, 0), text + 4); // the terminator is found, as in C
    const WCHAR *ctext = text;
    EXPECT_EQ(wcschr(ctext, u'5'), ctext + 3);
}

} // namespace
