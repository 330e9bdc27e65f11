// The entry field's character rules, typed key by key on the real edit control: the shared
// table, and what only the program's own state shows.
#include "behaviours.h"
#include "core/catalogue.h"
#include "device_session.h"
#include "state/handles.h"
#include "state/state.h"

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
    DeviceSession session;
    session.Start();
    session.Run(c.input);
    EXPECT_EQ(session.EntryText(), c.text);
    DWORD dwSel = 0;
    session.Do([&] { dwSel = (DWORD)SendMessageW(g_hWndEdit, EM_GETSEL, 0, 0); });
    EXPECT_EQ((int)LOWORD(dwSel), c.caret);
    EXPECT_EQ((int)HIWORD(dwSel), c.caret);
    ExpectShown(session, c.values);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryRules, ::testing::ValuesIn(test::kEntryCases),
                         test::row_name<::testing::TestParamInfo<test::entry_case>>);

// Each backspace that reaches the control writes one debug line; a swallowed one writes
// none.
TEST(EntryResults, BackspaceDebugLine)
{
    DeviceSession session;
    session.Start();
    session.Type("12 \b\b");
    std::vector<std::string> lines = session.DebugLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<<<<<<<<< Back key >>>>>>>>> "), 1);
    EXPECT_EQ(session.EntryText(), "1");
}

// Every change of the text recomputes the results before the next key.
TEST(EntryResults, EveryChangeRecomputes)
{
    DeviceSession session;
    session.Start();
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

// The swallowed backspace is used up once it has been swallowed.
TEST(EntryResults, SwallowIsUsedUpAcrossACategoryChange)
{
    DeviceSession session;
    session.Start();
    session.Run(test::key("space") + test::choose_category(test::weight) + test::tap_entry_field() +
                test::type("4") + test::key("backspace"));
    EXPECT_EQ(g_state.bSwallowBack, 0);
}

} // namespace
