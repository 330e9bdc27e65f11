// What the user's keys do to the control's text and caret, and EM_SETSEL/EM_GETSEL.
#include "edit_fixture.h"

#include "device/device.h"

#include <ostream>

namespace {

// Drives the edit control from tables of cases and compares its text, caret or selection with what
// each row expects. The key table runs as a parameterized test, one row per test with its own
// parent window. The selection and replacement tables are looped over inside a single test, which
// creates and destroys a control for each row. The remaining tests check the limit with a
// selection, a short text buffer and the font.
struct KeyCase {
    const char *name;
    DWORD style;
    int limit;             // 0: the default
    const char *initial;   // set with WM_SETTEXT before typing
    const char *clipboard; // what Ctrl+V ('^') pastes
    const char *keys;
    const char *text;
    // Counted in UTF-16 code units, so a surrogate pair adds two.
    int caret;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KeyCase &c, std::ostream *os) {
    *os << c.name;
}

// In the keys, < and > are Home and End, { and } are left and right, ~ is Delete and ^ pastes. For
// "123{{5" the caret goes from 3 to 1, the 5 lands after the 1, and the result is "1523" with the
// caret at 2. For "1😀2" with "}}5" the caret goes 0, 1, 3, since the pair fills units 1 and 2, and
// typing leaves it at 4.
const KeyCase kKeyCases[] = {
    {"digits", ES_NUMBER, 0, "", "", "123", "123", 3},
    {"digits-only refuses the rest", ES_NUMBER, 0, "", "", "1a.- Z2", "12", 2},
    {"letters without digits-only", 0, 0, "", "", "1a.-", "1a.-", 4},
    {"limit 8 stops typing", ES_NUMBER, 8, "", "", "1234567890", "12345678", 8},
    {"backspace deletes before the caret", ES_NUMBER, 0, "", "", "123\b", "12", 2},
    {"backspace in an empty field", ES_NUMBER, 0, "", "", "\b\b", "", 0},
    {"home then type", ES_NUMBER, 0, "", "", "123<9", "9123", 1},
    {"left twice then type", ES_NUMBER, 0, "", "", "123{{5", "1523", 2},
    {"end after home", ES_NUMBER, 0, "", "", "12<>3", "123", 3},
    {"left stops at the start", ES_NUMBER, 0, "", "", "12<{{", "12", 0},
    {"right stops at the end", ES_NUMBER, 0, "", "", "12}}", "12", 2},
    {"right after left", ES_NUMBER, 0, "", "", "123{{}4", "1243", 3},
    {"backspace in the middle", ES_NUMBER, 0, "", "", "123{\b", "13", 1},
    {"backspace at the start", ES_NUMBER, 0, "", "", "12<\b", "12", 0},
    {"delete after the caret", ES_NUMBER, 0, "", "", "123<~", "23", 0},
    {"set text puts the caret in front", ES_NUMBER, 0, "45", "", "1", "145", 1},
    {"set text is not limited", ES_NUMBER, 8, "1234567890", "", ">1", "1234567890", 10},
    {"deleting below the limit", ES_NUMBER, 8, "1234567890", "", ">\b\b\b1", "12345671", 8},
    {"paste is not filtered by digits-only", ES_NUMBER, 0, "", "12ab", "^", "12ab", 4},
    {"paste is cut to the limit", ES_NUMBER, 8, "", "7890", "123456^", "12345678", 8},
    {"paste at the limit adds nothing", ES_NUMBER, 8, "", "9", "12345678^", "12345678", 8},
    {"paste at the caret", ES_NUMBER, 0, "", "55", "12{^", "1552", 3},
    {"paste takes the first line", 0, 0, "", "12\r\n34", "^", "12", 2},
    {"ctrl held with the letter v pastes", 0, 0, "", "34", "1|", "134", 3},
    {"empty clipboard", ES_NUMBER, 0, "", "", "1^", "1", 1},
    // A character outside the basic plane (😀, 😁) is two code units and one character to
    // the caret.
    {"right steps over a pair", 0, 0, "1😀2", "", "}}5", "1😀52", 4},
    {"left steps over a pair", 0, 0, "1😀2", "", ">{{5", "15😀2", 2},
    {"right then left around a pair", 0, 0, "😀", "", "}{5", "5😀", 1},
    {"end and home around pairs", 0, 0, "😀😁", "", "><5>6", "5😀😁6", 6},
    {"two pairs are two steps", 0, 0, "😀😁", "", ">{{5", "5😀😁", 1},
    {"backspace deletes a whole pair", 0, 0, "1😀2", "", ">{\b", "12", 1},
    {"delete removes a whole pair", 0, 0, "1😀2", "", "}~", "12", 1},
    {"typing after a pasted pair keeps it", 0, 0, "", "😀", "^{}5", "😀5", 3},
};

// Deriving from EditTest gives every row its own SetUp and TearDown.
class EditKeysTest : public EditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeysTest, KeysGiveTextAndCaret) {
    const KeyCase &c = GetParam();
    CreateEdit(c.style, c.limit);
    // Setting text leaves the caret at 0, so rows that need it at the end begin their keys with >.
    if (*c.initial) SetWindowTextW(m_hwndEdit, Utf16(c.initial).c_str());
    // Set even when the row's text is empty, so nothing left by an earlier row can be pasted.
    plat::set_clipboard_text(Utf16(c.clipboard));
    Type(c.keys);
    EXPECT_EQ(Text(), c.text);
    // Equal halves mean a bare caret with nothing selected; a caret of 3 is 0x00030003.
    EXPECT_EQ(Selection(), (DWORD)MAKELONG(c.caret, c.caret));
}

