// Loading .reg text: the values of good lines arrive, every bad line is reported once with
// its line number, and the rest of the hive still loads.
#include "registry/registry.h"

#include "aygshell.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The tests hand .reg text to registry_load_text, which returns its complaints as a list of
// strings, and then read values back by key and name to see what was stored. Both calls work on
// one registry shared by the whole process, and loading adds to what is already there. Tests
// therefore start from an empty registry, and those that load several texts either clear it in
// between or depend on the earlier content. Complaints and stored values are checked separately,
// because a text with bad lines still delivers its good ones.
class HiveTest : public ::testing::Test {
  protected:
    void SetUp() override { plat::registry_clear(); }

    // Returns the value and, if hr is given, the result code as well, so that callers expecting a
    // plain value can leave it out.
    static DWORD Read(const char16_t *key, const char16_t *name, HRESULT *hr = nullptr) {
        // A marker that no test expects: if the lookup leaves v alone, the comparison fails
        // instead of matching by chance.
        DWORD v = 0xDEADBEEF;
        HRESULT r = plat::registry_get_dword(key, name, &v);
        if (hr) *hr = r;
        return v;
    }
};

const char kMixedHive[] =
    "Windows Registry Editor Version 5.00\r\n"                // 1
    "\r\n"                                                    // 2
    "; the vibration settings\r\n"                            // 3
    "[HKEY_CURRENT_USER\\ControlPanel\\VibeTonz]\r\n"         // 4
    "\"TouchVibeOn\"=dword:00000001\r\n"                      // 5
    "\"TouchVibeStrength\"=dword:0000001f\r\n"                // 6
    "\"Broken\"=dword:xyz\r\n"                                // 7
    "this is not a registry line\r\n"                         // 8
    "\"Label\"=\"say \\\"hi\\\" \\\\o/\"\r\n"                 // 9
    "\"TooLong\"=dword:123456789\r\n"                         // 10
    "[HKEY_NOWHERE\\Software]\r\n"                            // 11
    "\"Lost\"=dword:00000005\r\n"                             // 12
    "[HKEY_LOCAL_MACHINE\\System\\State\\Dastrel\\Phone\r\n"  // 13 (no bracket)
    "[HKEY_LOCAL_MACHINE\\System\\State\\Dastrel\\Phone]\r\n" // 14
    "\"IMEICountry\"=dword:0000001F\r\n"                      // 15
    "@=\"default\"\r\n"                                       // 16
    "\"Unterminated=dword:1\r\n"                              // 17
    "\"NoEquals\" dword:1\r\n"                                // 18
    "\"Odd\"=qword:1\r\n"                                     // 19
    "\"Trailing\"=\"text\" junk\r\n";                         // 20

TEST_F(HiveTest, GoodLinesLoadAndBadLinesAreReportedOnceEach) {
    // The second argument is only a label here: it appears in the messages in front of the line
    // number.
    std::vector<std::string> problems = plat::registry_load_text(kMixedHive, "hive.reg");

    const std::vector<std::string> expected = {
        "registry: hive.reg:7: bad dword value",   "registry: hive.reg:8: bad line",
        "registry: hive.reg:10: bad dword value",  "registry: hive.reg:11: unknown root key",
        "registry: hive.reg:13: bad key line",     "registry: hive.reg:17: bad value name",
        "registry: hive.reg:18: bad value line",   "registry: hive.reg:19: bad value line",
        "registry: hive.reg:20: bad string value",
    };
    // Comparing the whole list also catches a second message for the same line, a message for a
    // good line and a wrong order.
    EXPECT_EQ(problems, expected);

    EXPECT_EQ(Read(u"HKEY_CURRENT_USER\\ControlPanel\\VibeTonz", u"TouchVibeOn"), 1u);
    // The text says 0000001f without a 0x prefix; dword digits are hexadecimal, so the value is
    // 31.
    EXPECT_EQ(Read(u"HKEY_CURRENT_USER\\ControlPanel\\VibeTonz", u"TouchVibeStrength"), 31u);
    EXPECT_EQ(Read(u"HKEY_LOCAL_MACHINE\\System\\State\\Dastrel\\Phone", u"IMEICountry"), 31u);

    HRESULT hr = 0;
    Read(u"HKEY_CURRENT_USER\\ControlPanel\\VibeTonz", u"Broken", &hr);
    // 0x80070002 is the HRESULT form of "file not found", used here for a missing value.
    EXPECT_EQ(hr, (HRESULT)0x80070002); // a bad line stores nothing
    Read(u"HKEY_CURRENT_USER\\ControlPanel\\VibeTonz", u"Label", &hr);
    // 0x8007000D is the HRESULT form of "invalid data": the value exists but is not a DWORD. The
    // code thus tells a string that was loaded from a line that was dropped.
    EXPECT_EQ(hr, (HRESULT)0x8007000D); // loaded, but a string
    // An empty name asks for the key's default value, which the text writes as @.
    Read(u"HKEY_LOCAL_MACHINE\\System\\State\\Dastrel\\Phone", u"", &hr);
    EXPECT_EQ(hr, (HRESULT)0x8007000D); // the default value is a string
}

