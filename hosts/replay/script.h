// Replay scripts: one command a line, '#' comments, blank-separated tokens that may be
// double-quoted (with \" and \\ inside). The whole script is read and checked before any of
// it runs, so a wrong line is reported before the device does anything. The commands are
// the rows of commands.inc.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace replay {

// The limits that keep any script small to run: a line's length, the moves of one drag
// and the milliseconds of one wait.
constexpr size_t kMaxLineBytes = 4096;
constexpr int64_t kMaxMoves = 10000;
constexpr int64_t kMaxWaitMs = 100000000;

// The kinds of arguments a command takes.
namespace arg {
enum kind { text, coord, moves, ms, dword, rotation, key, softkey, host_file, shot_file };
}

// The commands, in the order of their rows.
enum command_id {
#define REPLAY_COMMAND(name, handler, usage, effect, ...) cmd_##name,
#define REPLAY_KEY(name, vk, ch)
#include "commands.inc"
#undef REPLAY_COMMAND
#undef REPLAY_KEY
};

struct command {
    int line = 0;
    command_id id = cmd_start;
    std::string name;
    std::vector<std::string> args; // as written, unquoted
    std::vector<int64_t> numbers;  // the numeric arguments, in order; a key's row for `key`
};

struct script_error {
    int line = 0;
    std::string message;
};

// Splits one line into tokens. False with a message when a quote is left open or a closing
// quote is followed by more text.
bool tokenize(const std::string &line, std::vector<std::string> &tokens, std::string &error);

// A script, read and checked whole before it runs. Only its text is kept: each command is
// read from it again when its turn comes, so a script costs its own size and no more.
class script {
  public:
    // Reads and checks the whole script. False with the first error.
    bool read(std::istream &in, script_error &error);

    // The next command in line order. False at the end, or with error set when the line no
    // longer holds (a host file that has gone since the script was read).
    bool next(command &out, script_error &error);
    bool at_end() const { return commands_left_ == 0; }
    // Whether any line of the script is that command.
    bool uses(command_id id) const { return (used_ >> id) & 1; }

  private:
    std::string text_;
    size_t pos_ = 0;
    int line_ = 0;
    size_t commands_left_ = 0;
    uint64_t used_ = 0;
};

// The command lines of the --help text, one a command: two blanks, the usage, blanks to a
// column, what it does.
std::string command_help();

} // namespace replay
