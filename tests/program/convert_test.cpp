// The catalogue as loaded at start and the conversion of typed values, through the running
// program: the shared tables by taps and pastes, and the edge cases by setting the text on
// the real edit control, whose change notification makes the program recompute.
#include "behaviours.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "device_session.h"
#include "state/handles.h"
#include "state/state.h"

#include <gtest/gtest.h>

namespace
{

// Selects a category and source unit the way the list taps leave them and types the text.
void Convert(DeviceSession &session, int nCategory, int nSource, const std::u16string &text)
{
    session.Do(
        [&]
        {
            g_state.nCategory = nCategory;
            g_state.nLastCategory = nCategory;
            g_state.nSourceUnit = nSource;
            SetWindowTextW(g_hWndEdit, text.c_str());
        });
}

std::string Value(int nCategory, int nUnit)
{
    return Utf8(g_aUnit[nCategory][nUnit].szValue);
}

class Conversion : public ::testing::TestWithParam<test::conversion_case>
{
};

TEST_P(Conversion, ShowsTheResults)
{
    const test::conversion_case &c = GetParam();
    DeviceSession session;
    session.Start();
    session.Run(test::input_of(c));
    ASSERT_EQ(g_state.nCategory, c.category);
    ASSERT_EQ(g_state.nSourceUnit, c.source);
    ExpectShown(session, c.values);
}

INSTANTIATE_TEST_SUITE_P(Cases, Conversion, ::testing::ValuesIn(test::kConversionCases),
                         test::row_name<::testing::TestParamInfo<test::conversion_case>>);

class Region : public ::testing::TestWithParam<test::region_case>
{
};

// The factors themselves, and the results they give for 1 kg and 1 m³.
TEST_P(Region, SelectsTonAndGallonFactors)
{
    const test::region_case &c = GetParam();
    DeviceSession session;
    session.Start(OptionsBefore(c.before));
    session.Run(c.after);
    EXPECT_EQ(g_aUnit[CAT_WEIGHT][3].dFactor, c.ton_factor);
    EXPECT_EQ(g_aUnit[CAT_VOLUME][7].dFactor, c.gallon_factor);
    EXPECT_EQ(Utf8(g_aUnit[CAT_WEIGHT][3].szName), "ton");
    EXPECT_EQ(Utf8(g_aUnit[CAT_VOLUME][7].szName), "gallon");
    std::vector<std::string> shown;
    session.Run(test::region_input(),
                [&]
                {
                    std::string value;
                    session.ShownValue(g_state.nCategory == CAT_WEIGHT ? "ton" : "gallon", &value);
                    shown.push_back(value);
                });
    EXPECT_EQ(shown, (std::vector<std::string>{c.ton, c.gallon}));
}

INSTANTIATE_TEST_SUITE_P(Country, Region, ::testing::ValuesIn(test::kRegionCases),
                         test::row_name<::testing::TestParamInfo<test::region_case>>);

TEST(Catalogue, LoadedNamesCountsAndEmptyResults)
{
    DeviceSession session;
    session.Start();

    const char *kCategories[] = {"Length", "Weight", "Area", "Volume", "Temperature"};
    for (int c = 0; c < CATEGORY_COUNT; c++)
    {
        EXPECT_EQ(Utf8(g_aszCategoryName[c]), kCategories[c]);
        EXPECT_EQ(CountUnits(c), g_anUnitCount[c]);
        for (int e = 0; e < UNIT_SLOTS; e++)
        {
            EXPECT_EQ(g_aUnit[c][e].szValue[0], 0) << "category " << c << " slot " << e;
        }
    }
    EXPECT_EQ(CountUnits(CAT_LENGTH), 8);
    EXPECT_EQ(CountUnits(CAT_VOLUME), 9);
    EXPECT_EQ(g_aUnit[CAT_VOLUME][9].dFactor, 0.0);
    EXPECT_EQ(g_aUnit[CAT_VOLUME][9].szName[0], 0);

    // Area holds ids 329..334 and volume 320..328, whatever the id order.
    EXPECT_EQ(Utf8(g_aUnit[CAT_AREA][0].szName), "m\u00B2");
    EXPECT_EQ(Utf8(g_aUnit[CAT_AREA][5].szName), "hectare");
    EXPECT_EQ(Utf8(g_aUnit[CAT_VOLUME][0].szName), "m\u2113");
    EXPECT_EQ(Utf8(g_aUnit[CAT_VOLUME][1].szName), "\u2113");
    EXPECT_EQ(Utf8(g_aUnit[CAT_VOLUME][8].szName), "cc");
    EXPECT_EQ(Utf8(g_aUnit[CAT_TEMPERATURE][0].szName), "\u00B0C");
    EXPECT_EQ(Utf8(g_aUnit[CAT_TEMPERATURE][2].szName), "K");
    EXPECT_EQ(g_aUnit[CAT_LENGTH][4].dFactor, 39370.0789);
    EXPECT_EQ(g_aUnit[CAT_VOLUME][4].dFactor, 61027.0);
}

TEST(Conversion, EmptyEntryClearsOnlyTheSelectedCategory)
{
    DeviceSession session;
    session.Start();
    Convert(session, CAT_LENGTH, 3, u"1");
    Convert(session, CAT_TEMPERATURE, 0, u"100");
    Convert(session, CAT_TEMPERATURE, 0, u"");
    for (int e = 0; e < 3; e++)
    {
        EXPECT_EQ(Value(CAT_TEMPERATURE, e), "");
    }
    EXPECT_EQ(Value(CAT_LENGTH, 0), "1000000");

    // Another source unit with an empty entry leaves everything empty.
    Convert(session, CAT_LENGTH, 3, u"");
    session.Do(
        []
        {
            g_state.nSourceUnit = 5;
            RecomputeResults();
        });
    for (int e = 0; e < 8; e++)
    {
        EXPECT_EQ(Value(CAT_LENGTH, e), "");
    }
}

// A pasted text with an exponent can ask for a value hundreds of digits long; the result
// slot of 100 units must never be overrun, and the value is shown in exponent form.
TEST(Conversion, HugeValuesStayInsideTheirSlots)
{
    DeviceSession session;
    session.Start();
    const std::u16string kTexts[] = {u"1e300", u"-1e300", u"1e308", u"9e307"};
    for (const std::u16string &text : kTexts)
    {
        Convert(session, CAT_LENGTH, 3, text);
        for (int e = 0; e < 8; e++)
        {
            size_t nLength = wcslen(g_aUnit[CAT_LENGTH][e].szValue);
            EXPECT_LT(nLength, (size_t)TEXT_LENGTH);
            EXPECT_GT(nLength, 0u);
        }
        // The slot after the last unit is untouched.
        EXPECT_EQ(g_aUnit[CAT_LENGTH][8].szName[0], 0);
        EXPECT_EQ(g_aUnit[CAT_LENGTH][8].dFactor, 0.0);
    }
    Convert(session, CAT_LENGTH, 3, u"1e300");
    EXPECT_EQ(Value(CAT_LENGTH, 0), "1.000000e+306");
    EXPECT_EQ(Value(CAT_LENGTH, 3), "1.000000e+300");
}

} // namespace