INSTANTIATE_TEST_SUITE_P(Table, EditKeysTest, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase> &info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores here, so
                             // "limit 8 stops typing" becomes "limit_8_stops_typing". Names must
                             // still differ after that, as duplicates are rejected. The cast keeps
                             // isalnum from getting a negative value.
                             for (const char *p = info.param.name; *p; ++p)
                                 name += isalnum((unsigned char)*p) ? *p : '_';
                             return name;
                         });

struct SelCase {
    const char *name;
    // Signed so that a row can hold -1, the special value for either end.
    LPARAM start, end;
    int selStart, selEnd;
};

// EM_SETSEL on the text "12345" with the caret at its end.
const SelCase kSelCases[] = {
    {"a range", 1, 3, 1, 3},
    {"reversed range", 3, 1, 1, 3},
    {"past the end means the end", 10, 20, 5, 5},
    {"end past the end", 2, 99, 2, 5},
    {"all", 0, -1, 0, 5},
    {"minus one removes the selection", -1, 0, 5, 5},
    {"caret only", 2, 2, 2, 2},
};

// The text has five units, so 10..20 becomes 5..5 and 2..99 becomes 2..5, while 3..1 is swapped to
// 1..3. A start of -1 drops the selection and leaves the caret at 5, where typing put it, which is
// why each row types into a new control.
TEST_F(EditTest, SetSelClampsAndOrders) {
    for (const SelCase &c : kSelCases) {
        SCOPED_TRACE(c.name);
        CreateEdit(ES_NUMBER);
        Type("12345");
        SendMessageW(m_hwndEdit, EM_SETSEL, (WPARAM)c.start, c.end);
        // 99 is no position in this text, so an end that EM_GETSEL left unwritten would fail the
        // checks below.
        DWORD dwStart = 99, dwEnd = 99;
        LRESULT r = SendMessageW(m_hwndEdit, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
        EXPECT_EQ((DWORD)r, (DWORD)MAKELONG(c.selStart, c.selEnd));
        EXPECT_EQ(dwStart, (DWORD)c.selStart);
        EXPECT_EQ(dwEnd, (DWORD)c.selEnd);
        DestroyWindow(m_hwndEdit);
    }
}

struct ReplaceCase {
    const char *name;
    const char *clipboard;
    const char *keys;
    const char *text;
    int caret;
};

// With "12345" typed and 1..3 selected.
const ReplaceCase kReplaceCases[] = {
    {"typing replaces the selection", "", "9", "1945", 2},
    {"backspace deletes the selection", "", "\b", "145", 1},
    {"paste replaces the selection", "77", "^", "17745", 3},
    {"left leaves the selection at its start", "", "{", "12345", 1},
    {"right leaves the selection at its end", "", "}", "12345", 3},
};

// Selecting 1..3 covers "23", so "1" and "45" stay. Pasting "77" gives "17745" with the caret at
// 3, after the pasted text. Left and right go to the selection's edges, 1 and 3, and don't step on
// from there.
TEST_F(EditTest, SelectionIsReplaced) {
    for (const ReplaceCase &c : kReplaceCases) {
        SCOPED_TRACE(c.name);
        CreateEdit(ES_NUMBER);
        Type("12345");
        SendMessageW(m_hwndEdit, EM_SETSEL, 1, 3);
        plat::set_clipboard_text(Utf16(c.clipboard));
        Type(c.keys);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Selection(), (DWORD)MAKELONG(c.caret, c.caret));
        DestroyWindow(m_hwndEdit);
    }
}

// The field is full at four, but replacing "12" frees two places. Of "999" two digits fit, and
// "99" before "34" gives "9934".
TEST_F(EditTest, LimitCountsTheReplacedSelection) {
    CreateEdit(ES_NUMBER, 4);
    Type("1234");
    SendMessageW(m_hwndEdit, EM_SETSEL, 0, 2);
    plat::set_clipboard_text(u"999");
    Type("^");
    EXPECT_EQ(Text(), "9934");
    EXPECT_EQ(SendMessageW(m_hwndEdit, EM_GETLIMITTEXT, 0, 0), 4);
}

TEST_F(EditTest, GetTextCutsToTheBuffer) {
    CreateEdit(0);
    SetWindowTextW(m_hwndEdit, u"123456");
    // Room for three units and the terminator; the returned count leaves the terminator out.
    WCHAR sz[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetWindowTextW(m_hwndEdit, sz, 4), 3);
    EXPECT_EQ(Utf8(sz), "123");
    // The length is that of the whole text, whatever the buffer held.
    EXPECT_EQ(GetWindowTextLengthW(m_hwndEdit), 6);
}

TEST_F(EditTest, FontIsKept) {
    CreateEdit(0);
    // CreateEdit sent this handle with WM_SETFONT, and the control must hand back the same one.
    EXPECT_EQ((HFONT)SendMessageW(m_hwndEdit, WM_GETFONT, 0, 0), m_hFont);
}

} // namespace
