// The catalogue as loaded at start and the conversion of typed values, through the running
// program: the entry text is set on the real edit control, whose change notification makes
// the program recompute.
#include "core/catalogue.h"
#include "core/convert.h"
#include "device_session.h"
#include "state/handles.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

const std::u16string kCountryKey = u"HKEY_LOCAL_MACHINE\\System\\State\\Dastrel\\Phone";

// Starts the program with IMEICountry set to the value, or absent when negative.
void StartWithCountry(DeviceSession &session, long long nCountry)
{
    SessionOptions options;
    if (nCountry >= 0)
    {
        options.registry.push_back({kCountryKey, u"IMEICountry", (uint32_t)nCountry});
    }
    session.Start(options);
}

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

struct ConvertCase
{
    const char *name;
    int nCategory;
    int nSource;
    std::u16string text;
    std::map<int, std::string> expected; // slot -> result text
};

const ConvertCase kConvertCases[] = {
    {"1 km",
     CAT_LENGTH,
     3,
     u"1",
     {{0, "1000000"},
      {1, "100000"},
      {2, "1000"},
      {3, "1"},
      {4, "39370.08"},
      {5, "3280.84"},
      {6, "1093.61"},
      {7, "0.62"}}},
    {"1 mm",
     CAT_LENGTH,
     0,
     u"1",
     {{1, "0.1"}, {2, "0.001"}, {3, "0.000001"}, {4, "0.039370079"}, {7, "0.000000621"}}},
    {"0.1 in shows 0.1 in its own row", CAT_LENGTH, 4, u"0.1", {{4, "0.1"}}},
    {"1 mg in tons", CAT_WEIGHT, 0, u"1", {{3, "0.000000001"}}},
    {"1 kg", CAT_WEIGHT, 2, u"1", {{0, "1000000"}, {4, "2.2"}, {5, "15432"}, {6, "35.27"}}},
    {"1 hectare", CAT_AREA, 5, u"1", {{0, "10000"}, {1, "100"}, {4, "2.47"}}},
    {"1 gallon in litres", CAT_VOLUME, 7, u"1", {{1, "3.79"}, {3, "0.003785298"}}},
    {"1 m3", CAT_VOLUME, 3, u"1", {{0, "1000000"}, {4, "61027"}, {8, "1000000"}}},
    {"100 C", CAT_TEMPERATURE, 0, u"100", {{0, "100"}, {1, "212"}, {2, "373.15"}}},
    {"0 K", CAT_TEMPERATURE, 2, u"0", {{0, "-273.15"}, {1, "-459.67"}, {2, "0"}}},
    {"-40 C", CAT_TEMPERATURE, 0, u"-40", {{1, "-40"}, {2, "233.15"}}},
    {"212 F", CAT_TEMPERATURE, 1, u"212", {{0, "100"}, {1, "212"}, {2, "373.15"}}},
    {"lone minus is 0 C", CAT_TEMPERATURE, 0, u"-", {{0, "0"}, {1, "32"}, {2, "273.15"}}},
    {"lone point is 0", CAT_LENGTH, 3, u".", {{0, "0"}, {7, "0"}}},
    {"minus and point is 0", CAT_TEMPERATURE, 2, u"-.", {{2, "0"}, {0, "-273.15"}}},
    {"numeric prefix counts", CAT_LENGTH, 3, u"2x", {{2, "2000"}}},
    {"negative length takes nine decimals", CAT_LENGTH, 3, u"-1", {{2, "-1000"}}},
};

TEST(Conversion, Table)
{
    DeviceSession session;
    StartWithCountry(session, -1);
    for (const ConvertCase &c : kConvertCases)
    {
        Convert(session, c.nCategory, c.nSource, c.text);
        for (const auto &slot : c.expected)
        {
            EXPECT_EQ(Value(c.nCategory, slot.first), slot.second)
                << c.name << ", unit " << Utf8(g_aUnit[c.nCategory][slot.first].szName);
        }
    }
}

// The regional factors apply exactly when IMEICountry reads 31.
struct RegionCase
{
    long long nCountry;
    double dTon;
    double dGallon;
};

const RegionCase kRegionCases[] = {
    {-1, 0.001, 264.18},
    {30, 0.001, 264.18},
    {31, 0.0009842065276, 219.97},
    {32, 0.001, 264.18},
};

void PrintTo(const RegionCase &c, std::ostream *os)
{
    *os << "IMEICountry " << c.nCountry;
}

class Region : public ::testing::TestWithParam<RegionCase>
{
};

TEST_P(Region, SelectsTonAndGallonFactors)
{
    const RegionCase &c = GetParam();
    DeviceSession session;
    StartWithCountry(session, c.nCountry);
    EXPECT_EQ(g_aUnit[CAT_WEIGHT][3].dFactor, c.dTon);
    EXPECT_EQ(g_aUnit[CAT_VOLUME][7].dFactor, c.dGallon);
    EXPECT_EQ(Utf8(g_aUnit[CAT_WEIGHT][3].szName), "ton");
    EXPECT_EQ(Utf8(g_aUnit[CAT_VOLUME][7].szName), "gallon");
}

INSTANTIATE_TEST_SUITE_P(Country, Region, ::testing::ValuesIn(kRegionCases),
                         [](const ::testing::TestParamInfo<RegionCase> &info)
                         {
                             return info.param.nCountry < 0
                                        ? std::string("Missing")
                                        : "Value" + std::to_string(info.param.nCountry);
                         });

TEST(Catalogue, LoadedNamesCountsAndEmptyResults)
{
    DeviceSession session;
    StartWithCountry(session, -1);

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
    StartWithCountry(session, -1);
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
    StartWithCountry(session, -1);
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
