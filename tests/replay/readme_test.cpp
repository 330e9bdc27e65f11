// The README's table of replay commands is the list that --help prints, and its limits are
// the reader's.
#include "../replay_program/replay_run.h"
#include "script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Runs the replay binary with --help, turns its output and the README's table into lists of usage
// and effect, and requires the lists to be equal, order included. Backticks are stripped on the
// README side, since the help is compared as plain text. The comparison operator serves the list
// check, and the stream operator lets a failed check print its rows. A second test looks up the
// limits from script.h in the README's text.
struct command_line {
    std::string usage, effect;
    bool operator==(const command_line &o) const { return usage == o.usage && effect == o.effect; }
};

std::ostream &operator<<(std::ostream &os, const command_line &c) {
    return os << c.usage << " | " << c.effect;
}

std::string without_backticks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '`'), s.end());
    return s;
}

// A text of blanks alone gives an empty string; substr from npos would throw.
std::string trimmed(const std::string &s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The rows "| `USAGE` | EFFECT |" of the README's command table.
std::vector<command_line> readme_commands(const std::string &text) {
    std::vector<command_line> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        // For "| `wait MS` | Waits. |" bar is 11: the usage is the 10 characters from 1, the
        // effect the 7 from 14, both then trimmed. The closing bar checked next keeps the length
        // from going below zero.
        size_t bar = line.find(" | ", 2);
        if (bar == std::string::npos || line.back() != '|') continue;
        out.push_back({without_backticks(trimmed(line.substr(1, bar - 1))),
                       without_backticks(trimmed(line.substr(bar + 3, line.size() - bar - 4)))});
    }
    return out;
}

// The lines "  USAGE   EFFECT" of --help, the usage ending at the first run of two blanks.
std::vector<command_line> help_commands(const std::string &text) {
    std::vector<command_line> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("  ", 0) != 0) continue;
        // The search starts behind the indent. In "  wait MS   Waits." gap is 9, so the usage is
        // the 7 characters "wait MS"; its single blank does not end it.
        size_t gap = line.find("  ", 2);
        if (gap == std::string::npos) continue;
        out.push_back({line.substr(2, gap - 2), trimmed(line.substr(gap))});
    }
    return out;
}

TEST(ReplayReadme, ListsTheCommandsOfHelpInTheirOrder) {
    FILE *p = popen("'" TAVORIN_REPLAY "' --help", "r");
    ASSERT_NE(p, nullptr);
    std::string help;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        help.append(buf, n);
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 0);
    std::vector<command_line> listed = help_commands(help);
    // Two empty lists would be equal, so a help text that no longer parses has to fail here.
    ASSERT_FALSE(listed.empty()) << help;
    EXPECT_EQ(readme_commands(ReadFileBytes(REPLAY_README)), listed);
}

TEST(ReplayReadme, GivesTheReadersLimits) {
    const std::string readme = ReadFileBytes(REPLAY_README);
    // The unit is part of the search, so the same number elsewhere does not count, and the README
    // has to write it without separators.
    for (const std::string &limit : {std::to_string(replay::kMaxLineBytes) + " bytes",
                                     std::to_string(replay::kMaxMoves) + " moves",
                                     std::to_string(replay::kMaxWaitMs) + " milliseconds"})
        EXPECT_NE(readme.find(limit), std::string::npos) << limit;
}

} // namespace
