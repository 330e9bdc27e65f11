// Reading replay scripts: tokens and the errors that stop a script before it runs.
#include "replay.h"
#include "script.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// An empty token list is a good result, not a failure: blank and comment-only lines must still
// tokenize successfully.
struct TokenCase {
    const char *line;
    std::vector<std::string> tokens;
};

// The rows fix the quoting rules. Outside quotes, # starts a comment and a backslash is an
// ordinary character, so device paths need no escaping. Inside quotes, # is plain text and a
// backslash escapes a quote or another backslash. A pair of quotes with nothing between them is an
// empty token, not a missing one.
TEST(ReplayScript, LinesSplitIntoTokens) {
    const TokenCase cases[] = {
        {"tap 10 20", {"tap", "10", "20"}},
        {"  wait\t5  ", {"wait", "5"}},
        {"# only a comment", {}},
        {"", {}},
        {"dump # and a comment", {"dump"}},
        {"decoy \"TAVORIN\" \"Tavorin\"", {"decoy", "TAVORIN", "Tavorin"}},
        {"paste \"a \\\"b\\\" \\\\ c\"", {"paste", "a \"b\" \\ c"}},
        {"paste \"# not a comment\"", {"paste", "# not a comment"}},
        {"paste \"\"", {"paste", ""}},
        {"nofile \\Windows\\unit_area.png", {"nofile", "\\Windows\\unit_area.png"}},
        {"reg HKEY_CURRENT_USER\\ControlPanel\\VibeTonz TouchVibeOn 1",
         {"reg", "HKEY_CURRENT_USER\\ControlPanel\\VibeTonz", "TouchVibeOn", "1"}},
        {"start\r", {"start"}},
    };
    for (const TokenCase &c : cases) {
        // Fresh for each row, so the result cannot depend on whether tokenize clears what it is
        // handed.
        std::vector<std::string> tokens;
        std::string error;
        ASSERT_TRUE(replay::tokenize(c.line, tokens, error)) << c.line << ": " << error;
        EXPECT_EQ(tokens, c.tokens) << c.line;
    }
}

struct ErrorCase {
    std::string script;
    int line;
    const char *problem; // a part of the message
};

TEST(ReplayScript, AWrongScriptStopsBeforeRunningAndNamesTheLine) {
    // Several rows sit one step past a limit: 4294967296 is 2^32, 10001 and 100000001 follow the
    // largest counts, and "type " plus 4092 digits makes 4097 bytes.
    const ErrorCase cases[] = {
        {"start\nfly 1 2\n", 2, "unknown command \"fly\""},
        {"# comment\n\ntap 1\n", 3, "takes 2 arguments, not 1"},
        {"dump extra\n", 1, "takes 0 arguments, not 1"},
        {"tap -32769 5\n", 1, "not a coordinate"},
        {"tap 1 x\n", 1, "not a coordinate"},
        {"rotate 45\n", 1, "not an orientation"},
        {"wait soon\n", 1, "not a count"},
        {"key tab\n", 1, "unknown key \"tab\""},
        {"softkey middle\n", 1, "unknown soft key"},
        {"reg K N 0x1FFFFFFFF\n", 1, "not a 32-bit value"},
        {"reg K N 4294967296\n", 1, "not a 32-bit value"},
        {"paste \"open\n", 1, "not closed"},
        {"paste \"a\"b\n", 1, "after a closing quote"},
        {"start\nfile \\Windows\\x.png /no/such/file.png\n", 2, "cannot read the file"},
        {"drag 1 2 3 4\n", 1, "takes 5 arguments, not 4"},
        {"drag 1 2 3 4 10001\n", 1, "not a count (a whole number from 0 to 10000)"},
        {"wait 100000001\n", 1, "not a count (a whole number from 0 to 100000000)"},
        {"tap 1 1\ntype " + std::string(4092, '1') + "\n", 2, "longer than 4096 bytes"},
        {"# " + std::string(5000, '#') + "\n", 1, "longer than 4096 bytes"},
        {"file \\Windows\\x.png /dev/null\n", 1, "\"/dev/null\" is not a regular file"},
        {"file \\Windows\\x.png /\n", 1, "\"/\" is not a regular file"},
        {"start\ntype q\nstart\n", 3, "the program starts once a script; line 1 started it"},
        {"start\ndump\n\nstart\n", 4, "line 1 started it"},
    };
    for (const ErrorCase &c : cases) {
        std::istringstream script(c.script);
        std::ostringstream out, err;
        EXPECT_EQ(replay::run(script, out, err), 2) << c.script.substr(0, 80);
        // Some rows have a good start line ahead of the wrong one. Empty output there shows that
        // the whole script is checked before its first command runs.
        EXPECT_EQ(out.str(), "") << c.script.substr(0, 80);
        std::string expected_start = "tavorin-replay: line " + std::to_string(c.line) + ": ";
        EXPECT_EQ(err.str().rfind(expected_start, 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.problem), std::string::npos) << err.str();
    }
}

TEST(ReplayScript, GoodArgumentsAreAccepted) {
    const char *script = "rotate 270\nreg K N 0xFFFFFFFF\nreg K N 4294967295\nunreg K N\nwait 0\n"
                         "drag 0 0 10 -10 0\ntype \"12.5 -x\"\nkey end\nsoftkey left\nprobe 0 0\n";
    std::istringstream in(script);
    replay::script s;
    replay::script_error error;
    ASSERT_TRUE(s.read(in, error)) << error.line << ": " << error.message;
    std::vector<replay::command> cmds;
    // next returns false both at the end and on an error, so the loop alone proves nothing;
    // error.line still being 0 afterwards tells the two apart.
    for (replay::command c; s.next(c, error);)
        cmds.push_back(c);
    EXPECT_EQ(error.line, 0) << error.message;
    ASSERT_EQ(cmds.size(), 10u);
    // The numbers are 64-bit, so 0xFFFFFFFF stays 4294967295 and does not turn into -1.
    EXPECT_EQ(cmds[1].numbers, std::vector<int64_t>{0xFFFFFFFFll});
    EXPECT_EQ(cmds[5].numbers, (std::vector<int64_t>{0, 0, 10, -10, 0}));
    EXPECT_EQ(cmds[6].args, std::vector<std::string>{"12.5 -x"});
    EXPECT_EQ(cmds[9].line, 10);
}

TEST(ReplayScript, ALineMayBeAsLongAsTheLimitWhateverItsEnd) {
    for (const std::string end : {"\n", "\r\n", ""}) {
        SCOPED_TRACE(end.size());
        const size_t cr = end == "\r\n"; // a carriage return counts
        // The 8 bytes are the seven of paste, space and opening quote, plus the closing quote.
        // With a limit of 4096 that leaves 4088 letters, or 4087 when a carriage return takes one.
        const std::string text(replay::kMaxLineBytes - 8 - cr, 'x');
        const std::string line = "paste \"" + text + "\"" + end;
        // Checks the sum above: the newline is not counted, the carriage return is.
        ASSERT_EQ(line.size() - (end.empty() ? 0 : 1), replay::kMaxLineBytes);
        std::istringstream in("start\n" + line);
        replay::script s;
        replay::script_error error;
        ASSERT_TRUE(s.read(in, error)) << error.line << ": " << error.message;
        replay::command c;
        ASSERT_TRUE(s.next(c, error));
        // The first call yields start; this one replaces it with the paste command.
        ASSERT_TRUE(s.next(c, error));
        EXPECT_EQ(c.args, std::vector<std::string>{text});
        EXPECT_TRUE(s.at_end());
    }
}

} // namespace