// Each row is a complete text in a different but valid spelling. It must load without a message
// and yield one DWORD, looked up under the key and name given in the row.
TEST_F(HiveTest, AcceptedForms) {
    struct Case {
        const char *what;
        std::string text;
        const char16_t *key;
        const char16_t *name;
        DWORD value;
    };
    const std::string header = "REGEDIT4\n";
    // The hex(4) rows list bytes with the lowest first: 01,02,00,00 is 1 + 2 * 256 = 0x201. In the
    // row after it a backslash joins two lines into 01,00,00,00, which is 1. The last row stores
    // lower-case accented letters as UTF-8 and looks them up in upper case, so case folding has to
    // reach beyond ASCII.
    const Case kCases[] = {
        {"LF line ends", header + "[HKEY_CURRENT_USER\\A]\n\"V\"=dword:0000000a\n",
         u"HKEY_CURRENT_USER\\A", u"V", 10},
        {"no header", "[HKEY_CURRENT_USER\\A]\r\n\"V\"=dword:2\r\n", u"HKEY_CURRENT_USER\\A", u"V",
         2},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF[HKEY_CURRENT_USER\\A]\n\"V\"=dword:3\n",
         u"HKEY_CURRENT_USER\\A", u"V", 3},
        {"case-insensitive paths and names",
         "[hkey_current_user\\controlpanel\\VIBETONZ]\n\"touchvibeon\"=DWORD:00000007\n",
         u"HKEY_CURRENT_USER\\ControlPanel\\VibeTonz", u"TouchVibeOn", 7},
        {"short root and blanks", "  [HKCU\\A]  \n  \"V\" = dword:ffffffff  \n",
         u"HKEY_CURRENT_USER\\A", u"V", 0xFFFFFFFF},
        {"hex(4) is a DWORD", "[HKEY_USERS\\A]\n\"V\"=hex(4):01,02,00,00\n", u"HKEY_USERS\\A", u"V",
         0x201},
        {"hex value over two lines", "[HKEY_CLASSES_ROOT\\A]\n\"V\"=hex(4):01,\\\n  00,00,00\n",
         u"HKEY_CLASSES_ROOT\\A", u"V", 1},
        {"non-ASCII names", "[HKEY_CURRENT_USER\\Caf\xC3\xA9]\n\"\xC3\xA9t\xC3\xA9\"=dword:4\n",
         u"HKEY_CURRENT_USER\\CAF\u00C9", u"\u00C9T\u00C9", 4},
    };
    for (const Case &c : kCases) {
        // SetUp runs once per test, not per row. Several rows use the same key and name, so
        // without this a row that stored nothing could find the value of an earlier one.
        plat::registry_clear();
        EXPECT_TRUE(plat::registry_load_text(c.text, "t.reg").empty()) << c.what;
        // No row expects 0, so a value that was not delivered cannot pass.
        DWORD v = 0;
        EXPECT_EQ(plat::registry_get_dword(c.key, c.name, &v), 0) << c.what;
        EXPECT_EQ(v, c.value) << c.what;
    }
}

// Builds the file's bytes by hand, so the test does not depend on the byte order of the machine it
// runs on.
TEST_F(HiveTest, Utf16LittleEndianWithByteOrderMark) {
    std::u16string text = u"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n"
                          u"\"V\"=dword:00000009\r\n";
    // FF FE is the UTF-16 byte order mark for low byte first.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        // Low byte, then high byte: the letter V, 0x0056, becomes 56 00. The string therefore
        // contains zero bytes and must be handled by its length.
        bytes += (char)(c & 0xFF);
        bytes += (char)(c >> 8);
    }
    EXPECT_TRUE(plat::registry_load_text(bytes, "u16.reg").empty());
    EXPECT_EQ(Read(u"HKEY_CURRENT_USER\\A", u"V"), 9u);
}

