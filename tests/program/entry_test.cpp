// The entry field's character rules, typed key by key on the real edit control.
#include "core/catalogue.h"
#include "device_session.h"
#include "program_steps.h"
#include "state/handles.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

struct EntryCase
{
    const char *name;
    int nCategory;
    const char *pszPaste; // put into the empty field first, or null
    const char *pszKeys;  // '<' Home, '>' End, '{' left, '\b' backspace
    const char *pszText;
    int nCaret; // -1: not checked
};

const EntryCase kCases[] = {
    {"leading zero swallows digits", CAT_LENGTH, nullptr, "05", "0", -1},
    {"no digit anywhere next to a leading zero", CAT_LENGTH, nullptr, "0<5", "0", -1},
    {"point after leading zero", CAT_LENGTH, nullptr, "0.5", "0.5", 3},
    {"minus refused in length", CAT_LENGTH, nullptr, "-5", "5", -1},
    {"minus refused in front in weight", CAT_WEIGHT, nullptr, "5<-", "5", -1},
    {"minus in front in temperature", CAT_TEMPERATURE, nullptr, "5<-", "-5", 2},
    {"second minus changes nothing", CAT_TEMPERATURE, nullptr, "5<-<-", "-5", -1},
    {"minus at the end changes nothing", CAT_TEMPERATURE, nullptr, "5-", "5", -1},
    {"digit before the minus refused", CAT_TEMPERATURE, nullptr, "5<-<5", "-5", -1},
    {"point before the minus refused", CAT_TEMPERATURE, nullptr, "5<-<.", "-5", -1},
    {"point after the minus", CAT_TEMPERATURE, nullptr, "5<-.", "-5.", 3},
    {"point at the caret", CAT_LENGTH, nullptr, "12{.", "1.2", 3},
    {"second point refused", CAT_LENGTH, nullptr, "12{..", "1.2", -1},
    {"lone point", CAT_LENGTH, nullptr, ".", ".", 1},
    {"leading zero rule looks at the first character", CAT_TEMPERATURE, nullptr, "-05", "-05", -1},
    {"space swallows the next backspace", CAT_LENGTH, nullptr, " 5\b", "5", -1},
    {"the backspace after that deletes", CAT_LENGTH, nullptr, " 5\b\b", "", -1},
    {"swallow survives other keys", CAT_LENGTH, nullptr, " 123\b", "123", -1},
    {"backspace deletes", CAT_LENGTH, nullptr, "12\b", "1", -1},
    {"limit of eight typed", CAT_LENGTH, nullptr, "123456789", "12345678", -1},
    {"point past the limit", CAT_LENGTH, nullptr, "12345678.", "12345678.", 9},
    {"point and minus past the limit", CAT_TEMPERATURE, nullptr, "12345678.<-", "-12345678.", 10},
    {"letter goes before a point", CAT_LENGTH, "12a", ".", "12.", 3},
    {"letter goes before a space", CAT_LENGTH, "5x", " 6\b", "56", -1},
    {"letter goes before a backspace", CAT_LENGTH, "1e", "\b", "", -1},
    {"letter goes before a digit", CAT_LENGTH, "7Z", "8", "78", -1},
    {"letters inside stay", CAT_LENGTH, "1e5", "", "1e5", -1},
    {"characters 91 to 96 count as letters", CAT_LENGTH, "4_", "1", "41", -1},
    {"paste is not filtered", CAT_LENGTH, "-3.5", "", "-3.5", -1},
};

class EntryRules : public ::testing::Test
{
  protected:
    void SetUp() override { session.Start(); }
    DeviceSession session;
};

TEST_F(EntryRules, Table)
{
    for (const EntryCase &c : kCases)
    {
        if (g_state.nCategory != c.nCategory)
        {
            SelectCategory(session, c.nCategory);
            ASSERT_EQ(g_state.nCategory, c.nCategory) << c.name;
        }
        ResetEntry(session);
        if (c.pszPaste)
        {
            session.Paste(c.pszPaste);
        }
        session.Type(c.pszKeys);
        EXPECT_EQ(session.EntryText(), c.pszText) << c.name;
        if (c.nCaret >= 0)
        {
            EXPECT_EQ(session.EntryCaret(), c.nCaret) << c.name;
        }
    }
}

// Each backspace that reaches the control writes one debug line; a swallowed one writes
// none.
TEST_F(EntryRules, BackspaceDebugLine)
{
    session.Type("12 \b\b");
    std::vector<std::string> lines = session.DebugLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<<<<<<<<< Back key >>>>>>>>> "), 1);
    EXPECT_EQ(session.EntryText(), "1");
}

// Every change of the text recomputes the results before the next key.
TEST_F(EntryRules, EveryChangeRecomputes)
{
    session.Type("2");
    EXPECT_EQ(Utf8(g_aUnit[CAT_LENGTH][1].szValue), "0.2");
    session.Type(".");
    EXPECT_EQ(Utf8(g_aUnit[CAT_LENGTH][1].szValue), "0.2");
    session.Type("5");
    EXPECT_EQ(Utf8(g_aUnit[CAT_LENGTH][1].szValue), "0.25");
    session.Softkey(0);
    EXPECT_EQ(session.EntryText(), "");
    EXPECT_EQ(g_aUnit[CAT_LENGTH][1].szValue[0], 0);
}

// The swallowed backspace waits through a category change.
TEST_F(EntryRules, SwallowSurvivesCategoryChange)
{
    session.Type(" ");
    SelectCategory(session, CAT_WEIGHT);
    session.Type("4\b");
    EXPECT_EQ(session.EntryText(), "4");
    EXPECT_EQ(g_state.bSwallowBack, 0);
}

} // namespace
