// Fuzz target: the replay script reader. A script is text from the command line's file, so
// any bytes must give either a script of checked commands or one error with its line; the
// device itself is never started. The checks below hold for every input: errors name a
// real line and say something, commands come in line order with the arguments their
// command takes, and every line the reader accepted tokenizes again the same way.
#include "fuzz_check.h"
#include "script.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

int count_lines(const std::string &text) {
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines + (text.empty() || text.back() == '\n' ? 0 : 1);
}

bool is_coordinate(int64_t n) {
    return n >= -32768 && n <= 32767;
}

// The numeric arguments of each command, as the reader promises their ranges: stylus
// coordinates are signed (points may lie off the screen), counts and values are not.
void check_numbers(const replay::command &c) {
    if (c.name == "rotate") {
        FUZZ_CHECK(c.numbers.size() == 1);
        FUZZ_CHECK(c.numbers[0] >= 0 && c.numbers[0] % 90 == 0 && c.numbers[0] <= 270);
    } else if (c.name == "tap" || c.name == "down" || c.name == "move" || c.name == "up" ||
               c.name == "probe") {
        FUZZ_CHECK(c.numbers.size() == 2);
        FUZZ_CHECK(is_coordinate(c.numbers[0]) && is_coordinate(c.numbers[1]));
    } else if (c.name == "drag") {
        FUZZ_CHECK(c.numbers.size() == 5);
        for (int k = 0; k < 4; ++k)
            FUZZ_CHECK(is_coordinate(c.numbers[k]));
        FUZZ_CHECK(c.numbers[4] >= 0 && c.numbers[4] <= replay::kMaxMoves);
    } else if (c.name == "wait") {
        FUZZ_CHECK(c.numbers.size() == 1 && c.numbers[0] >= 0 &&
                   c.numbers[0] <= replay::kMaxWaitMs);
    } else if (c.name == "key") {
        FUZZ_CHECK(c.numbers.size() == 1 && c.numbers[0] >= 0 && c.numbers[0] < 6);
    } else if (c.name == "reg") {
        FUZZ_CHECK(c.numbers.size() == 1 && c.numbers[0] >= 0 && c.numbers[0] <= 0xFFFFFFFFll);
    } else {
        FUZZ_CHECK(c.numbers.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(size ? reinterpret_cast<const char *>(data) : "", size);

    std::istringstream in(text);
    replay::script script;
    replay::script_error error;
    const int lines = count_lines(text);
    if (script.read(in, error)) {
        int previous = 0, starts = 0;
        replay::command c;
        while (script.next(c, error)) {
            FUZZ_CHECK(c.line > previous && c.line <= lines);
            FUZZ_CHECK(!c.name.empty());
            previous = c.line;
            starts += c.name == "start";
            check_numbers(c);
        }
        FUZZ_CHECK(error.line == 0 && script.at_end()); // nothing it accepted fails later
        FUZZ_CHECK(starts <= 1);
    } else {
        FUZZ_CHECK(error.line >= 1 && error.line <= lines + 1);
        FUZZ_CHECK(!error.message.empty());
    }

    // The tokenizer on its own, line by line: a token list that re-joins with quotes around
    // every token must read back as the same tokens.
    std::istringstream again(text);
    std::string line;
    std::vector<std::string> tokens, reread;
    std::string message;
    while (std::getline(again, line)) {
        if (!replay::tokenize(line, tokens, message)) {
            FUZZ_CHECK(!message.empty());
            continue;
        }
        std::string quoted;
        for (const std::string &t : tokens) {
            quoted += '"';
            for (char c : t) {
                if (c == '"' || c == '\\') quoted += '\\';
                quoted += c;
            }
            quoted += "\" ";
        }
        FUZZ_CHECK(replay::tokenize(quoted, reread, message));
        FUZZ_CHECK(reread == tokens);
    }
    return 0;
}
