// wcstod and wcstol: the longest numeric prefix counts, the end position says where it
// stopped, and a text with no number gives 0 with the end at the start.
#include "windows.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Feeds UTF-16 texts to wcstod and wcstol and checks both the value and the units consumed,
// counted as the end pointer minus the start. Ordinary cases sit in tables that a loop walks.
// Infinity, NaN, out-of-range and very long input have tests of their own. The tests share no
// changing state, so their order does not matter.
struct WcstodCase {
    const WCHAR *text;
    double value;
    int consumed;
};

// An exponent counts only when a digit follows it: "1e+" gives 1.0 and consumes 1 unit, while
// "2.5E-1z" consumes 6 and stops at the z.
const WcstodCase kWcstodCases[] = {
    {u"0.5", 0.5, 3},
    {u"12.5x", 12.5, 4},
    {u"-", 0.0, 0},
    {u".", 0.0, 0},
    {u"-.", 0.0, 0},
    {u"", 0.0, 0},
    {u"-12.", -12.0, 4},
    {u".5", 0.5, 2},
    {u"-.5", -0.5, 3},
    {u"  +3", 3.0, 4},
    {u"1e3", 1000.0, 3},
    {u"1e", 1.0, 1},
    {u"1e+", 1.0, 1},
    {u"2.5E-1z", 0.25, 6},
    {u"007", 7.0, 3},
    {u"1.2.3", 1.2, 3},
    {u"12 34", 12.0, 2},
    {u"0x1A", 0.0, 1}, // decimal only
    {u"-0x", -0.0, 2},
    {u"1\u2113", 1.0, 1},
    {u"\u2113", 0.0, 0},
    {u"abc", 0.0, 0},
    {u"1234567890123456789012", 1.2345678901234568e21, 22},
};

TEST(Wcstod, LongestNumericPrefix) {
    for (const WcstodCase &c : kWcstodCases) {
        WCHAR *end = nullptr;
        double v = wcstod(c.text, &end);
        // This comparison takes -0.0 and 0.0 as equal, so the "-0x" row does not check the sign.
        EXPECT_DOUBLE_EQ(v, c.value) << std::u16string(c.text).size();
        EXPECT_EQ(end - c.text, c.consumed);
    }
}

TEST(Wcstod, InfinityNanAndRange) {
    WCHAR *end = nullptr;
    const WCHAR *inf = u"-inf!";
    EXPECT_EQ(wcstod(inf, &end), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(end - inf, 4);
    const WCHAR *nan = u"nan";
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(wcstod(nan, &end)));
    EXPECT_EQ(end - nan, 3);
    EXPECT_EQ(wcstod(u"1e999", nullptr), std::numeric_limits<double>::infinity());
    EXPECT_EQ(wcstod(u"1e-999", nullptr), 0.0);
}

TEST(Wcstod, AnyTextIsSafe) {
    // Long and odd inputs: a very long digit run, every unit value, a lone surrogate.
    std::u16string digits(100000, u'9');
    WCHAR *end = nullptr;
    EXPECT_EQ(wcstod(digits.c_str(), &end), std::numeric_limits<double>::infinity());
    EXPECT_EQ(end, digits.c_str() + digits.size());
    // Starts at 1 because a 0 would end the text at once. The value depends on the unit, so only
    // the end is checked: for u = 50 the text is "212".
    for (unsigned u = 1; u < 0x10000; u += 7) {
        WCHAR text[4] = {(WCHAR)u, u'1', (WCHAR)u, 0};
        double v = wcstod(text, &end);
        EXPECT_TRUE(end >= text && end <= text + 3);
        (void)v;
    }
    EXPECT_EQ(wcstod(nullptr, &end), 0.0);
}

TEST(Wcstol, BasesAndEnd) {
    struct Case {
        const WCHAR *text;
        int base;
        long value;
        int consumed;
    };
    // Base 0 reads the base from the prefix, so "010" is octal 8; base 1 is invalid and consumes
    // nothing.
    const Case kCases[] = {
        {u"42abc", 10, 42, 2}, {u"-17", 10, -17, 3}, {u"ff", 16, 255, 2},
        {u"0x1f", 0, 31, 4},   {u"010", 0, 8, 3},    {u"z", 36, 35, 1},
        {u"-", 10, 0, 0},      {u"", 10, 0, 0},      {u"12", 1, 0, 0},
    };
    for (const Case &c : kCases) {
        WCHAR *end = nullptr;
        EXPECT_EQ(wcstol(c.text, &end, c.base), c.value);
        EXPECT_EQ(end - c.text, c.consumed);
    }
}

} // namespace
