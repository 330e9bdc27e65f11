// The off-screen model of the real program, read as a screen reader reads it: what the
// screen shows in reading order, the field with its text and caret, the keys by name, and
// activation tapping what a node names.
#include "replay_run.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// Each `model` of a run: its node lines, the taskbar's title always first.
std::vector<std::vector<std::string>> Models(const ReplayRun &r)
{
    std::vector<std::vector<std::string>> out;
    for (const std::string &line : r.lines)
    {
        if (line.rfind("node title ", 0) == 0) out.emplace_back();
        if (line.rfind("node ", 0) == 0 && !out.empty()) out.back().push_back(line);
    }
    return out;
}

// The quoted names of the nodes of one role, in reading order.
std::vector<std::string> Names(const std::vector<std::string> &model, const std::string &role)
{
    std::vector<std::string> out;
    for (const std::string &line : model)
        if (line.rfind("node " + role + " ", 0) == 0) out.push_back(line.substr(line.find('"')));
    return out;
}

bool Contains(const std::vector<std::string> &v, const std::string &s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(Model, ReadsTheScreenInReadingOrder)
{
    ReplayRun r = RunReplay("start\ntype 12.5\nmodel\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> models = Models(r);
    ASSERT_EQ(models.size(), 1u) << r.Text();
    const std::vector<std::string> &m = models[0];
    EXPECT_EQ(Names(m, "title"), std::vector<std::string>{"\"Tavorin\""});
    EXPECT_EQ(Names(m, "clock"), std::vector<std::string>{"\"09:41\""});
    EXPECT_TRUE(Contains(m, "node field 4 84 139 118 4 4 focus \"12.5\"")) << r.Text();
    // The category, the source unit, then each result before its unit, row by row.
    std::vector<std::string> texts = Names(m, "text");
    std::vector<std::string> want = {"\"Length\"",    "\"mm\"", "\"12.5\"",   "\"mm\"",
                                     "\"1.25\"",      "\"cm\"", "\"0.0125\"", "\"m\"",
                                     "\"0.0000125\"", "\"km\"", "\"0.49\"",   "\"in\""};
    ASSERT_GE(texts.size(), want.size()) << r.Text();
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + want.size()), want);
    // The keypad's keys and the soft keys, the symbol keys by name.
    std::vector<std::string> buttons = Names(m, "button");
    for (const char *b : {"\"1\"", "\"0\"", "\".\"", "\"-\"", "\"Space\"", "\"Backspace\"",
                          "\"Clear\"", "\"Input panel\"", "\"Exit\""})
        EXPECT_TRUE(Contains(buttons, b)) << b << "\n" << r.Text();
}

TEST(Model, FollowsWhatCoversAndUncoversTheResults)
{
    ReplayRun r = RunReplay("start\ntype 7\nactivate Length\nmodel\nactivate Weight\nmodel\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> models = Models(r);
    ASSERT_EQ(models.size(), 2u) << r.Text();
    // The open list covers the field and the first results: neither is read out.
    std::vector<std::string> open = Names(models[0], "text");
    for (const char *category : {"\"Weight\"", "\"Area\"", "\"Volume\"", "\"Temperature\""})
        EXPECT_TRUE(Contains(open, category)) << category << "\n" << r.Text();
    EXPECT_TRUE(Names(models[0], "field").empty()) << r.Text();
    EXPECT_FALSE(Contains(open, "\"7\"")) << r.Text();
    // Closed again, the list is gone from the model and the new category's units are there.
    std::vector<std::string> closed = Names(models[1], "text");
    EXPECT_FALSE(Contains(closed, "\"Temperature\"")) << r.Text();
    EXPECT_TRUE(Contains(closed, "\"kg\"")) << r.Text();
    EXPECT_TRUE(Contains(closed, "\"mg\"")) << r.Text();
}

TEST(Model, ScrolledResultsMoveWithTheList)
{
    ReplayRun r = RunReplay("start\nactivate Length\nactivate Volume\nmodel\n"
                            "down 120 276\nmove 120 196\nup 120 196\nmodel\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> models = Models(r);
    ASSERT_EQ(models.size(), 2u) << r.Text();
    std::vector<std::string> before = Names(models[0], "text"), after = Names(models[1], "text");
    EXPECT_TRUE(Contains(before, "\"ℓ\"")) << r.Text();
    EXPECT_FALSE(Contains(before, "\"cc\"")) << r.Text();
    EXPECT_TRUE(Contains(after, "\"cc\"")) << r.Text();
    EXPECT_FALSE(Contains(after, "\"ℓ\"")) << r.Text();
    // Every result still read lies inside the list, none under the field or the keypad.
    for (const std::string &line : models[1])
    {
        if (line.rfind("node text ", 0) != 0) continue;
        int l, t, right, b;
        ASSERT_EQ(std::sscanf(line.c_str(), "node text %d %d %d %d", &l, &t, &right, &b), 4);
        EXPECT_TRUE(t < 118 || (t >= 130 && b <= 374)) << line;
    }
}

TEST(Model, TurnsWithTheScreen)
{
    ReplayRun r = RunReplay("start\ntype 3\nrotate 90\nmodel\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> models = Models(r);
    ASSERT_EQ(models.size(), 1u) << r.Text();
    for (const std::string &line : models[0])
    {
        int l, t, right, b;
        ASSERT_EQ(std::sscanf(line.c_str() + line.find(' ', 5), " %d %d %d %d", &l, &t, &right, &b),
                  4)
            << line;
        EXPECT_TRUE(l >= 0 && t >= 0 && right <= 400 && b <= 240) << line;
    }
    EXPECT_TRUE(Contains(Names(models[0], "field"), "\"3\"")) << r.Text();
    EXPECT_TRUE(Contains(Names(models[0], "clock"), "\"09:41\"")) << r.Text();
}

// The category button shows its icon and name upright but only the icon turned: the name is
// read once upright, and turned the icon is read by what it shows.
TEST(Model, APictureAloneIsReadByWhatItShows)
{
    ReplayRun r = RunReplay("start\nactivate Length\nactivate Weight\nmodel\nrotate 90\nmodel\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::vector<std::string>> models = Models(r);
    ASSERT_EQ(models.size(), 2u) << r.Text();
    std::vector<std::string> upright = Names(models[0], "text");
    EXPECT_EQ(std::count(upright.begin(), upright.end(), "\"Weight\""), 1) << r.Text();
    std::vector<std::string> turned = Names(models[1], "text");
    ASSERT_FALSE(turned.empty()) << r.Text();
    EXPECT_EQ(turned[0], "\"Weight\"") << r.Text();
}

TEST(Model, ActivatingANodeTapsIt)
{
    ReplayRun r =
        RunReplay("start\ntype 42\nactivate Clear\ndump\nactivate \"Input panel\"\nmodel\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    EXPECT_TRUE(r.Has("edit \"\" 0 0")) << r.Text();
    std::vector<std::vector<std::string>> models = Models(r);
    ASSERT_EQ(models.size(), 1u) << r.Text();
    // The panel went down: its keys are no longer on the screen.
    EXPECT_FALSE(Contains(Names(models[0], "button"), "\"Backspace\"")) << r.Text();
}

TEST(Model, ActivatingANameTheScreenDoesNotShowIsAWrongLine)
{
    ReplayRun r = RunReplay("start\nactivate Fahrenheit\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

} // namespace
