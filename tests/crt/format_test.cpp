// wsprintfW as the program uses it: the result formats of the converter, the entry field's
// rewrites, HRESULTs in debug lines, and the 1024-unit limit.
#include "windows.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string narrow(const WCHAR *s) {
    std::string r;
    for (; *s; s++)
        r += *s < 0x80 ? (char)*s : '?';
    return r;
}

struct DoubleCase {
    const WCHAR *fmt;
    double value;
    const char *expected;
};

const DoubleCase kDoubleCases[] = {
    {u"%.9lf", 0.000000001, "0.000000001"},
    {u"%.9lf", 0.0, "0.000000000"},
    {u"%.9lf", -12.5, "-12.500000000"},
    {u"%.2lf", 1093.613, "1093.61"},
    {u"%.2lf", 0.125, "0.12"}, // exact binary value rounds to even, as printf does
    {u"%.2lf", 2.675, "2.67"}, // 2.675 is 2.67499999... in binary
    {u"%.2lf", 1e20, "100000000000000000000.00"},
    {u"%lf", -273.15, "-273.150000"},
    {u"%lf", 0.5, "0.500000"},
    {u"%f", 1.0 / 3, "0.333333"},
    {u"%e", 12345.678, "1.234568e+04"},
    {u"%E", 0.00012, "1.200000E-04"},
    {u"%g", 0.0001, "0.0001"},
    {u"%G", 1e-5, "1E-05"},
    {u"%10.3f", 3.14159, "     3.142"},
    {u"%-10.1f|", 2.25, "2.2       |"},
    {u"%+.1f", 2.0, "+2.0"},
    {u"% .1f", 2.0, " 2.0"},
    {u"%08.2f", -1.5, "-0001.50"},
    {u"%#.0f", 3.0, "3."},
    {u"%f", 1.0 / 0.0, "inf"},
};

TEST(WsprintfW, FormatsDoublesLikePrintf) {
    for (const DoubleCase &c : kDoubleCases) {
        WCHAR buf[1024];
        int n = wsprintfW(buf, c.fmt, c.value);
        EXPECT_EQ(narrow(buf), c.expected) << narrow(c.fmt) << " of " << c.value;
        EXPECT_EQ(n, (int)std::string(c.expected).size());
    }
}

struct IntCase {
    const WCHAR *fmt;
    long long value;
    const char *expected;
};

const IntCase kIntCases[] = {
    {u"%d", -42, "-42"},
    {u"%i", 7, "7"},
    {u"%u", 4294967295LL, "4294967295"},
    {u"%x", 255, "ff"},
    {u"%X", 255, "FF"},
    {u"%o", 8, "10"},
    {u"%5d|", 42, "   42|"},
    {u"%-5d|", 42, "42   |"},
    {u"%05d", -42, "-0042"},
    {u"%.3d", 7, "007"},
    {u"%+d", 5, "+5"},
    {u"% d", 5, " 5"},
    {u"%#x", 255, "0xff"},
    {u"%08X", 0xBEEF, "0000BEEF"},
    {u"%hd", 70000, "4464"}, // cut to 16 bits
    {u"%hu", 65537, "1"},
    {u"%hhd", 200, "-56"},
};

TEST(WsprintfW, FormatsIntegers) {
    for (const IntCase &c : kIntCases) {
        WCHAR buf[1024];
        wsprintfW(buf, c.fmt, (int)c.value);
        EXPECT_EQ(narrow(buf), c.expected) << narrow(c.fmt);
    }
}

TEST(WsprintfW, LongModifierIsThirtyTwoBits) {
    // The device's long is 32 bits: an HRESULT printed with %lx has eight digits, and a
    // negative one with %ld stays negative.
    WCHAR buf[1024];
    HRESULT hr = (HRESULT)0x80070002;
    wsprintfW(buf, u"hr = 0x%lx, dwTouchVibOn = %d \r\n", hr, 0);
    EXPECT_EQ(narrow(buf), "hr = 0x80070002, dwTouchVibOn = 0 \r\n");
    wsprintfW(buf, u"%ld %lu %d %lx", (LONG)-5, (DWORD)3000000000u, (HRESULT)0x8007000D, 0L);
    EXPECT_EQ(narrow(buf), "-5 3000000000 -2147024883 0");
    wsprintfW(buf, u"%lld %llx %I64d", -1234567890123LL, 0x123456789abcULL, 5LL);
    EXPECT_EQ(narrow(buf), "-1234567890123 123456789abc 5");
}

