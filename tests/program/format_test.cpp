// Result formatting helpers: the decimal point test over exactly 20 units and the removal
// of trailing zeros.
#include "core/convert.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A zero-filled 20-unit buffer holding the text, as the callers prepare it.
struct Buffer
{
    WCHAR sz[100] = {};
    explicit Buffer(const std::u16string &text)
    {
        for (size_t i = 0; i < text.size(); i++)
        {
            sz[i] = text[i];
        }
    }
};

struct StripCase
{
    const char *name;
    std::u16string in;
    std::u16string out;
};

const StripCase kStripCases[] = {
    {"integer part kept", u"1000000.00", u"1000000"},
    {"small value", u"0.000001000", u"0.000001"},
    {"tenth", u"0.100000000", u"0.1"},
    {"negative", u"-273.150000", u"-273.15"},
    {"all zero", u"0.000000000", u"0"},
    {"nothing to strip", u"1093.61", u"1093.61"},
    {"zeros without point stay", u"1000", u"1000"},
    {"empty text", u"", u""},
    {"lone point goes", u".", u""},
    {"point and zeros go", u"5.000000", u"5"},
};

TEST(StripTrailingZeros, Table)
{
    for (const StripCase &c : kStripCases)
    {
        Buffer b(c.in);
        StripTrailingZeros(b.sz);
        EXPECT_EQ(std::u16string(b.sz), c.out) << c.name;
    }
}

// A point left past the terminator by an earlier, longer text still counts: the test reads
// 20 units whatever the terminator says, and a text without zeros at its end is unchanged.
TEST(StripTrailingZeros, PointAfterTerminatorLeavesDigitsAlone)
{
    Buffer b(std::u16string(u"12\0004.5", 6));
    StripTrailingZeros(b.sz);
    EXPECT_EQ(std::u16string(b.sz), u"12");
}

struct PointCase
{
    const char *name;
    int nPointAt; // -1: no point anywhere
    BOOL bExpected;
};

const PointCase kPointCases[] = {
    {"no point", -1, FALSE},
    {"point first", 0, TRUE},
    {"point at unit 19", 19, TRUE},
    {"point at unit 20 is not looked at", 20, FALSE},
    {"point behind the terminator", 5, TRUE},
};

TEST(HasDecimalPoint, ReadsExactlyTwentyUnits)
{
    for (const PointCase &c : kPointCases)
    {
        WCHAR sz[40] = {};
        sz[0] = '1';
        if (c.nPointAt >= 0)
        {
            sz[c.nPointAt] = '.';
        }
        if (c.nPointAt == 5)
        {
            sz[1] = 0; // the text is "1"; the point lies behind its terminator
        }
        EXPECT_EQ(HasDecimalPoint(sz), c.bExpected) << c.name;
    }
}

} // namespace
