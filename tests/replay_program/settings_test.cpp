// Device settings the program reads from the registry: the regional factors of "ton" and
// "gallon" at start, and touch vibration at every press and release of a dropdown button,
// from the shared tables.
#include "behaviours.h"
#include "replay_run.h"

#include <gtest/gtest.h>

namespace
{

// The two dumps of region_input: 1 kg, then 1 m³.
void ExpectRegion(const ReplayRun &r, const char *ton, const char *gallon)
{
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << r.Text();
    EXPECT_EQ(ValueOf(dumps[0], "kg"), "1") << r.Text();
    EXPECT_EQ(ValueOf(dumps[0], "ton"), ton) << r.Text();
    EXPECT_EQ(ValueOf(dumps[1], "m³"), "1") << r.Text();
    EXPECT_EQ(ValueOf(dumps[1], "gallon"), gallon) << r.Text();
}

class Region : public ::testing::TestWithParam<test::region_case>
{
};

TEST_P(Region, ChoosesTheFactorsOfTonAndGallon)
{
    const test::region_case &c = GetParam();
    ExpectRegion(RunReplay(test::script(c.before) + "start\n" + test::script(c.after) +
                           test::script(test::region_input())),
                 c.ton, c.gallon);
}

INSTANTIATE_TEST_SUITE_P(Settings, Region, ::testing::ValuesIn(test::kRegionCases),
                         test::row_name<::testing::TestParamInfo<test::region_case>>);

// The script's registry values may be written in hexadecimal.
TEST(RegionScript, HexadecimalValueCounts)
{
    ExpectRegion(RunReplay("reg " + std::string(test::kPhoneKey) + " IMEICountry 0x1f\nstart\n" +
                           test::script(test::region_input())),
                 "0.000984207", "219.97");
}

// The vibe lines after the three that open the device at start, without what the calls
// hand back, and the debug lines, both from the touches on.
class Vibration : public ::testing::TestWithParam<test::vibration_case>
{
};

TEST_P(Vibration, CallsAndDebugLines)
{
    const test::vibration_case &c = GetParam();
    ReplayRun r = RunReplay(test::script(c.before) + "start\n" + test::script(c.touches));
    ASSERT_EQ(r.status, 0) << r.Text();
    ASSERT_GE(r.lines.size(), 3u) << r.Text();
    std::vector<std::string> calls, debug;
    for (size_t i = 3; i < r.lines.size(); i++)
    {
        const std::string &line = r.lines[i];
        if (line.rfind("vibe ", 0) == 0) calls.push_back(test::without_result(line));
        if (line.rfind("debug ", 0) == 0) debug.push_back(line.substr(6));
    }
    EXPECT_EQ(calls, c.calls) << r.Text();
    EXPECT_EQ(debug, c.debug) << r.Text();
}

INSTANTIATE_TEST_SUITE_P(Strength, Vibration, ::testing::ValuesIn(test::kStrengthCases),
                         test::row_name<::testing::TestParamInfo<test::vibration_case>>);
INSTANTIATE_TEST_SUITE_P(Touch, Vibration, ::testing::ValuesIn(test::kTouchCases),
                         test::row_name<::testing::TestParamInfo<test::vibration_case>>);

} // namespace
