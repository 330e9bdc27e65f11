// Command line of the interactive host: --landscape, --scale N, --registry FILE, --help.
// Both "--scale N" and "--scale=N" are accepted; anything else is refused with one line.
#include "options.h"

#include <cstdlib>

namespace tavorin_sdl {

namespace {

// Parses a whole decimal number within 1..max_scale.
bool parse_scale(const std::string &text, int *scale) {
    // The three-character cap keeps the number far below what atoi could overflow on. It counts
    // leading zeros too: "016" passes as 16, "0016" is refused.
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    int value = std::atoi(text.c_str());
    // Zero is refused because options::scale uses 0 for "largest that fits". *scale is written
    // only on success.
    if (value < 1 || value > max_scale) return false;
    *scale = value;
    return true;
}

} // namespace

// Arguments are taken left to right and the first error or --help ends the parse, so "--help
// --bogus" gives help but "--bogus --help" gives bad. *out is written only on run, and a repeated
// option keeps its last value.
parse_outcome parse_options(int argc, const char *const *argv, options *out, std::string *error) {
    options result;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string name = arg, value;
        bool has_inline_value = false;
        size_t eq = arg.find('=');
        // The split is at the first '=', so "--registry=a=b.reg" names the file "a=b.reg". "-h=1"
        // lacks the double dash, stays whole and ends up as an unknown option.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            has_inline_value = true;
        }
        // Takes the option's value from "--name=value" or from the next argument.
        auto take_value = [&](const char *what) -> bool {
            // An inline value counts even when empty: "--scale=" must not swallow the next
            // argument.
            if (has_inline_value) return true;
            if (i + 1 >= argc) {
                *error = name + " needs " + what;
                return false;
            }
            // Moving i keeps the loop from reading the value as an option. The argument is taken
            // whatever it looks like, so "--scale --landscape" fails on the value "--landscape".
            value = argv[++i];
            return true;
        };

        if (name == "--help" || name == "-h") {
            if (has_inline_value) {
                *error = "--help takes no value";
                return parse_outcome::bad;
            }
            return parse_outcome::help;
        } else if (name == "--landscape") {
            if (has_inline_value) {
                *error = "--landscape takes no value";
                return parse_outcome::bad;
            }
            result.rotation = 90;
        } else if (name == "--scale") {
            if (!take_value("a whole number from 1 to 16")) return parse_outcome::bad;
            if (!parse_scale(value, &result.scale)) {
                *error = "--scale needs a whole number from 1 to 16, not '" + value + "'";
                return parse_outcome::bad;
            }
        } else if (name == "--registry") {
            if (!take_value("a .reg file")) return parse_outcome::bad;
            // An empty name would otherwise pass as "no file given" and quietly start with the
            // default settings.
            if (value.empty()) {
                *error = "--registry needs a .reg file";
                return parse_outcome::bad;
            }
            result.registry_file = value;
        } else {
            *error = "unknown option '" + arg + "'";
            return parse_outcome::bad;
        }
    }
    *out = result;
    return parse_outcome::run;
}

std::string usage_text() {
    // The 1..16 here and in the --scale messages is plain text, so a change to max_scale must be
    // repeated in each.
    return "Usage: tavorin [--landscape] [--scale N] [--registry FILE]\n"
           "Runs the converter on a device shown in a window.\n"
           "\n"
           "  --landscape      start the device turned to landscape (400 x 240)\n"
           "  --scale N        show each device pixel as N x N window pixels (1..16);\n"
           "                   default: the largest scale that fits the display\n"
           "  --registry FILE  load the device's settings from a .reg file; without it\n"
           "                   touch vibration is on at strength 2\n"
           "  --help           show this text\n"
           "\n"
           "Mouse (left button) or touch: the stylus. Keyboard: digits, '.', '-', space,\n"
           "Backspace, Left, Right, Home, End type into the focused field; Ctrl+V pastes.\n"
           "F1/F2: left/right soft key. Ctrl+R turns the device, Ctrl+Shift+R turns it back.\n";
}

} // namespace tavorin_sdl
