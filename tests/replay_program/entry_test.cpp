// The entry field's character rules and the conversions they feed, typed, keyed and pasted
// into the real program through tavorin-replay: the shared tables, and what only the output
// lines show.
#include "behaviours.h"
#include "replay_run.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

class EntryRules : public ::testing::TestWithParam<test::entry_case>
{
};

TEST_P(EntryRules, FieldAndResults)
{
    const test::entry_case &c = GetParam();
    ReplayRun r = RunReplay("start\n" + test::script(c.input) + "dump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::string> dump = r.LastDump();
    const std::string caret = std::to_string(c.caret);
    EXPECT_EQ(Starting(dump, "edit "),
              std::vector<std::string>{"edit \"" + c.text + "\" " + caret + " " + caret})
        << r.Text();
    ExpectShown(r, dump, c.values);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryRules, ::testing::ValuesIn(test::kEntryCases),
                         test::row_name<::testing::TestParamInfo<test::entry_case>>);

class Conversion : public ::testing::TestWithParam<test::conversion_case>
{
};

TEST_P(Conversion, ShowsTheResults)
{
    const test::conversion_case &c = GetParam();
    ReplayRun r = RunReplay("start\n" + test::script(test::input_of(c)) + "dump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::string> dump = r.LastDump();
    ExpectShown(r, dump, c.values);
}

INSTANTIATE_TEST_SUITE_P(Cases, Conversion, ::testing::ValuesIn(test::kConversionCases),
                         test::row_name<::testing::TestParamInfo<test::conversion_case>>);

// Every change of the text recomputes the results before the next command.
TEST(EntryResults, EveryChangeRecomputes)
{
    ReplayRun r =
        RunReplay("start\ntype 1\ndump\ntype 2\ndump\nkey backspace\ndump\nkey backspace\ndump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), 4u) << r.Text();
    const char *mm[] = {"1", "12", "1", ""};
    const char *cm[] = {"0.1", "1.2", "0.1", ""};
    for (size_t i = 0; i < 4; i++)
    {
        EXPECT_EQ(ValueOf(dumps[i], "mm"), mm[i]) << "dump " << i;
        EXPECT_EQ(ValueOf(dumps[i], "cm"), cm[i]) << "dump " << i;
    }
}

// A backspace that deletes writes the debug line; a swallowed one writes nothing.
TEST(EntryResults, OnlyADeletingBackspaceWritesTheDebugLine)
{
    ReplayRun r = RunReplay("start\ntype 12\nkey space\nkey backspace\nkey backspace\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    EXPECT_EQ(Starting(r.lines, "debug "),
              std::vector<std::string>{"debug <<<<<<<<< Back key >>>>>>>>> "})
        << r.Text();
}

// Choosing a source unit reads the same text in the new unit.
TEST(EntryResults, ChoosingASourceUnitRereadsTheText)
{
    ReplayRun r =
        RunReplay("start\ntype 1\ndump\n" + test::script(test::choose_unit(2, 8)) + "dump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << r.Text();
    EXPECT_EQ(ValueOf(dumps[0], "mm"), "1");
    EXPECT_EQ(ValueOf(dumps[1], "mm"), "1000");
    EXPECT_EQ(ValueOf(dumps[1], "km"), "0.001");
    EXPECT_EQ(Starting(dumps[1], "edit "), std::vector<std::string>{"edit \"1\" 1 1"}) << r.Text();
    EXPECT_TRUE(std::find(dumps[1].begin(), dumps[1].end(),
                          "text 147 56 211 90 #ffffff 23 \"m\"") != dumps[1].end())
        << r.Text();
}

} // namespace
