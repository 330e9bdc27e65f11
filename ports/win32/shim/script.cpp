// The replay script on a desktop: the replay host's commands that drive and observe the
// program (rotate, reg, unreg, start, down, move, up, tap, drag, type, key, paste, softkey,
// wait, dump, trace), in its syntax: one command a line, `#` starts a comment, tokens
// separated by blanks, double-quoted with `\"` and `\\` inside. The pixel commands (shot,
// probe) are taken and do nothing: the desktop's pixels are not the device's. Commands of
// the device's files and decoys are refused. The script is read and checked whole before
// the program starts.
#include "shim.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace shim {

namespace {

// One script line split into words. load_script queues it only after checking its word count
// against shapes, so the code that runs it indexes args without checking again.
struct command {
    std::vector<std::string> args; // args[0] is the name
};

// Filled by load_script and emptied from the front, first by run_before_start and then by
// run_next_command.
std::deque<command> commands;
// The steps left of the command that runs; each runs when the program is idle.
std::deque<std::function<void()>> steps;

// Splits one line into tokens, appending them to out. A blank or comment-only line succeeds with
// no tokens; false comes back only for a quote left open. For example, `type "a \"b" # x` gives
// `type` and `a "b`.
bool tokenize(const std::string &text, std::vector<std::string> &out, std::string &error) {
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            i++;
            continue;
        }
        // Checked only where a token would begin, so `a#b` stays one token and a `#` inside quotes
        // is plain text.
        if (c == '#') break;
        std::string token;
        if (c == '"') {
            i++;
            bool closed = false;
            while (i < text.size()) {
                // A backslash keeps whatever character follows it, not just a quote or another
                // backslash. As the last character of the line it has nothing to escape and is
                // taken literally.
                if (text[i] == '\\' && i + 1 < text.size()) {
                    token += text[i + 1];
                    i += 2;
                } else if (text[i] == '"') {
                    closed = true;
                    i++;
                    break;
                } else {
                    token += text[i++];
                }
            }
            if (!closed) {
                error = "an unclosed quote";
                return false;
            }
        } else {
            // Here a quote is an ordinary character: `a"b` is one token with the quote in it.
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                token += text[i++];
        }
        out.push_back(token);
    }
    return true;
}

// A command name and the exact number of arguments after it, the name itself not counted.
struct shape {
    const char *name;
    size_t args;
};
const shape shapes[] = {
    {"rotate", 1},  {"reg", 3},  {"unreg", 2}, {"start", 0}, {"down", 2}, {"move", 2},
    {"up", 2},      {"tap", 2},  {"drag", 5},  {"type", 1},  {"key", 1},  {"paste", 1},
    {"softkey", 1}, {"wait", 1}, {"dump", 0},  {"trace", 1}, {"shot", 1}, {"probe", 2},
};

// Base 0 lets the script write 16 as 16, 0x10 or 020; a leading zero means octal. Text that is no
// number gives 0.
long number(const std::string &s) {
    return std::strtol(s.c_str(), nullptr, 0);
}

void press(unsigned vk, wchar_t ch) {
    queue_key(vk, ch);
}

// Letters use the capital's code as their key, so `a` and `A` press the same key and differ in the
// character passed along. Characters outside these ranges are dropped silently.
void type_char(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        press(c, c);
    else if (c == L'.')
        press(VK_OEM_PERIOD, c);
    else if (c == L'-')
        press(VK_OEM_MINUS, c);
    else if (c == L' ')
        press(VK_SPACE, c);
    else if (c >= L'a' && c <= L'z')
        press(c - 32, c);
    else if (c >= L'A' && c <= L'Z')
        press(c, c);
}

