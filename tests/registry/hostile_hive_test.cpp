// Hives made to hurt: megabytes of junk, tens of thousands of key deletions, endless
// continuation lines. Each loads in one pass and reports at most a bounded number of lines;
// a hive over the size cap is refused whole with one line.
#include "registry/registry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string &piece, size_t bytes) {
    std::string s;
    while (s.size() + piece.size() <= bytes)
        s += piece;
    return s;
}

// Many keys below one, each removed again, with a sibling whose name starts the same.
std::string CreateAndRemoveKeys(int n) {
    std::string s = "[HKEY_CURRENT_USER\\AB]\n\"Y\"=dword:4\n";
    for (int i = 0; i < n; i++)
        s += "[HKEY_CURRENT_USER\\A\\K" + std::to_string(i) + "]\n\"V\"=dword:1\n";
    for (int i = 0; i < n; i++)
        s += "[-HKEY_CURRENT_USER\\A\\K" + std::to_string(i) + "]\n";
    return s;
}

// A value with a name of half the cap, continued over as many lines as fit.
std::string LongContinuedValue() {
    std::string s = "[HKEY_CURRENT_USER\\A]\n\"" +
                    std::string(plat::registry_max_hive_bytes / 2, 'n') + "\"=hex:01,\\\n";
    return s + Repeat("02,\\\n", plat::registry_max_hive_bytes - s.size() - 8) + "03\n";
}

struct HostileCase {
    const char *what;
    std::string text;
    std::vector<std::string> first; // the problems reported first, in order
    size_t count;                   // how many problems in all
};

const std::string kMore = "registry: h.reg: ";

TEST(HostileHive, BoundedReportsAndOnePass) {
    const std::string kJunkLine = "junk\n";
    const size_t kJunkLines = (plat::registry_max_hive_bytes - 1) / kJunkLine.size();
    const HostileCase kCases[] = {
        {"junk just under the cap",
         Repeat(kJunkLine, plat::registry_max_hive_bytes),
         {"registry: h.reg:1: bad line", "registry: h.reg:2: bad line"},
         (size_t)plat::registry_reported_bad_lines + 1},
        {"junk one byte over the cap",
         std::string(plat::registry_max_hive_bytes + 1, 'j'),
         {"registry: h.reg: larger than 1024 KB, not loaded"},
         1},
        {"ten thousand keys created and removed", CreateAndRemoveKeys(10000), {}, 0},
        {"a long name continued over many lines", LongContinuedValue(), {}, 0},
        {"one line of ten thousand brackets",
         std::string(10000, '['),
         {"registry: h.reg:1: bad key line"},
         1},
    };
    for (const HostileCase &c : kCases) {
        plat::registry_clear();
        std::vector<std::string> problems = plat::registry_load_text(c.text, "h.reg");
        ASSERT_EQ(problems.size(), c.count) << c.what;
        for (size_t i = 0; i < c.first.size(); i++)
            EXPECT_EQ(problems[i], c.first[i]) << c.what;
        if (c.count == (size_t)plat::registry_reported_bad_lines + 1) {
            EXPECT_EQ(problems.back(), kMore + std::to_string(kJunkLines - 10) + " more bad lines")
                << c.what;
        }
    }
}

TEST(HostileHive, RemovingKeysLeavesSiblingsAndOthers) {
    plat::registry_clear();
    EXPECT_TRUE(plat::registry_load_text(CreateAndRemoveKeys(2000) +
                                             "[HKEY_CURRENT_USER\\A\\K7]\n\"W\"=dword:9\n",
                                         "h.reg")
                    .empty());
    uint32_t v = 0;
    EXPECT_EQ(plat::registry_get_dword(u"HKEY_CURRENT_USER\\AB", u"Y", &v), 0);
    EXPECT_EQ(v, 4u);
    EXPECT_LT(plat::registry_get_dword(u"HKEY_CURRENT_USER\\A\\K6", u"V", &v), 0);
    EXPECT_LT(plat::registry_get_dword(u"HKEY_CURRENT_USER\\A\\K7", u"V", &v), 0);
    EXPECT_EQ(plat::registry_get_dword(u"HKEY_CURRENT_USER\\A\\K7", u"W", &v), 0);
    EXPECT_EQ(v, 9u);
}

} // namespace