TEST(WsprintfW, FormatsTextAndCharacters) {
    struct TextCase {
        const WCHAR *fmt;
        const WCHAR *arg;
        const WCHAR *expected;
    };
    const TextCase kCases[] = {
        {u"-%s", u"12.5", u"-12.5"},
        {u"12.%s", u"5", u"12.5"},
        {u".%s", u"", u"."},
        {u"[%6s]", u"ab", u"[    ab]"},
        {u"[%-6s]", u"ab", u"[ab    ]"},
        {u"[%.2s]", u"abcdef", u"[ab]"},
        {u"%S!", u"wide", u"wide!"},
        {u"%s", u"\u2113 \U0001F600", u"\u2113 \U0001F600"}, // BMP and a surrogate pair
        {u"%s", nullptr, u"(null)"},
    };
    for (const TextCase &c : kCases) {
        WCHAR buf[1024];
        wsprintfW(buf, c.fmt, c.arg);
        EXPECT_EQ(std::u16string(buf), std::u16string(c.expected)) << narrow(c.fmt);
    }
    WCHAR buf[1024];
    wsprintfW(buf, u"%c%c%3c|%hs", (int)u'A', (int)u'\u00e9', (int)u'z', "narrow");
    EXPECT_EQ(std::u16string(buf), u"A\u00e9  z|narrow");
}

TEST(WsprintfW, StarWidthAndPrecision) {
    WCHAR buf[1024];
    wsprintfW(buf, u"[%*d][%-*d][%.*f][%*.*s]", 4, 7, 3, 1, 2, 3.14159, 5, 2, u"xyz");
    EXPECT_EQ(narrow(buf), "[   7][1  ][3.14][   xy]");
    wsprintfW(buf, u"[%*d][%.*f]", -3, 1, -1,
              0.5); // negative width: left; negative precision: none
    EXPECT_EQ(narrow(buf), "[1  ][0.500000]");
}

TEST(WsprintfW, PercentUnknownAndUnfinishedConversions) {
    WCHAR buf[1024];
    EXPECT_EQ(wsprintfW(buf, u"100%%"), 4);
    EXPECT_EQ(narrow(buf), "100%");
    wsprintfW(buf, u"%q|");
    EXPECT_EQ(narrow(buf), "q|");
    wsprintfW(buf, u"end %-5");
    EXPECT_EQ(narrow(buf), "end %-5");
    int count = 0;
    wsprintfW(buf, u"a%nb", &count); // %n writes nothing
    EXPECT_EQ(narrow(buf), "ab");
    EXPECT_EQ(count, 0);
    wsprintfW(buf, u"%p", (void *)0x1234);
    EXPECT_NE(narrow(buf).find("1234"), std::string::npos);
}

TEST(WsprintfW, OutputIsCutAt1024UnitsWithTerminator) {
    std::u16string longText(3000, u'x');
    WCHAR buf[1100];
    for (WCHAR &c : buf)
        c = u'#';
    int n = wsprintfW(buf, u"%s", longText.c_str());
    EXPECT_EQ(n, 1023);
    EXPECT_EQ(buf[1023], 0);
    EXPECT_EQ(buf[1024], u'#'); // nothing written past the limit
    EXPECT_EQ(wcslen(buf), 1023u);

    // A huge field width is also cut, not a crash.
    n = wsprintfW(buf, u"%99999999d", 1);
    EXPECT_EQ(n, 1023);
    EXPECT_EQ(buf[1024], u'#');

    // A surrogate pair that would be split at the limit is dropped whole.
    std::u16string pairs = std::u16string(1022, u'a') + u"\U0001F600";
    n = wsprintfW(buf, u"%s", pairs.c_str());
    EXPECT_EQ(n, 1022);
}

TEST(WsprintfW, FormatWideHasNoLimit) {
    std::u16string longText(5000, u'y');
    WCHAR buf[1024];
    // wvsprintfW goes through the same engine; the engine itself is unlimited.
    auto call = [&](const WCHAR *fmt, ...) {
        va_list ap;
        va_start(ap, fmt);
        int n = wvsprintfW(buf, fmt, ap);
        va_end(ap);
        return n;
    };
    EXPECT_EQ(call(u"%s%d", u"ab", 5), 3);
    EXPECT_EQ(narrow(buf), "ab5");
    EXPECT_EQ(call(u"%s", longText.c_str()), 1023);
}

} // namespace