// Matches the root's name without regard to case and puts the rest of the path in sub. For
// `hkcu\Software\X` it returns HKEY_CURRENT_USER and sub is `Software\X`. An unknown root returns
// null and leaves sub as it was.
HKEY split_key(const std::string &key, std::wstring &sub) {
    static const struct {
        const char *prefix;
        HKEY root;
    } roots[] = {{"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER},
                 {"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE},
                 {"HKCU\\", HKEY_CURRENT_USER},
                 {"HKLM\\", HKEY_LOCAL_MACHINE}};
    for (const auto &r : roots) {
        size_t n = std::string(r.prefix).size();
        if (_strnicmp(key.c_str(), r.prefix, n) == 0) {
            sub = to_wide(key.substr(n));
            return r.root;
        }
    }
    return nullptr;
}

void set_registry(const command &c) {
    std::wstring sub;
    HKEY root = split_key(c.args[1], sub);
    if (!root) return;
    std::wstring name = to_wide(c.args[2]);
    // unreg has no value argument, so it must return before args[3] is read below.
    if (c.args[0] == "unreg") {
        RegDeleteKeyValueW(root, sub.c_str(), name.c_str());
        return;
    }
    DWORD value = (DWORD)std::strtoul(c.args[3].c_str(), nullptr, 0);
    RegSetKeyValueW(root, sub.c_str(), name.c_str(), REG_DWORD, &value, sizeof value);
}

void paste(const std::wstring &text) {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        // The extra character is for the terminating zero that CF_UNICODETEXT requires.
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        if (mem) {
            wchar_t *p = (wchar_t *)GlobalLock(mem);
            std::copy(text.begin(), text.end(), p);
            p[text.size()] = 0;
            GlobalUnlock(mem);
            // Once this succeeds the system owns the memory, so it must not be freed here.
            SetClipboardData(CF_UNICODETEXT, mem);
        }
        CloseClipboard();
    }
    if (HWND focus = GetFocus()) SendMessageW(focus, WM_PASTE, 0, 0);
}

// Turns a command into its steps: input is queued at once; a wait is one step a millisecond.
void plan(const command &c) {
    const std::string &name = c.args[0];
    if (name == "rotate") {
        int degrees = (int)number(c.args[1]);
        // The queued actions capture by value, because the command they come from may be gone when
        // they run.
        queue_action([degrees]() { turn_screen(degrees); });
    } else if (name == "reg" || name == "unreg") {
        set_registry(c);
    } else if (name == "down" || name == "move" || name == "up") {
        UINT m = name == "down" ? WM_LBUTTONDOWN : name == "move" ? WM_MOUSEMOVE : WM_LBUTTONUP;
        queue_stylus(m, (int)number(c.args[1]), (int)number(c.args[2]));
    } else if (name == "tap") {
        queue_stylus(WM_LBUTTONDOWN, (int)number(c.args[1]), (int)number(c.args[2]));
        queue_stylus(WM_LBUTTONUP, (int)number(c.args[1]), (int)number(c.args[2]));
    } else if (name == "drag") {
        int x1 = (int)number(c.args[1]), y1 = (int)number(c.args[2]);
        int x2 = (int)number(c.args[3]), y2 = (int)number(c.args[4]);
        long moves = number(c.args[5]);
        queue_stylus(WM_LBUTTONDOWN, x1, y1);
        // Moves are evenly spaced and rounded: from x 10 to 20 in 4 moves gives 13, 15, 18, 20.
        // With a count of zero or less the loop is skipped, so nothing divides by zero and the
        // stylus goes down at the start and up at the end.
        for (long i = 1; i <= moves; i++) {
            double t = (double)i / (double)moves;
            int x = (int)(x1 + (x2 - x1) * t + (x2 >= x1 ? 0.5 : -0.5));
            int y = (int)(y1 + (y2 - y1) * t + (y2 >= y1 ? 0.5 : -0.5));
            // The last move lands on the end point exactly, whatever the rounding gave.
            if (i == moves) x = x2, y = y2;
            queue_stylus(WM_MOUSEMOVE, x, y);
        }
        queue_stylus(WM_LBUTTONUP, x2, y2);
    } else if (name == "type") {
        for (wchar_t ch : to_wide(c.args[1]))
            type_char(ch);
    } else if (name == "key") {
        static const struct {
            const char *name;
            unsigned vk;
            wchar_t ch;
        } keys[] = {{"backspace", VK_BACK, 8}, {"space", VK_SPACE, L' '}, {"left", VK_LEFT, 0},
                    {"right", VK_RIGHT, 0},    {"home", VK_HOME, 0},      {"end", VK_END, 0}};
        for (const auto &k : keys)
            if (c.args[1] == k.name) press(k.vk, k.ch);
    } else if (name == "paste") {
        std::wstring text = to_wide(c.args[1]);
        queue_action([text]() { paste(text); });
    } else if (name == "softkey") {
        int which = c.args[1] == "left" ? 0 : 1;
        queue_action([which]() { press_softkey(which); });
    } else if (name == "wait") {
        long ms = number(c.args[1]);
        // Separate steps return control to the caller after every millisecond, instead of passing
        // the whole wait in one call.
        for (long i = 0; i < ms; i++)
            steps.push_back([]() { advance_clock_one_ms(); });
    } else if (name == "dump") {
        // Written during the call itself, not queued, so it shows the state at this moment.
        for (const std::string &line : dump_lines())
            emit(line);
    } else if (name == "trace") {
        set_tracing(c.args[1] == "on");
    }
}

} // namespace

