// Drag scrolling of the result list and its rebound under the virtual clock, read from the
// top of the first result row in each dump: 99 (portrait) or 46 (landscape) plus the
// list's offset.
#include "behaviours.h"
#include "replay_run.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

// The client height of the main window in a dump.
int ClientHeight(const std::vector<std::string> &dump)
{
    std::vector<std::string> lines = Starting(dump, "window \"TAVORIN\" \"Tavorin\" ");
    int left, top, right, bottom;
    if (lines.size() != 1 ||
        std::sscanf(lines[0].c_str(), "window \"TAVORIN\" \"Tavorin\" %d %d %d %d", &left, &top,
                    &right, &bottom) != 4)
        return -1;
    return bottom - top;
}

class Rebound : public ::testing::TestWithParam<test::rebound_case>
{
};

TEST_P(Rebound, FirstRowStepsAsWorkedOut)
{
    const test::rebound_case &c = GetParam();
    ReplayRun r = RunReplay(std::string(c.start == test::landscape ? "rotate 90\n" : "") +
                            "start\n" + test::script(c.setup) + "dump\n" + test::script(c.gesture));
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), c.offsets.size() + 1) << r.Text();
    EXPECT_EQ(ClientHeight(dumps[0]), c.client_height) << r.Text();
    const int top = test::result_top(c.start);
    EXPECT_EQ(FirstTextTop(dumps[0]), top) << r.Text();
    std::vector<int> seen;
    for (size_t i = 1; i < dumps.size(); i++)
        seen.push_back(FirstTextTop(dumps[i]) - top);
    EXPECT_EQ(seen, c.offsets);
}

INSTANTIATE_TEST_SUITE_P(Scrolling, Rebound, ::testing::ValuesIn(test::kReboundCases),
                         test::row_name<::testing::TestParamInfo<test::rebound_case>>);

// A rotation during a top rebound puts the list at offset 0 and its next tick ends the
// rebound: turning back later finds the list at rest at its top.
TEST(ReboundRotation, TurningDuringTheReboundResetsTheOffset)
{
    using namespace test;
    const steps tick = wait(1) + look();
    ReplayRun r = RunReplay("start\n" + script(choose_category(volume) + down(120, 176) +
                                               move(120, 276) + look() + up(120, 276) + look() +
                                               tick + tick + tick + rotate(90) + look() + tick +
                                               tick + rotate(0) + wait(5) + look()));
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), 9u) << r.Text();
    EXPECT_EQ(FirstTextTop(dumps[4]) - 99, 51) << r.Text();
    for (size_t i = 5; i < 8; i++)
    {
        EXPECT_EQ(dumps[i][0], "screen 400 240 90");
        EXPECT_EQ(FirstTextTop(dumps[i]), 46) << "dump " << i << "\n" << r.Text();
    }
    EXPECT_EQ(dumps[8][0], "screen 240 400 0");
    EXPECT_EQ(FirstTextTop(dumps[8]), 99) << r.Text();
}

} // namespace
