// Reading and checking replay scripts: tokens, then each command's arguments against what
// the command takes (counts, numbers and their ranges, names, readable host files).
#include "script.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace replay {

namespace {
enum arg_kind { k_text, k_coord, k_count, k_dword, k_rotation, k_key, k_softkey, k_host_file };

struct command_shape {
    std::vector<arg_kind> args;
};

const std::map<std::string, command_shape> &command_shapes() {
    static const std::map<std::string, command_shape> table = {
        {"rotate", {{k_rotation}}},
        {"reg", {{k_text, k_text, k_dword}}},
        {"unreg", {{k_text, k_text}}},
        {"file", {{k_text, k_host_file}}},
        {"nofile", {{k_text}}},
        {"decoy", {{k_text, k_text}}},
        {"start", {{}}},
        {"down", {{k_coord, k_coord}}},
        {"move", {{k_coord, k_coord}}},
        {"up", {{k_coord, k_coord}}},
        {"tap", {{k_coord, k_coord}}},
        {"drag", {{k_coord, k_coord, k_coord, k_coord, k_count}}},
        {"type", {{k_text}}},
        {"key", {{k_key}}},
        {"paste", {{k_text}}},
        {"softkey", {{k_softkey}}},
        {"wait", {{k_count}}},
        {"shot", {{k_text}}},
        {"probe", {{k_coord, k_coord}}},
        {"dump", {{}}},
    };
    return table;
}

// Plain decimal digits (no sign); false when empty, not a number or above max.
bool parse_decimal(const std::string &s, int64_t max, int64_t &out) {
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

bool parse_dword(const std::string &s, int64_t &out) {
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        if (s.size() > 10) return false;
        int64_t v = 0;
        for (size_t i = 2; i < s.size(); ++i) {
            char c = s[i];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        out = v;
        return true;
    }
    return parse_decimal(s, 0xFFFFFFFFll, out);
}

bool check_arg(arg_kind kind, const std::string &arg, command &cmd, std::string &error) {
    int64_t v = 0;
    switch (kind) {
    case k_text:
        return true;
    case k_coord: {
        // Stylus points may lie off the screen (a drag that leaves an interactive host's
        // window does), so coordinates are signed.
        bool negative = !arg.empty() && arg[0] == '-';
        if (!parse_decimal(negative ? arg.substr(1) : arg, negative ? 32768 : 32767, v)) {
            error = "\"" + arg + "\" is not a coordinate (a whole number from -32768 to 32767)";
            return false;
        }
        cmd.numbers.push_back(negative ? -v : v);
        return true;
    }
    case k_count:
        if (!parse_decimal(arg, 100000000, v)) {
            error = "\"" + arg + "\" is not a count (a whole number from 0 to 100000000)";
            return false;
        }
        cmd.numbers.push_back(v);
        return true;
    case k_dword:
        if (!parse_dword(arg, v)) {
            error = "\"" + arg + "\" is not a 32-bit value (decimal, or hexadecimal after 0x)";
            return false;
        }
        cmd.numbers.push_back(v);
        return true;
    case k_rotation:
        if (!parse_decimal(arg, 270, v) || (v != 0 && v != 90 && v != 180 && v != 270)) {
            error = "\"" + arg + "\" is not an orientation (0, 90, 180 or 270)";
            return false;
        }
        cmd.numbers.push_back(v);
        return true;
    case k_key:
        if (arg != "backspace" && arg != "space" && arg != "left" && arg != "right" &&
            arg != "home" && arg != "end") {
            error = "unknown key \"" + arg + "\" (backspace, space, left, right, home or end)";
            return false;
        }
        return true;
    case k_softkey:
        if (arg != "left" && arg != "right") {
            error = "unknown soft key \"" + arg + "\" (left or right)";
            return false;
        }
        return true;
    case k_host_file: {
        std::ifstream f(arg, std::ios::binary);
        if (!f) {
            error = "cannot read the file \"" + arg + "\"";
            return false;
        }
        return true;
    }
    }
    return true;
}
} // namespace

bool tokenize(const std::string &line, std::vector<std::string> &tokens, std::string &error) {
    tokens.clear();
    size_t i = 0, n = line.size();
    auto blank = [](char c) {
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
            if (i < n && !blank(line[i]) && line[i] != '#') {
                error = "text right after a closing quote";
                return false;
            }
        } else {
            while (i < n && !blank(line[i]) && line[i] != '#')
                token += line[i++];
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

bool parse_script(std::istream &in, std::vector<command> &out, script_error &error) {
    out.clear();
    std::string text;
    int line_no = 0;
    std::vector<std::string> tokens;
    while (std::getline(in, text)) {
        ++line_no;
        if (line_no == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0)
            text.erase(0, 3); // a byte-order mark some editors write
        std::string message;
        if (!tokenize(text, tokens, message)) {
            error = {line_no, message};
            return false;
        }
        if (tokens.empty()) continue;
        auto shape = command_shapes().find(tokens[0]);
        if (shape == command_shapes().end()) {
            error = {line_no, "unknown command \"" + tokens[0] + "\""};
            return false;
        }
        const auto &kinds = shape->second.args;
        if (tokens.size() - 1 != kinds.size()) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "\"%s\" takes %zu argument%s, not %zu",
                          tokens[0].c_str(), kinds.size(), kinds.size() == 1 ? "" : "s",
                          tokens.size() - 1);
            error = {line_no, buf};
            return false;
        }
        command cmd;
        cmd.line = line_no;
        cmd.name = tokens[0];
        cmd.args.assign(tokens.begin() + 1, tokens.end());
        for (size_t k = 0; k < kinds.size(); ++k) {
            if (!check_arg(kinds[k], cmd.args[k], cmd, message)) {
                error = {line_no, message};
                return false;
            }
        }
        out.push_back(std::move(cmd));
    }
    if (in.bad()) {
        error = {line_no + 1, "the script could not be read"};
        return false;
    }
    return true;
}

} // namespace replay
