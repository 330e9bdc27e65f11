// The entry field's character rules and the results they feed, typed, keyed and pasted
// into the real program through tavorin-replay.
#include "program_taps.h"
#include "replay_run.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <utility>

namespace
{

struct EntryCase
{
    const char *name;
    std::string keys; // script lines after `start`
    const char *edit; // the `edit` line of the dump that follows
    std::vector<std::pair<const char *, const char *>> values; // unit -> shown result
};

// Parameterised tests print a case by its name.
void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << c.name;
}

const std::string kChooseTemperature = ChooseCategory(kTemperature);

const EntryCase kEntryCases[] = {
    {"ZeroSwallowsAFollowingDigit", "type 05\n", "edit \"0\" 1 1", {{"mm", "0"}, {"cm", "0"}}},
    {"PointAfterZero", "type 0.5\n", "edit \"0.5\" 3 3", {{"mm", "0.5"}, {"cm", "0.05"}}},
    {"PointBetweenDigits", "type 12\nkey left\ntype .\n", "edit \"1.2\" 3 3", {{"mm", "1.2"}}},
    {"SecondPointRefused", "type 1.2.3\n", "edit \"1.23\" 4 4", {{"mm", "1.23"}}},
    {"LonePointCountsAsZero", "type .\n", "edit \".\" 1 1", {{"mm", "0"}, {"mile", "0"}}},
    {"MinusRefusedOutsideTemperature",
     "type 5\nkey home\ntype -\n",
     "edit \"5\" 0 0",
     {{"mm", "5"}}},
    {"MinusInFrontInTemperature",
     kChooseTemperature + "type 5\nkey home\ntype -\n",
     "edit \"-5\" 2 2",
     {{"°C", "-5"}, {"°F", "23"}, {"K", "268.15"}}},
    {"MinusAtTheEndRefused",
     kChooseTemperature + "type 5\ntype -\n",
     "edit \"5\" 1 1",
     {{"°C", "5"}}},
    {"SecondMinusRefused",
     kChooseTemperature + "type 5\nkey home\ntype -\nkey home\ntype -\n",
     "edit \"-5\" 0 0",
     {{"°C", "-5"}}},
    {"NothingInFrontOfAMinus",
     kChooseTemperature + "type 5\nkey home\ntype -\nkey home\ntype 3.\n",
     "edit \"-5\" 0 0",
     {{"°C", "-5"}}},
    {"PointAfterAMinus",
     kChooseTemperature + "type 5\nkey home\ntype -\nkey end\ntype .\n",
     "edit \"-5.\" 3 3",
     {{"°C", "-5"}}},
    {"ZeroRuleLooksAtTheFirstCharacterOnly",
     kChooseTemperature + "type -05\n",
     "edit \"-05\" 3 3",
     {{"°C", "-5"}, {"K", "268.15"}}},
    {"LoneMinusCountsAsZero",
     kChooseTemperature + "type -\n",
     "edit \"-\" 1 1",
     {{"°C", "0"}, {"°F", "32"}, {"K", "273.15"}}},
    {"HundredCelsius",
     kChooseTemperature + "type 100\n",
     "edit \"100\" 3 3",
     {{"°F", "212"}, {"K", "373.15"}}},
    {"SpaceSwallowsTheNextBackspace",
     "type 12\nkey space\nkey backspace\n",
     "edit \"12\" 2 2",
     {{"mm", "12"}}},
    {"SwallowedBackspaceLeavesTheDigitTypedAfterTheSpace",
     "key space\ntype 3\nkey backspace\n",
     "edit \"3\" 1 1",
     {{"mm", "3"}}},
    {"SecondBackspaceDeletes",
     "type 12\nkey space\nkey backspace\nkey backspace\n",
     "edit \"1\" 1 1",
     {{"mm", "1"}}},
    {"AtMostEightTyped",
     "type 123456789\n",
     "edit \"12345678\" 8 8",
     {{"mm", "12345678"}, {"km", "12.35"}}},
    {"PointStillAddedAtEight",
     "type 12345678\ntype .\n",
     "edit \"12345678.\" 9 9",
     {{"mm", "12345678"}}},
    {"MinusAndPointMakeTen",
     kChooseTemperature + "type 12345678\nkey home\ntype -\nkey end\ntype .\n",
     "edit \"-12345678.\" 10 10",
     {{"°C", "-12345678"}}},
    {"PasteCutToTheLimit", "paste 98765432123\n", "edit \"98765432\" 8 8", {{"mm", "98765432"}}},
    {"PasteAtTheCaret", "type 12\nkey home\npaste 9\n", "edit \"912\" 1 1", {{"mm", "912"}}},
    {"OneKilometre",
     ChooseUnit(3) + "type 1\n",
     "edit \"1\" 1 1",
     {{"mm", "1000000"},
      {"cm", "100000"},
      {"m", "1000"},
      {"km", "1"},
      {"in", "39370.08"},
      {"ft", "3280.84"},
      {"yard", "1093.61"},
      {"mile", "0.62"}}},
    {"OneMillimetre",
     "type 1\n",
     "edit \"1\" 1 1",
     {{"cm", "0.1"},
      {"m", "0.001"},
      {"km", "0.000001"},
      {"in", "0.039370079"},
      {"mile", "0.000000621"}}},
    // A pasted letter enters the text; its numeric prefix counts, and the next key of any
    // kind removes the letter before it acts.
    {"PastedLetterCountsByTheNumericPrefix", "paste 12a\n", "edit \"12a\" 3 3", {{"mm", "12"}}},
    {"LetterGoesAtTheNextDigit", "paste 12a\ntype 3\n", "edit \"123\" 3 3", {{"mm", "123"}}},
    {"LetterGoesAtTheNextBackspace", "paste 12a\nkey backspace\n", "edit \"1\" 1 1", {{"mm", "1"}}},
    {"LetterGoesAtTheNextSpace", "paste 12a\nkey space\n", "edit \"12\" 2 2", {{"mm", "12"}}},
    {"ClearEmpties", "type 12\nsoftkey left\n", "edit \"\" 0 0", {{"mm", ""}, {"mile", ""}}},
    {"TypingAfterClear",
     "type 12\nsoftkey left\ntype 3\n",
     "edit \"3\" 1 1",
     {{"mm", "3"}, {"cm", "0.3"}}},
    {"AnotherCategoryEmptiesTheField",
     "type 12\n" + ChooseCategory(kWeight),
     "edit \"\" 0 0",
     {{"mg", ""}, {"kg", ""}}},
    {"TheSameCategoryKeepsTheText",
     "type 12\n" + ChooseCategory(kLength),
     "edit \"12\" 2 2",
     {{"mm", "12"}}},
};

class EntryRules : public ::testing::TestWithParam<EntryCase>
{
};

TEST_P(EntryRules, FieldAndResults)
{
    const EntryCase &c = GetParam();
    ReplayRun r = RunReplay("start\n" + c.keys + "dump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::string> dump = r.LastDump();
    EXPECT_EQ(Starting(dump, "edit "), std::vector<std::string>{c.edit}) << r.Text();
    for (const auto &value : c.values)
    {
        EXPECT_TRUE(HasUnit(dump, value.first)) << value.first << "\n" << r.Text();
        EXPECT_EQ(ValueOf(dump, value.first), value.second) << value.first << "\n" << r.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryRules, ::testing::ValuesIn(kEntryCases),
                         [](const ::testing::TestParamInfo<EntryCase> &info)
                         { return info.param.name; });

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
    ReplayRun r = RunReplay("start\ntype 1\ndump\n" + ChooseUnit(2) + "dump\n");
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
