// Touch vibration: the library calls at start and end, and the shared tables of strengths
// and touches.
#include "behaviours.h"
#include "device_session.h"
#include "haptics/vibe.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace
{

// The haptics calls of the trace, each as its words after "vibe".
std::vector<std::vector<std::string>> VibeCalls(DeviceSession &session)
{
    std::vector<std::vector<std::string>> calls;
    for (const std::string &line : session.TraceLines())
    {
        std::istringstream in(line);
        std::string word;
        in >> word;
        // Other parts of the program write to the same trace; an empty line leaves word empty and
        // is skipped here too.
        if (word != "vibe")
        {
            continue;
        }
        std::vector<std::string> words;
        while (in >> word)
        {
            words.push_back(word);
        }
        // Each entry starts with the function's name, followed by its arguments and results.
        // CallNames takes element 0 unchecked, so a vibe line must have at least a name.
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

TEST(Vibe, OpenAtCreationCloseAtDestruction)
{
    DeviceSession session;
    // The settings must be in the registry before the program starts, because the device is opened
    // and its strength set during creation.
    session.Start(OptionsBefore(test::set_dword(test::kVibrationKey, "TouchVibeOn", 1) +
                                test::set_dword(test::kVibrationKey, "TouchVibeStrength", 2)));
    EXPECT_EQ(g_bVibeReady, 1);
    std::vector<std::vector<std::string>> calls = VibeCalls(session);
    // The indexing below needs all three calls to be there.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"ImmVibeInitialize", "33554500"}));
    // Compared word by word, because the line ends with the handle the call hands back, which is
    // known only from g_hVibeDevice.
    EXPECT_EQ(calls[1][0], "ImmVibeOpenDevice");
    EXPECT_EQ(calls[1][1], "0");
    EXPECT_EQ(calls[1].back(), std::to_string(g_hVibeDevice));
    EXPECT_EQ(calls[2], (std::vector<std::string>{"ImmVibeSetDevicePropertyInt32",
                                                  std::to_string(g_hVibeDevice), "1", "10"}));

    // A second open while the device is open makes no call.
    session.ClearOutput();
    session.Do([] { OpenVibe(); });
    EXPECT_TRUE(VibeCalls(session).empty());

    // Kept for the check after Exit, by which time the global has been set back to -1.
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

// The vibe lines of the trace, without what the calls hand back, and the debug lines, both
// from the touches on.
class Vibration : public ::testing::TestWithParam<test::vibration_case>
{
};

TEST_P(Vibration, CallsAndDebugLines)
{
    const test::vibration_case &c = GetParam();
    DeviceSession session;
    session.Start(OptionsBefore(c.before));
    // Start-up makes haptics calls of its own; without this they would come before those of the
    // touches.
    session.ClearOutput();
    session.Run(c.touches);
    std::vector<std::string> calls;
    for (const std::string &line : session.TraceLines())
    {
        // True only if the line starts with "vibe ", blank included.
        if (line.rfind("vibe ", 0) == 0)
        {
            calls.push_back(test::without_result(line));
        }
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(session.DebugLines(), c.debug);
}

// Both tables run through the same test body; the prefixes Strength and Touch keep the names of
// their tests apart.
INSTANTIATE_TEST_SUITE_P(Strength, Vibration, ::testing::ValuesIn(test::kStrengthCases),
                         test::row_name<::testing::TestParamInfo<test::vibration_case>>);
INSTANTIATE_TEST_SUITE_P(Touch, Vibration, ::testing::ValuesIn(test::kTouchCases),
                         test::row_name<::testing::TestParamInfo<test::vibration_case>>);

} // namespace
