// Touch vibration: the library calls at start and end, the strength table, the settings
// read at every touch and the two debug lines.
#include "device_session.h"
#include "haptics/vibe.h"
#include "program_steps.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace
{

const std::u16string kVibeKey = u"HKEY_CURRENT_USER\\ControlPanel\\VibeTonz";

// The haptics calls of the trace, each as its words after "vibe".
std::vector<std::vector<std::string>> VibeCalls(DeviceSession &session)
{
    std::vector<std::vector<std::string>> calls;
    for (const std::string &line : session.TraceLines())
    {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word != "vibe")
        {
            continue;
        }
        std::vector<std::string> words;
        while (in >> word)
        {
            words.push_back(word);
        }
        calls.push_back(words);
    }
    return calls;
}

std::vector<std::string> CallNames(DeviceSession &session)
{
    std::vector<std::string> names;
    for (const auto &call : VibeCalls(session))
    {
        names.push_back(call[0]);
    }
    return names;
}

// The strength set before the last play, or "" when nothing was played.
std::string StrengthOfPlay(DeviceSession &session)
{
    std::string strength;
    for (const auto &call : VibeCalls(session))
    {
        if (call[0] == "ImmVibeSetDevicePropertyInt32" && call.size() >= 4 && call[2] == "3")
        {
            strength = call[3];
        }
    }
    return strength;
}

// The lower-case hex of a block as the trace shows it (the 68 bytes its header covers).
std::string BlockHex(const VibeUInt8 *pBlock)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (int i = 0; i < 68; i++)
    {
        hex += kDigits[pBlock[i] >> 4];
        hex += kDigits[pBlock[i] & 15];
    }
    return hex;
}

SessionOptions VibeSettings(long long nOn, long long nStrength)
{
    SessionOptions options;
    if (nOn >= 0)
    {
        options.registry.push_back({kVibeKey, u"TouchVibeOn", (uint32_t)nOn});
    }
    if (nStrength >= 0)
    {
        options.registry.push_back({kVibeKey, u"TouchVibeStrength", (uint32_t)nStrength});
    }
    return options;
}

TEST(Vibe, OpenAtCreationCloseAtDestruction)
{
    DeviceSession session;
    session.Start(VibeSettings(1, 2));
    EXPECT_EQ(g_bVibeReady, 1);
    std::vector<std::vector<std::string>> calls = VibeCalls(session);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"ImmVibeInitialize", "33554500"}));
    EXPECT_EQ(calls[1][0], "ImmVibeOpenDevice");
    EXPECT_EQ(calls[1][1], "0");
    EXPECT_EQ(calls[1].back(), std::to_string(g_hVibeDevice));
    EXPECT_EQ(calls[2], (std::vector<std::string>{"ImmVibeSetDevicePropertyInt32",
                                                  std::to_string(g_hVibeDevice), "1", "10"}));

    // A second open while the device is open makes no call.
    session.ClearOutput();
    session.Do([] { OpenVibe(); });
    EXPECT_TRUE(VibeCalls(session).empty());

    int hDevice = g_hVibeDevice;
    session.ClearOutput();
    EXPECT_EQ(session.Exit(), 0);
    EXPECT_EQ(CallNames(session),
              (std::vector<std::string>{"ImmVibeStopAllPlayingEffects", "ImmVibeCloseDevice",
                                        "ImmVibeTerminate"}));
    EXPECT_EQ(VibeCalls(session)[0][1], std::to_string(hDevice));
    EXPECT_EQ(g_bVibeReady, 0);
    EXPECT_EQ(g_hVibeDevice, -1);
}

struct StrengthCase
{
    long long nStrength; // -1: value missing
    const char *pszProperty;
    bool bMissingLine;
};

const StrengthCase kStrengthCases[] = {
    {0, "2000", false},  {1, "4000", false},    {2, "6000", false},           {3, "8000", false},
    {4, "10000", false}, {100, "10000", false}, {0xFFFFFFFF, "10000", false}, {-1, "2000", true},
};

const char kStrengthLine[] = "RegistryGetDWORD(TOUCHVIBESTRENGTH_VALUE) FAILED ";