TEST_F(HiveTest, DeletionsAndLaterFilesOnTop) {
    // Sub lies below A, while AB merely starts with the same letter, so a deletion that compared
    // bare text could hit the wrong key.
    plat::registry_load_text("[HKEY_CURRENT_USER\\A]\n\"Keep\"=dword:1\n\"Drop\"=dword:2\n"
                             "[HKEY_CURRENT_USER\\A\\Sub]\n\"X\"=dword:3\n"
                             "[HKEY_CURRENT_USER\\AB]\n\"Y\"=dword:4\n",
                             "first.reg");
    // Loaded without clearing first, so it changes what the first text left: Keep goes from 1 to
    // 5, Drop is removed by "=-", and the minus inside the brackets removes the key Sub with its
    // value X.
    std::vector<std::string> problems = plat::registry_load_text(
        "[HKEY_CURRENT_USER\\A]\n\"Drop\"=-\n\"Keep\"=dword:5\n[-HKEY_CURRENT_USER\\A\\Sub]\n"
        "\"After\"=dword:6\n",
        "second.reg");
    // Deletions are not problems, and neither is the value after the deleted key: it is dropped
    // without a message, unlike a value before any key.
    EXPECT_TRUE(problems.empty());
    HRESULT hr = 0;
    EXPECT_EQ(Read(u"HKEY_CURRENT_USER\\A", u"Keep"), 5u);
    Read(u"HKEY_CURRENT_USER\\A", u"Drop", &hr);
    EXPECT_EQ(hr, (HRESULT)0x80070002);
    Read(u"HKEY_CURRENT_USER\\A\\Sub", u"X", &hr);
    EXPECT_EQ(hr, (HRESULT)0x80070002);
    Read(u"HKEY_CURRENT_USER\\A\\Sub", u"After", &hr);
    EXPECT_EQ(hr, (HRESULT)0x80070002); // a value after a deleted key belongs nowhere
    EXPECT_EQ(Read(u"HKEY_CURRENT_USER\\AB", u"Y"), 4u); // a sibling with a longer name stays
}

TEST_F(HiveTest, ValueBeforeAnyKeyIsReported) {
    std::vector<std::string> problems = plat::registry_load_text(
        "REGEDIT4\n\"V\"=dword:1\n[HKEY_CURRENT_USER\\A]\n\"V\"=dword:2\n", "x.reg");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "registry: x.reg:2: value outside a key");
    // The same name occurs twice; the one inside the key must be stored although the earlier one
    // was refused.
    EXPECT_EQ(Read(u"HKEY_CURRENT_USER\\A", u"V"), 2u);
}

TEST_F(HiveTest, AnyBytesAreSafe) {
    // Garbage, stray bytes, lone brackets and quotes: reported, never a crash. A UTF-16 byte
    // order mark with half a character after it holds no line at all.
    static const char kBinary[] = "\x00\x01\x02[\"\n\"\n@\n[\n]\n[-]\n\"a\"=hex(\n\"a\"=hex:zz\n";
    // kBinary begins with a zero byte, so its length is passed explicitly; built from the pointer
    // alone the string would be empty. The minus 1 leaves out the terminator. The third row ends
    // in a continuation backslash with no line to follow, and the fourth is one line of 10000
    // brackets.
    const struct {
        std::string in;
        // Whether at least one message is expected; the wording does not matter here.
        bool reported;
    } kInputs[] = {
        {std::string(kBinary, sizeof kBinary - 1), true},  {"\xFF\xFE\x41", false},
        {"[HKEY_CURRENT_USER\\A]\n\"V\"=hex:01,\\", true}, {std::string(10000, '['), true},
        {"\xC3\x28\xE2\x82\n\xF0\x9F\x98", true},
    };
    // The registry is not cleared between the rows, so the good text at the end is loaded on top
    // of whatever they left. The pointer difference in the message is the row's index.
    for (const auto &c : kInputs)
        EXPECT_EQ(plat::registry_load_text(c.in, "junk.reg").empty(), !c.reported)
            << (&c - kInputs);
    // The hive still takes good lines afterwards.
    EXPECT_TRUE(
        plat::registry_load_text("[HKEY_CURRENT_USER\\A]\n\"V\"=dword:7\n", "good.reg").empty());
    EXPECT_EQ(Read(u"HKEY_CURRENT_USER\\A", u"V"), 7u);
}

} // namespace
