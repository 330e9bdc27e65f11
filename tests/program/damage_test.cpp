// The screen's damage: a host that copies only the rectangles the device presents shows
// exactly the device screen after every step, whatever drew there (the program's blits of
// its back buffer, the shell's bars and input panel, the entry field, a turn). Every table
// of behaviours is walked step by step, and so are a few gestures of their own.
#include "device_session.h"
#include "behaviours.h"
#include "taps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct DamageCase
{
    std::string name;
    int nRotation;
    test::steps steps;
};

void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

std::vector<DamageCase> AllCases()
{
    using namespace test;
    std::vector<DamageCase> cases = {
        {"TypeAndDelete", 0, type("12.5") + key("backspace") + key("home") + type("-")},
        {"DragTheResultsAndLetThemRebound", 0, drag(120, 300, 120, 120, 12) + wait(1000)},
        {"CaretBlinks", 0, type("7") + wait(2000)},
        {"DropdownsOpenScrollAndClose", 0,
         tap_category_button() + drag(120, 300, 120, 200, 5) + tap_category_row(2) +
             tap_unit_button() + tap_unit_row(1)},
        {"InputPanelUpAndDown", 0, tap_keyboard_button() + tap_keyboard_button()},
        {"PasteAndClear", 0, paste("1234567.89") + tap_soft_key_left()},
        {"TurnsBothWays", 0,
         type("3") + rotate(90) + drag(200, 200, 200, 60, 6) + rotate(180) + rotate(270) +
             rotate(0)},
        {"LandscapeDropdown", 90, tap_category_button(landscape) + tap_category_row(1, landscape)},
    };
    for (const entry_case &c : kEntryCases)
        cases.push_back({std::string("Entry_") + c.name, 0, c.input});
    for (const rebound_case &c : kReboundCases)
        cases.push_back(
            {std::string("Rebound_") + c.name, c.start == landscape ? 90 : 0, c.setup + c.gesture});
    for (const rotation_case &c : kRotationCases)
        cases.push_back({std::string("Rotation_") + c.name, c.start_degrees, c.after});
    return cases;
}

class Damage : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P(Damage, ThePresentedRectanglesHoldEveryChange)
{
    const DamageCase &c = GetParam();
    DeviceSession session;
    SessionOptions options;
    options.rotation = c.nRotation;
    session.Start(options);
    EXPECT_EQ(session.UnshownChange(), "") << "after start";
    for (size_t i = 0; i < c.steps.list.size(); i++)
    {
        session.Run(test::steps(c.steps.list[i]));
        ASSERT_EQ(session.UnshownChange(), "")
            << "after step " << i << " of " << test::script(c.steps);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, Damage, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<DamageCase> &info)
                         {
                             std::string name;
                             for (char ch : info.param.name)
                                 name += isalnum((unsigned char)ch) ? ch : '_';
                             return name;
                         });

} // namespace