// Stops at the first bad line and names it in error, counting from 1; the commands before it are
// already queued by then.
bool load_script(const std::wstring &path, std::string &error) {
    FILE *f = _wfopen(path.c_str(), L"rb");
    if (!f) {
        error = "cannot open the script";
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    int line = 0;
    size_t start = 0;
    // When the last line has no newline, end is the text's size and start then passes it, which
    // ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        line++;
        command c;
        std::string message;
        if (!tokenize(text.substr(start, end - start), c.args, message)) {
            error = "line " + std::to_string(line) + ": " + message;
            return false;
        }
        if (!c.args.empty()) {
            const shape *found = nullptr;
            for (const shape &s : shapes)
                if (c.args[0] == s.name) found = &s;
            if (!found || c.args.size() != found->args + 1) {
                error =
                    "line " + std::to_string(line) + ": not a command the shim runs: " + c.args[0];
                return false;
            }
            commands.push_back(c);
        }
        start = end + 1;
    }
    return true;
}

// The commands before the first that needs the program: the starting orientation, the
// registry and the message trace.
void run_before_start() {
    // The rotation is set directly instead of through turn_screen, so no window is moved or
    // notified. A `start` is consumed and ends the phase; any other command ends it too but stays
    // queued for run_next_command.
    while (!commands.empty()) {
        const command &c = commands.front();
        if (c.args[0] == "rotate")
            set_rotation((int)number(c.args[1]));
        else if (c.args[0] == "trace")
            set_tracing(c.args[1] == "on");
        else if (c.args[0] == "reg" || c.args[0] == "unreg")
            set_registry(c);
        else if (c.args[0] == "start") {
            commands.pop_front();
            return;
        } else
            return;
        commands.pop_front();
    }
}

// Does one piece of work per call and returns false once both queues are empty. Pending steps go
// first, so a command after a `wait` runs only when the wait is over.
bool run_next_command() {
    for (;;) {
        if (!steps.empty()) {
            // Taken off the queue before it runs, so the step never finds itself still waiting
            // there.
            std::function<void()> step = std::move(steps.front());
            steps.pop_front();
            step();
            return true;
        }
        if (commands.empty()) return false;
        // Copied because pop_front destroys the queued one.
        command c = commands.front();
        commands.pop_front();
        // Any `start` still in the queue is skipped without using up the call.
        if (c.args[0] == "start") continue;
        plan(c);
        return true;
    }
}

} // namespace shim
