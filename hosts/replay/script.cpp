// Reading and checking replay scripts: lines of bounded length, tokens, then each command's
// arguments against what its row of commands.inc takes (counts, numbers and their ranges,
// names, regular host files, screenshot files that can be written).
#include "script.h"

#include "plat/host.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace replay {

namespace {

// A row's position in the table is its command's id: parse_line casts the index to command_id, and
// the runner uses that id to pick the handler. args holds one kind for each argument, in the order
// they are written.
struct command_row {
    const char *name;
    std::vector<arg::kind> args;
    const char *usage;
    const char *effect;
};

// The table is built once, on the first call. The handler table in replay.cpp expands the same
// commands.inc, so both keep the same order as long as neither is sorted or filtered.
const std::vector<command_row> &command_rows() {
    using namespace arg;
    static const std::vector<command_row> rows = {
#define REPLAY_COMMAND(name, handler, usage, effect, ...) {#name, {__VA_ARGS__}, usage, effect},
#define REPLAY_KEY(name, vk, ch)
#include "commands.inc"
#undef REPLAY_COMMAND
#undef REPLAY_KEY
    };
    return rows;
}

// A key argument becomes its index here, and run_key looks that index up in its own table made
// from the same rows. Reordering one table alone would press the wrong key.
const char *const kKeyNames[] = {
#define REPLAY_COMMAND(name, handler, usage, effect, ...)
#define REPLAY_KEY(name, vk, ch) #name,
#include "commands.inc"
#undef REPLAY_COMMAND
#undef REPLAY_KEY
};

// "a, b or c" of the key names, for messages.
std::string key_list() {
    std::string out;
    const size_t n = sizeof kKeyNames / sizeof kKeyNames[0];
    for (size_t i = 0; i < n; ++i)
        out += std::string(i == 0 ? "" : i + 1 == n ? " or " : ", ") + kKeyNames[i];
    return out;
}

// Plain decimal digits (no sign); false when empty, not a number or above max.
bool parse_decimal(const std::string &s, int64_t max, int64_t &out) {
    // Eighteen digits stay below 10^18, which fits in int64_t, so the loop cannot overflow before
    // v is compared with max. Leading zeros count towards the length too.
    if (s.empty() || s.size() > 18) return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > max) return false;
    out = v;
    return true;
}

// Takes decimal or, after 0x, hexadecimal. A bare "0x" is too short for the first branch and fails
// in parse_decimal at the x.
bool parse_dword(const std::string &s, int64_t &out) {
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // Ten characters are the prefix and eight digits, so the value cannot pass 0xFFFFFFFF and
        // needs no range check afterwards.
        if (s.size() > 10) return false;
        int64_t v = 0;
        for (size_t i = 2; i < s.size(); ++i) {
            char c = s[i];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return false;
            // For 0x1F, v goes from 1 to 1 * 16 + 15 = 31.
            v = v * 16 + d;
        }
        out = v;
        return true;
    }
    return parse_decimal(s, 0xFFFFFFFFll, out);
}

// A whole number from 0 to max.
bool check_count(const std::string &arg, int64_t max, command &cmd, std::string &error) {
    int64_t v = 0;
    if (!parse_decimal(arg, max, v)) {
        error =
            "\"" + arg + "\" is not a count (a whole number from 0 to " + std::to_string(max) + ")";
        return false;
    }
    cmd.numbers.push_back(v);
    return true;
}

// A host file must be a regular file that can be read (plat::check_regular_file).
bool check_host_file(const std::string &path, std::string &error) {
    switch (plat::check_regular_file(path)) {
    case plat::file_check::regular:
        return true;
    case plat::file_check::unreadable:
        error = "cannot read the file \"" + path + "\"";
        return false;
    case plat::file_check::not_regular:
        error = "\"" + path + "\" is not a regular file";
        return false;
    }
    return false;
}

// A screenshot goes into a regular file that can be written, or a new one in a folder that
// can be written to. Looked at without opening it, so a FIFO or a device is refused when the
// script is read instead of waited on or written to when its line comes.
bool check_shot_file(const std::string &path, std::string &error) {
    struct stat st;
    // stat follows symbolic links, so it is the target of a link that must be a regular file.
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            error = "\"" + path + "\" is not a regular file";
            return false;
        }
        if (::access(path.c_str(), W_OK) != 0) {
            error = "cannot write \"" + path + "\": " + std::strerror(errno);
            return false;
        }
        return true;
    }
    // Only a missing name goes on to the folder check. ENOENT also covers a missing folder, which
    // the second stat then reports.
    if (errno != ENOENT) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    // "out/a.png" gives the folder "out", "a.png" gives "." and "/a.png" gives "/", where cutting
    // at the slash would leave an empty name.
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "cannot write \"" + path + "\": \"" + folder + "\" is not a folder";
        return false;
    }
    // Creating a file takes both write and search permission on its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Numeric kinds and keys append to cmd.numbers, while the other kinds are only checked and stay as
