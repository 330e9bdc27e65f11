// Reading replay scripts: tokens and the errors that stop a script before it runs.
#include "replay.h"
#include "script.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

struct TokenCase {
    const char *line;
    std::vector<std::string> tokens;
};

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
        std::vector<std::string> tokens;
        std::string error;
        ASSERT_TRUE(replay::tokenize(c.line, tokens, error)) << c.line << ": " << error;
        EXPECT_EQ(tokens, c.tokens) << c.line;
    }
}

struct ErrorCase {
    const char *script;
    int line;
    const char *problem; // a part of the message
};

TEST(ReplayScript, AWrongScriptStopsBeforeRunningAndNamesTheLine) {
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
    };
    for (const ErrorCase &c : cases) {
        std::istringstream script(c.script);
        std::ostringstream out, err;
        EXPECT_EQ(replay::run(script, out, err), 2) << c.script;
        EXPECT_EQ(out.str(), "") << c.script;
        std::string expected_start = "tavorin-replay: line " + std::to_string(c.line) + ": ";
        EXPECT_EQ(err.str().rfind(expected_start, 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.problem), std::string::npos) << err.str();
    }
}

TEST(ReplayScript, GoodArgumentsAreAccepted) {
    const char *script = "rotate 270\nreg K N 0xFFFFFFFF\nreg K N 4294967295\nunreg K N\nwait 0\n"
                         "drag 0 0 10 -10 0\ntype \"12.5 -x\"\nkey end\nsoftkey left\nprobe 0 0\n";
    std::istringstream in(script);
    std::vector<replay::command> cmds;
    replay::script_error error;
    ASSERT_TRUE(replay::parse_script(in, cmds, error)) << error.line << ": " << error.message;
    ASSERT_EQ(cmds.size(), 10u);
    EXPECT_EQ(cmds[1].numbers, std::vector<int64_t>{0xFFFFFFFFll});
    EXPECT_EQ(cmds[5].numbers, (std::vector<int64_t>{0, 0, 10, -10, 0}));
    EXPECT_EQ(cmds[6].args, std::vector<std::string>{"12.5 -x"});
    EXPECT_EQ(cmds[9].line, 10);
}

} // namespace