// The settings are read at every touch, so one run serves every row.
TEST(Vibe, StrengthTable)
{
    DeviceSession session;
    session.Start(VibeSettings(7, -1));
    POINT pt = UnitButtonPoint(0);
    for (const StrengthCase &c : kStrengthCases)
    {
        if (c.nStrength >= 0)
        {
            session.SetRegistry(kVibeKey, u"TouchVibeStrength", (uint32_t)c.nStrength);
        }
        else
        {
            session.RemoveRegistry(kVibeKey, u"TouchVibeStrength");
        }
        session.ClearOutput();
        session.Down(pt.x, pt.y);
        EXPECT_EQ(StrengthOfPlay(session), c.pszProperty) << c.nStrength;
        std::vector<std::string> lines = session.DebugLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), kStrengthLine), c.bMissingLine ? 1 : 0)
            << c.nStrength;
        session.Up(pt.x, pt.y);
    }
}

struct OffCase
{
    const char *name;
    long long nOn; // -1: value missing
    const char *pszLinePrefix;
};

const OffCase kOffCases[] = {
    {"switched off", 0, "RegistryGetDWORD(TOUCHVIBE_VALUE) FAILED hr = 0x0, dwTouchVibOn = 0 "},
    {"setting missing", -1, "RegistryGetDWORD(TOUCHVIBE_VALUE) FAILED hr = 0x8"},
};

void PrintTo(const OffCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each row runs in a process of its own: a device starts once per process.
class VibeOff : public ::testing::TestWithParam<OffCase>
{
};

TEST_P(VibeOff, PlaysNothingAndSaysWhy)
{
    const OffCase &c = GetParam();
    DeviceSession session;
    session.Start(VibeSettings(c.nOn, 3));
    session.ClearOutput();
    POINT pt = CategoryButtonPoint(0);
    session.Tap(pt.x, pt.y);
    EXPECT_TRUE(CallNames(session).empty());
    int nLines = 0;
    for (const std::string &line : session.DebugLines())
    {
        if (line.rfind(c.pszLinePrefix, 0) == 0)
        {
            nLines++;
            EXPECT_EQ(line.substr(line.size() - 17), "dwTouchVibOn = 0 ");
        }
    }
    // One line for the press, one for the release.
    EXPECT_EQ(nLines, 2);
}

INSTANTIATE_TEST_SUITE_P(Settings, VibeOff, ::testing::ValuesIn(kOffCases),
                         [](const ::testing::TestParamInfo<OffCase> &info)
                         { return std::string(info.param.nOn == 0 ? "SwitchedOff" : "Missing"); });

// Press and release each play their own block; the release stops the press effect first.
struct TouchCase
{
    const char *name;
    POINT ptDown;
    POINT ptUp;
    bool bPress;
    bool bRelease;
};

const TouchCase kTouchCases[] = {
    {"tap on the unit button", {190, 76}, {190, 76}, true, true},
    {"tap on the category button", {120, 26}, {120, 26}, true, true},
    {"press outside, release inside", {120, 200}, {190, 76}, false, true},
    {"press inside, release outside", {190, 76}, {120, 200}, true, false},
    {"tap elsewhere", {60, 200}, {60, 200}, false, false},
};

TEST(Vibe, PressAndReleaseEffects)
{
    DeviceSession session;
    session.Start(VibeSettings(1, 1));
    std::string hPress = BlockHex(g_abPressEffect);
    std::string hRelease = BlockHex(g_abReleaseEffect);
    std::string hDevice = std::to_string(g_hVibeDevice);
    for (const TouchCase &c : kTouchCases)
    {
        // Start every row with both dropdowns closed.
        session.Do(
            []
            {
                g_state.bCategoryListOpen = 0;
                g_state.bUnitListOpen = 0;
            });
        session.ClearOutput();
        session.Down(c.ptDown.x, c.ptDown.y);
        session.Up(c.ptUp.x, c.ptUp.y);
        std::vector<std::vector<std::string>> expected;
        if (c.bPress)
        {
            expected.push_back({"ImmVibeSetDevicePropertyInt32", hDevice, "3", "4000"});
            expected.push_back({"ImmVibeStopAllPlayingEffects", hDevice});
            expected.push_back({"ImmVibePlayIVTEffect", hDevice, hPress, "0"});
        }
        if (c.bRelease)
        {
            expected.push_back({"ImmVibeSetDevicePropertyInt32", hDevice, "3", "4000"});
            expected.push_back({"ImmVibeStopAllPlayingEffects", hDevice});
            expected.push_back({"ImmVibePlayIVTEffect", hDevice, hRelease, "0"});
        }
        std::vector<std::vector<std::string>> calls = VibeCalls(session);
        // Compare the calls without what they hand back.
        for (auto &call : calls)
        {
            auto arrow = std::find(call.begin(), call.end(), "->");
            call.erase(arrow, call.end());
        }
        EXPECT_EQ(calls, expected) << c.name;
    }
}

} // namespace
