// The message-sequence check itself: a table that does not fit fails, and says where.
#include "messages.h"

#include <gtest/gtest.h>

namespace {

using namespace test;

// Made-up handle values: these tests compare and print them, so no window has to exist behind
// them.
const HWND a = (HWND)(uintptr_t)0x10, b = (HWND)(uintptr_t)0x20;

// One run of matches: the received messages, the table they are held against, and whether the two
// should fit. The last field of a received row is true for a posted message and false for a sent
// one.
struct MatchCase {
    const char *name;
    std::vector<message> got;
    std::vector<expected_message> expected;
    bool fits;
};

// Rows work in groups that pin down one flag at a time. With any_lparam, 6 against 5 fits, but
// wParam 1 against 0 still fails, so the flag frees lParam alone. An optional row may be there or
// not, while the WM_MOVE row after it must still be found.
const MatchCase kCases[] = {
    {"same rows", {{a, WM_SIZE, 0, 5, false}}, {{a, WM_SIZE, 0, 5}}, true},
    {"other order",
     {{a, WM_SIZE, 0, 0, false}, {a, WM_MOVE, 0, 0, false}},
     {{a, WM_MOVE}, {a, WM_SIZE}},
     false},
    {"other window", {{b, WM_SIZE, 0, 0, false}}, {{a, WM_SIZE}}, false},
    {"any window", {{b, WM_SIZE, 0, 0, false}}, {{nullptr, WM_SIZE}}, true},
    {"other lParam", {{a, WM_SIZE, 0, 6, false}}, {{a, WM_SIZE, 0, 5}}, false},
    {"lParam not compared", {{a, WM_SIZE, 0, 6, false}}, {{a, WM_SIZE, 0, 5, any_lparam}}, true},
    {"other wParam", {{a, WM_SIZE, 1, 0, false}}, {{a, WM_SIZE, 0, 0, any_lparam}}, false},
    {"one too many", {{a, WM_SIZE, 0, 0, false}, {a, WM_SIZE, 0, 0, false}}, {{a, WM_SIZE}}, false},
    {"one missing", {}, {{a, WM_SIZE}}, false},
    {"optional missing",
     {{a, WM_MOVE, 0, 0, false}},
     {{a, WM_SIZE, 0, 0, optional}, {a, WM_MOVE}},
     true},
    {"optional there",
     {{a, WM_SIZE, 0, 0, false}, {a, WM_MOVE, 0, 0, false}},
     {{a, WM_SIZE, 0, 0, optional}, {a, WM_MOVE}},
     true},
    {"sent where posted", {{a, WM_USER, 0, 0, false}}, {{a, WM_USER, 0, 0, posted}}, false},
    {"posted where sent", {{a, WM_USER, 0, 0, true}}, {{a, WM_USER, 0, 0, sent}}, false},
    {"either way", {{a, WM_USER, 0, 0, true}}, {{a, WM_USER}}, true},
};

TEST(MessageSequence, FitsExactlyTheRowsInOrder) {
    // The result is cast to bool to compare it with fits, which drops its failure text, so the
    // case name is what identifies a failing row.
    for (const MatchCase &c : kCases)
        EXPECT_EQ((bool)matches(c.got, c.expected), c.fits) << c.name;
}

// Row 0 fits and row 1 does not, so the report must point at index 1 on both sides, counting from
// zero.
TEST(MessageSequence, FailureShowsBothSidesAndMarksTheDifference) {
    message_log names;
    // Gives the handle a readable name; the lines looked for below print main in its place.
    names.name(a, "main");
    ::testing::AssertionResult r =
        matches({{a, WM_SIZE, 0, 0, false}, {a, WM_USER + 2, 7, 0, true}},
                {{a, WM_SIZE, 0, 0, sent}, {a, WM_MOVE, 0, 0, any_params}}, &names);
    ASSERT_FALSE(r);
    const std::string text = r.message();
    EXPECT_NE(text.find("expected row 1, message 1"), std::string::npos) << text;
    // The first characters of a line tell its part: two blanks for a row that fits, an exclamation
    // mark for the expected row that failed, a bar for the message that came instead.
    EXPECT_NE(text.find("  main WM_SIZE 0x0 0x0 sent"), std::string::npos) << text;
    EXPECT_NE(text.find("! main WM_MOVE * *"), std::string::npos) << text;
    EXPECT_NE(text.find("| main WM_USER+2 0x7 0x0 posted"), std::string::npos) << text;
}

} // namespace
