// Device settings the program reads from the registry: the regional factors of "ton" and
// "gallon" at start, and touch vibration at every press and release of a dropdown button.
#include "program_taps.h"
#include "replay_run.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <algorithm>

namespace
{

const std::string kPhone = "HKEY_LOCAL_MACHINE\\System\\State\\Dastrel\\Phone";
const std::string kVibe = "HKEY_CURRENT_USER\\ControlPanel\\VibeTonz";

struct RegionCase
{
    const char *name;
    std::string before; // script lines before `start`
    std::string after;  // script lines right after `start`
    const char *ton;    // 1 kg in tons
    const char *gallon; // 1 m³ in gallons
};

// Parameterised tests print a case by its name.
void PrintTo(const RegionCase &c, std::ostream *os)
{
    *os << c.name;
}

const RegionCase kRegions[] = {
    {"Unset", "", "", "0.001", "264.18"},
    {"ThirtyOne", "reg " + kPhone + " IMEICountry 31\n", "", "0.000984207", "219.97"},
    {"ThirtyOneInHex", "reg " + kPhone + " IMEICountry 0x1f\n", "", "0.000984207", "219.97"},
    {"Thirty", "reg " + kPhone + " IMEICountry 30\n", "", "0.001", "264.18"},
    {"ThirtyTwo", "reg " + kPhone + " IMEICountry 32\n", "", "0.001", "264.18"},
    {"Removed", "reg " + kPhone + " IMEICountry 31\nunreg " + kPhone + " IMEICountry\n", "",
     "0.001", "264.18"},
    // The catalogue is loaded once, when the window is created.
    {"SetAfterStart", "", "reg " + kPhone + " IMEICountry 31\n", "0.001", "264.18"},
};

class Region : public ::testing::TestWithParam<RegionCase>
{
};

TEST_P(Region, ChoosesTheFactorsOfTonAndGallon)
{
    const RegionCase &c = GetParam();
    ReplayRun r =
        RunReplay(c.before + "start\n" + c.after + ChooseCategory(kWeight) + ChooseUnit(2) +
                  "type 1\ndump\n" + ChooseCategory(kVolume) + ChooseUnit(3) + "type 1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << r.Text();
    EXPECT_EQ(ValueOf(dumps[0], "kg"), "1") << r.Text();
    EXPECT_EQ(ValueOf(dumps[0], "ton"), c.ton) << r.Text();
    EXPECT_EQ(ValueOf(dumps[1], "m³"), "1") << r.Text();
    EXPECT_EQ(ValueOf(dumps[1], "gallon"), c.gallon) << r.Text();
}

INSTANTIATE_TEST_SUITE_P(Settings, Region, ::testing::ValuesIn(kRegions),
                         [](const ::testing::TestParamInfo<RegionCase> &info)
                         { return info.param.name; });

// The two effect blocks as the haptics log shows them: the 68 bytes their header covers.
const std::string kPressBlock =
    "010002001400280000000700f1e001e20000ff200200007f0000820000001200"
    "540069006d0065006c0069006e0065000000300031005f0030d158cea4c2c0d0b8d20000";
const std::string kReleaseBlock =
    "010002001400280000000700f1e001e20000ff200100007f0000e20000001200"
    "540069006d0065006c0069006e0065000000300031005f0030d158cea4c2c0d0b8d20000";

const char kUnitButton[] = "190 102";
const char kOffLine[] =
    "debug RegistryGetDWORD(TOUCHVIBE_VALUE) FAILED hr = 0x0, dwTouchVibOn = 0 ";
const char kNoStrengthLine[] = "debug RegistryGetDWORD(TOUCHVIBESTRENGTH_VALUE) FAILED ";

// Output lines after the three that open the device at start, split at each `probe` line
// the script uses as a marker: phase 0 runs up to the first probe.
std::vector<std::vector<std::string>> Phases(const ReplayRun &r)
{
    std::vector<std::vector<std::string>> phases(1);
    for (size_t i = 3; i < r.lines.size(); i++)
    {
        if (r.lines[i].rfind("probe ", 0) == 0)
            phases.emplace_back();
        else
            phases.back().push_back(r.lines[i]);
    }
    return phases;
}

// True when line is `vibe ImmVibePlayIVTEffect 1 <block> 0 -> N` with a number N.
bool IsPlay(const std::string &line, const std::string &block)
{
    std::string head = "vibe ImmVibePlayIVTEffect 1 " + block + " 0 -> ";
    if (line.rfind(head, 0) != 0 || line.size() == head.size()) return false;
    return line.find_first_not_of("0123456789", head.size()) == std::string::npos;
}

void ExpectPlays(const std::vector<std::string> &lines, const std::string &strength,
                 const std::string &block, const std::string &context)
{
    ASSERT_EQ(lines.size(), 3u) << context;
    EXPECT_EQ(lines[0], "vibe ImmVibeSetDevicePropertyInt32 1 3 " + strength) << context;
    EXPECT_EQ(lines[1], "vibe ImmVibeStopAllPlayingEffects 1") << context;
    EXPECT_TRUE(IsPlay(lines[2], block)) << lines[2] << "\n" << context;
}

TEST(TouchVibration, PressAndReleaseOfTheUnitButtonPlayTheirEffects)
{
    ReplayRun r = RunReplay("reg " + kVibe + " TouchVibeOn 1\nreg " + kVibe +
                            " TouchVibeStrength 3\nstart\n" + "down " + kUnitButton +
                            "\nprobe 0 0\nup " + kUnitButton + "\nprobe 0 0\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> phases = Phases(r);
    ASSERT_EQ(phases.size(), 3u) << r.Text();
    ExpectPlays(phases[0], "8000", kPressBlock, r.Text());
    ExpectPlays(phases[1], "8000", kReleaseBlock, r.Text());
    EXPECT_TRUE(phases[2].empty()) << r.Text();
}

TEST(TouchVibration, TheCategoryButtonVibratesToo)
{
    ReplayRun r =
        RunReplay("reg " + kVibe + " TouchVibeOn 1\nreg " + kVibe +
                  " TouchVibeStrength 1\nstart\ndown 120 52\nprobe 0 0\nup 120 52\nprobe 0 0\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> phases = Phases(r);
    ASSERT_EQ(phases.size(), 3u) << r.Text();
    ExpectPlays(phases[0], "4000", kPressBlock, r.Text());
    ExpectPlays(phases[1], "4000", kReleaseBlock, r.Text());
    EXPECT_TRUE(phases[2].empty()) << r.Text();
}

struct StrengthCase
{
    const char *name;
    const char *on;       // TouchVibeOn
    const char *strength; // TouchVibeStrength, or null for none
    const char *property; // the device property 3 value played at
};

// Parameterised tests print a case by its name.
void PrintTo(const StrengthCase &c, std::ostream *os)
{
    *os << c.name;
}

const StrengthCase kStrengths[] = {
    {"Zero", "1", "0", "2000"},
    {"One", "1", "1", "4000"},
    {"Two", "1", "2", "6000"},
    {"Three", "1", "3", "8000"},
    {"Four", "1", "4", "10000"},
    {"Hundred", "1", "100", "10000"},
    {"Largest", "1", "0xffffffff", "10000"},
    {"AnyOnValue", "7", "2", "6000"},
    {"Missing", "1", nullptr, "2000"},
};

class Strength : public ::testing::TestWithParam<StrengthCase>
{
};

TEST_P(Strength, MapsToTheDeviceProperty)
{
    const StrengthCase &c = GetParam();
    std::string script = "reg " + kVibe + " TouchVibeOn " + c.on + "\n";
    if (c.strength) script += "reg " + kVibe + " TouchVibeStrength " + c.strength + "\n";
    ReplayRun r =
        RunReplay(script + "start\ndown " + kUnitButton + "\nprobe 0 0\nup " + kUnitButton + "\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> phases = Phases(r);
    ASSERT_EQ(phases.size(), 2u) << r.Text();
    for (size_t i = 0; i < 2; i++)
    {
        std::vector<std::string> lines = phases[i];
        if (!c.strength)
        {
            // The missing strength is reported, then the effect plays at 2000.
            ASSERT_FALSE(lines.empty()) << r.Text();
            EXPECT_EQ(lines[0], kNoStrengthLine) << r.Text();
            lines.erase(lines.begin());
        }
        ExpectPlays(lines, c.property, i == 0 ? kPressBlock : kReleaseBlock, r.Text());
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, Strength, ::testing::ValuesIn(kStrengths),
                         [](const ::testing::TestParamInfo<StrengthCase> &info)
                         { return info.param.name; });

TEST(TouchVibration, OffWritesTheDebugLineAndPlaysNothing)
{
    ReplayRun r = RunReplay("reg " + kVibe + " TouchVibeOn 0\nreg " + kVibe +
                            " TouchVibeStrength 3\nstart\ntap " + kUnitButton + "\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::string> after(r.lines.begin() + 3, r.lines.end());
    EXPECT_EQ(after, (std::vector<std::string>{kOffLine, kOffLine})) << r.Text();
}

// The value "hr = 0x...": the code RegistryGetDWORD returned, printed in hexadecimal.
unsigned long CodeOf(const std::string &line)
{
    size_t at = line.find("hr = 0x");
    return at == std::string::npos ? 0 : std::strtoul(line.c_str() + at + 7, nullptr, 16);
}

// A setting that is missing is a failed read: the line shows a failure code (negative as
// an HRESULT) and the value 0. Removing the setting while the program runs applies from
// the next touch on, since nothing is cached.
TEST(TouchVibration, RemovedWhileRunningStopsAtTheNextTouch)
{
    ReplayRun r = RunReplay(
        "reg " + kVibe + " TouchVibeOn 1\nreg " + kVibe + " TouchVibeStrength 2\nstart\ndown " +
        kUnitButton + "\nprobe 0 0\nunreg " + kVibe + " TouchVibeOn\nup " + kUnitButton + "\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> phases = Phases(r);
    ASSERT_EQ(phases.size(), 2u) << r.Text();
    ExpectPlays(phases[0], "6000", kPressBlock, r.Text());
    ASSERT_EQ(phases[1].size(), 1u) << r.Text();
    const std::string &line = phases[1][0];
    EXPECT_EQ(line.rfind("debug RegistryGetDWORD(TOUCHVIBE_VALUE) FAILED hr = 0x", 0), 0u) << line;
    EXPECT_TRUE(CodeOf(line) & 0x80000000ul) << line;
    const std::string tail = ", dwTouchVibOn = 0 ";
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), tail.size())), tail) << line;
}

TEST(TouchVibration, TurnedOnWhileRunningAppliesAtTheNextTouch)
{
    ReplayRun r = RunReplay("reg " + kVibe + " TouchVibeOn 0\nstart\ntap " + kUnitButton +
                            "\nprobe 0 0\nreg " + kVibe + " TouchVibeOn 1\nreg " + kVibe +
                            " TouchVibeStrength 3\ntap " + kUnitButton + "\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> phases = Phases(r);
    ASSERT_EQ(phases.size(), 2u) << r.Text();
    EXPECT_EQ(phases[0], (std::vector<std::string>{kOffLine, kOffLine})) << r.Text();
    ASSERT_EQ(phases[1].size(), 6u) << r.Text();
    ExpectPlays({phases[1].begin(), phases[1].begin() + 3}, "8000", kPressBlock, r.Text());
    ExpectPlays({phases[1].begin() + 3, phases[1].end()}, "8000", kReleaseBlock, r.Text());
}

// Press and release are tested apart, each with its own position. The other point lies on
// the result list, above the raised input panel.
TEST(TouchVibration, PressOutsideAndReleaseInsidePlaysOnlyTheRelease)
{
    ReplayRun r = RunReplay(
        "reg " + kVibe + " TouchVibeOn 1\nreg " + kVibe + " TouchVibeStrength 3\nstart\ndown " +
        "120 250\nmove 190 102\nprobe 0 0\nup " + kUnitButton + "\nprobe 0 0\ndown " + kUnitButton +
        "\nmove 120 250\nprobe 0 0\nup 120 250\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> phases = Phases(r);
    ASSERT_EQ(phases.size(), 4u) << r.Text();
    EXPECT_TRUE(phases[0].empty()) << r.Text();
    ExpectPlays(phases[1], "8000", kReleaseBlock, r.Text());
    ExpectPlays(phases[2], "8000", kPressBlock, r.Text());
    EXPECT_TRUE(phases[3].empty()) << r.Text();
}

} // namespace
