// Replay scripts: one command a line, '#' comments, blank-separated tokens that may be
// double-quoted (with \" and \\ inside). The whole script is read and checked before any of
// it runs, so a wrong line is reported before the device does anything.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace replay {

struct command {
    int line = 0;
    std::string name;
    std::vector<std::string> args; // as written, unquoted
    std::vector<int64_t> numbers;  // the numeric arguments, in order
};

struct script_error {
    int line = 0;
    std::string message;
};

// Splits one line into tokens. False with a message when a quote is left open or a closing
// quote is followed by more text.
bool tokenize(const std::string &line, std::vector<std::string> &tokens, std::string &error);

// Reads and checks a whole script. False with the first error.
bool parse_script(std::istream &in, std::vector<command> &out, script_error &error);

} // namespace replay
