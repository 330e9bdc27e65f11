// The interactive host's command line: what each option sets, and one clear line for
// anything it cannot take.
#include "options.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavorin_sdl {
namespace {

// Feeds short argument lists to parse_options and checks the outcome, the fields set and the error
// text. The helper parse puts a program name in front, because the parser is given an argv in
// which options start at index 1. It takes the list by value, so the insertion leaves the caller's
// table alone.
parse_outcome parse(std::vector<const char *> args, options *out, std::string *error) {
    args.insert(args.begin(), "tavorin");
    return parse_options((int)args.size(), args.data(), out, error);
}

TEST(ParseOptions, GoodCommandLines) {
    const struct {
        std::vector<const char *> args;
        // A scale of 0 means none was given; accepted values run from 1 to 16, the rows for 0 and
        // 17 further down being refused.
        int rotation, scale;
        const char *registry;
    } kCases[] = {
        {{}, 0, 0, ""},
        {{"--landscape"}, 90, 0, ""},
        {{"--scale", "3"}, 0, 3, ""},
        {{"--scale=2", "--landscape"}, 90, 2, ""},
        {{"--scale", "16"}, 0, 16, ""},
        {{"--registry", "my settings.reg"}, 0, 0, "my settings.reg"},
        {{"--registry=a.reg", "--scale", "1"}, 0, 1, "a.reg"},
    };
    for (const auto &c : kCases) {
        // Made anew for each row, so that a value set by one command line cannot pass for the
        // result of the next.
        options o;
        std::string error;
        ASSERT_EQ(parse(c.args, &o, &error), parse_outcome::run) << error;
        EXPECT_EQ(o.rotation, c.rotation);
        EXPECT_EQ(o.scale, c.scale);
        EXPECT_EQ(o.registry_file, c.registry);
    }
}

TEST(ParseOptions, HelpWinsWherever) {
    options o;
    std::string error;
    EXPECT_EQ(parse({"--help"}, &o, &error), parse_outcome::help);
    EXPECT_EQ(parse({"--landscape", "-h"}, &o, &error), parse_outcome::help);
}

TEST(ParseOptions, BadCommandLinesSayWhatIsWrong) {
    const struct {
        std::vector<const char *> args;
        // Matches only part of the message, but with the argument quoted as typed: '2x' must not
        // be read as 2.
        const char *message_part;
    } kCases[] = {
        {{"--scale"}, "--scale needs"},
        {{"--scale", "0"}, "not '0'"},
        {{"--scale", "17"}, "not '17'"},
        {{"--scale", "2x"}, "not '2x'"},
        {{"--scale", "-1"}, "not '-1'"},
        {{"--scale="}, "not ''"},
        {{"--registry"}, "--registry needs"},
        {{"--registry="}, "--registry needs"},
        {{"--portrait"}, "unknown option '--portrait'"},
        {{"extra"}, "unknown option 'extra'"},
        {{"--landscape=1"}, "takes no value"},
    };
    for (const auto &c : kCases) {
        options o;
        // Lies outside the accepted 1 to 16, so no option value could account for it.
        o.scale = 99; // must stay as it was
        std::string error;
        EXPECT_EQ(parse(c.args, &o, &error), parse_outcome::bad) << c.message_part;
        EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(o.scale, 99);
    }
}

} // namespace
} // namespace tavorin_sdl