// text in cmd.args. An index into numbers therefore counts numeric arguments alone: the value of
// "reg" is its third argument but numbers[0].
bool check_arg(arg::kind kind, const std::string &text, command &cmd, std::string &error) {
    int64_t v = 0;
    switch (kind) {
    case arg::text:
        return true;
    case arg::coord: {
        // Stylus points may lie off the screen (a drag that leaves an interactive host's
        // window does), so coordinates are signed.
        bool negative = !text.empty() && text[0] == '-';
        // The sign is cut off and the limit chosen to match, so "-32768" parses as 32768 and is
        // stored negated, while "32768" is refused. A lone "-" leaves an empty text, which
        // parse_decimal rejects.
        if (!parse_decimal(negative ? text.substr(1) : text, negative ? 32768 : 32767, v)) {
            error = "\"" + text + "\" is not a coordinate (a whole number from -32768 to 32767)";
            return false;
        }
        cmd.numbers.push_back(negative ? -v : v);
        return true;
    }
    case arg::moves:
        return check_count(text, kMaxMoves, cmd, error);
    case arg::ms:
        return check_count(text, kMaxWaitMs, cmd, error);
    case arg::dword:
        if (!parse_dword(text, v)) {
            error = "\"" + text + "\" is not a 32-bit value (decimal, or hexadecimal after 0x)";
            return false;
        }
        cmd.numbers.push_back(v);
        return true;
    case arg::rotation:
        // The limit of 270 alone would let 45 through, so the four turns are compared one by one.
        if (!parse_decimal(text, 270, v) || (v != 0 && v != 90 && v != 180 && v != 270)) {
            error = "\"" + text + "\" is not an orientation (0, 90, 180 or 270)";
            return false;
        }
        cmd.numbers.push_back(v);
        return true;
    case arg::key:
        for (size_t i = 0; i < sizeof kKeyNames / sizeof kKeyNames[0]; ++i) {
            if (text == kKeyNames[i]) {
                cmd.numbers.push_back((int64_t)i);
                return true;
            }
        }
        error = "unknown key \"" + text + "\" (" + key_list() + ")";
        return false;
    // run_softkey takes whatever is not "left" as the right key, so a misspelt side has to be
    // stopped here.
    case arg::softkey:
        if (text != "left" && text != "right") {
            error = "unknown soft key \"" + text + "\" (left or right)";
            return false;
        }
        return true;
    // run_trace switches the trace off for whatever is not "on", so other words must not get past
    // this check.
    case arg::toggle:
        if (text != "on" && text != "off") {
            error = "\"" + text + "\" is neither on nor off";
            return false;
        }
        return true;
    case arg::host_file:
        return check_host_file(text, error);
    case arg::shot_file:
        return check_shot_file(text, error);
    }
    return true;
}

// Reads one command line into cmd. True with an empty name for a line without a command.
bool parse_line(const std::string &text, int line_no, command &cmd, std::string &error) {
    std::vector<std::string> tokens;
    if (!tokenize(text, tokens, error)) return false;
    // Clears what an earlier line left in cmd. Without it numbers would pile up, since check_arg
    // only appends.
    cmd = command();
    cmd.line = line_no;
    if (tokens.empty()) return true;
    const std::vector<command_row> &rows = command_rows();
    size_t id = 0;
    while (id < rows.size() && tokens[0] != rows[id].name)
        ++id;
    if (id == rows.size()) {
        error = "unknown command \"" + tokens[0] + "\"";
        return false;
    }
    const std::vector<arg::kind> &kinds = rows[id].args;
    // The count is checked before the loop below, which indexes cmd.args by the position of each
    // kind.
    if (tokens.size() - 1 != kinds.size()) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "\"%s\" takes %zu argument%s, not %zu", tokens[0].c_str(),
                      kinds.size(), kinds.size() == 1 ? "" : "s", tokens.size() - 1);
        error = buf;
        return false;
    }
    cmd.id = (command_id)id;
    cmd.name = tokens[0];
    cmd.args.assign(tokens.begin() + 1, tokens.end());
    for (size_t k = 0; k < kinds.size(); ++k)
        if (!check_arg(kinds[k], cmd.args[k], cmd, error)) return false;
    return true;
}

// The next line of the input without its line feed, read no further than one byte past
// kMaxLineBytes.
enum class line_read { line, end, too_long, failed };
line_read read_line(std::istream &in, std::string &line) {
    // Room for one byte more than the limit, plus the terminating null that getline writes. A line
    // that is one byte too long can thus be read whole and is caught by the length test below.
    char buf[kMaxLineBytes + 2];
    in.getline(buf, sizeof buf);
    const size_t extracted = (size_t)in.gcount();
    if (in.bad()) return line_read::failed;
    // Nothing extracted at the end of the input means there is no further line. An empty line
    // differs, as its line feed counts as one extracted byte.
    if (in.fail() && extracted == 0 && in.eof()) return line_read::end;
    // A full buffer without a line feed fails the read; a line feed read counts as extracted.
    if (in.fail() && !in.eof()) return line_read::too_long;
    // "abc" with a line feed extracts 4 bytes and has length 3; "abc" ended by the end of the
    // input extracts 3 and has length 3.
    const size_t length = in.eof() ? extracted : extracted - 1;
    if (length > kMaxLineBytes) return line_read::too_long;
    // The explicit length keeps null bytes inside the line, where a plain C string copy would stop
    // at the first.
    line.assign(buf, length);
    // The end-of-file bit stays set after a last line without a line feed, so the next call
    // extracts nothing and returns end.
    in.clear(in.rdstate() & std::ios::eofbit);
    return line_read::line;
}

} // namespace

// Splits at blanks, and a # outside quotes ends the line even in the middle of a word: a#b gives
// a. Quotes count only at the start of a token, so a"b is an ordinary word. On failure tokens
// holds those found before the error.
bool tokenize(const std::string &line, std::vector<std::string> &tokens, std::string &error) {
    tokens.clear();
    size_t i = 0, n = line.size();
    auto blank = [](char c) {
        // Counting the carriage return as a blank lets scripts with CR LF line ends read like
        // others.
        return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
    };
    while (i < n) {
        while (i < n && blank(line[i]))
            ++i;
        if (i >= n || line[i] == '#') break;
        std::string token;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i];
                if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    token += line[i + 1];
                    i += 2;
                } else if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    token += c;
                    ++i;
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
            // "a"b is refused rather than joined or split, while a comment may follow the closing
            // quote directly.
            if (i < n && !blank(line[i]) && line[i] != '#') {
                error = "text right after a closing quote";
                return false;
            }
        } else {
            while (i < n && !blank(line[i]) && line[i] != '#')
                token += line[i++];
        }
        // An empty pair of quotes arrives here as an empty token, which is how a script passes an
        // empty argument.
        tokens.push_back(std::move(token));
    }
    return true;
}

// Checks the whole script before a command runs, but keeps the text of the lines rather than the
// parsed commands, which next parses again. The state is reset first, so an object can read
// another script.
bool script::read(std::istream &in, script_error &error) {
    text_.clear();
    pos_ = 0;
    line_ = 0;
    commands_left_ = 0;
    used_ = 0;
    int line_no = 0, started_on = 0;
    std::string text, message;
    command cmd;
    for (;;) {
        line_read r = read_line(in, text);
        if (r == line_read::end) break;
        // Counted before the failure tests, so that an error names the line that could not be
        // read.
        ++line_no;
        if (r == line_read::failed) {
            error = {line_no, "the script could not be read"};
            return false;
        }
        if (r == line_read::too_long) {
            error = {line_no,
                     "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes"};
            return false;
        }
        // The mark is removed before the line is stored, so next, which does not look for it,
        // parses the first line the same way.
        if (line_no == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0)
            text.erase(0, 3); // a byte-order mark some editors write
        if (!parse_line(text, line_no, cmd, message)) {
            error = {line_no, message};
            return false;
        }
        if (cmd.name.empty()) {
            text.clear(); // keeps the line count without keeping the comment
        } else {
            ++commands_left_;
            // One bit for each command id, which holds only while ids stay below 64.
            used_ |= uint64_t{1} << cmd.id;
            if (cmd.id == cmd_start) {
                // Lines count from 1, so 0 means that no start has been seen.
                if (started_on) {
                    error = {line_no, "the program starts once a script; line " +
                                          std::to_string(started_on) + " started it"};
                    return false;
                }
                started_on = line_no;
            }
        }
        text_ += text;
        text_ += '\n';
    }
    return true;
}

// Parsing again repeats the file checks too, so a host file removed since read makes its line fail
// now. On false, error.line is 0 at the end of the script and the line's number after a failure;
// the runner's take_next relies on this.
bool script::next(command &out, script_error &error) {
    error = {};
    while (commands_left_ > 0 && pos_ < text_.size()) {
        // read ends each stored line with a line feed, so the search finds one while text remains.
        size_t end = text_.find('\n', pos_);
        std::string text = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++line_;
        std::string message;
        if (!parse_line(text, line_, out, message)) {
            // A failed line ends the script: later calls return false with no error.
            commands_left_ = 0;
            error = {line_, message};
            return false;
        }
        if (out.name.empty()) continue;
        --commands_left_;
        return true;
    }
    return false;
}

std::string command_help() {
    std::string out;
    for (const command_row &row : command_rows()) {
        std::string usage = row.usage, effect = row.effect;
        // Commands that take a key get the key names after their effect, from the same list as the
        // error message.
        for (arg::kind k : row.args)
            if (k == arg::key) effect += " " + key_list();
        // Pads the usage to 20 columns: 12 characters get 8 spaces, and 20 or more get a single
        // one.
        out += "  " + usage + std::string(usage.size() < 20 ? 20 - usage.size() : 1, ' ') + effect +
               "\n";
    }
    return out;
}

} // namespace replay
