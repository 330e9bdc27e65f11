// Building steps and writing them as replay script lines.
#include "steps.h"

namespace test {

const char kPhoneKey[] = "HKEY_LOCAL_MACHINE\\System\\State\\Dastrel\\Phone";
const char kVibrationKey[] = "HKEY_CURRENT_USER\\ControlPanel\\VibeTonz";

// Appends at the end, keeping both orders; returning the object lets calls be chained.
steps &steps::operator+=(const steps &more) {
    list.insert(list.end(), more.list.begin(), more.list.end());
    return *this;
}

// Works on a copy, so neither operand changes and a + b + c lists its steps from left to right.
steps steps::operator+(const steps &more) const {
    steps out = *this;
    out += more;
    return out;
}

// The braces build a single step, which becomes a list of one through the converting constructor
// of steps. The builders below work the same way, so their results can be joined with + directly.
steps down(int x, int y) {
    return step{step::down, {x, y}, {}};
}
steps move(int x, int y) {
    return step{step::move, {x, y}, {}};
}
steps up(int x, int y) {
    return step{step::up, {x, y}, {}};
}
steps tap(int x, int y) {
    return step{step::tap, {x, y}, {}};
}
// The number of moves goes last, after both points: drag(300, 176, 300, 126, 5) is written as drag
// 300 176 300 126 5.
steps drag(int x1, int y1, int x2, int y2, int n) {
    return step{step::drag, {x1, y1, x2, y2, n}, {}};
}
steps type(const std::string &text) {
    return step{step::type, {}, {text}};
}
steps key(const std::string &name) {
    return step{step::key, {}, {name}};
}
steps paste(const std::string &utf8) {
    return step{step::paste, {}, {utf8}};
}
// The side is kept as a number, 0 for left and 1 for right; script turns it into the word.
steps tap_soft_key_left() {
    return step{step::softkey, {0}, {}};
}
steps tap_soft_key_right() {
    return step{step::softkey, {1}, {}};
}
steps rotate(int degrees) {
    return step{step::rotate, {degrees}, {}};
}
steps wait(int ms) {
    return step{step::wait, {ms}, {}};
}
// The value is widened to 64 bits unsigned, so 0xFFFFFFFF is written as 4294967295 and not as -1.
steps set_dword(const std::string &key, const std::string &name, uint32_t value) {
    return step{step::reg, {value}, {key, name}};
}
steps remove_value(const std::string &key, const std::string &name) {
    return step{step::unreg, {}, {key, name}};
}
steps decoy(const std::string &class_name, const std::string &title) {
    return step{step::decoy, {}, {class_name, title}};
}
steps look() {
    return step{step::look, {}, {}};
}

namespace {

// A word as one script token: quoted when it holds a blank or a quote, or is empty.
std::string token(const std::string &w) {
    // A backslash alone does not call for quotes, so kPhoneKey goes out bare with its single
    // backslashes.
    if (!w.empty() && w.find_first_of(" \t\"") == std::string::npos) return w;
    std::string out = "\"";
    for (char c : w) {
        // Inside quotes both the quote and the backslash are escaped, so the text a "b becomes "a
        // \"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string script(const steps &s) {
    // Indexed by step::kind, so the order must follow that enum exactly; a new kind needs its word
    // at the same place. The last entry differs in name: look is written as dump.
    static const char *const kCommands[] = {"down", "move", "up",    "tap",     "drag",
                                            "type", "key",  "paste", "softkey", "rotate",
                                            "wait", "reg",  "unreg", "decoy",   "dump"};
    std::string out;
    for (const step &st : s.list) {
        out += kCommands[st.what];
        // Words come before numbers, which gives a reg line its order of key, value name, value.
        for (const std::string &w : st.words)
            out += " " + token(w);
        if (st.what == step::softkey)
            out += st.numbers[0] == 0 ? " left" : " right";
        else
            for (int64_t n : st.numbers)
                out += " " + std::to_string(n);
        out += "\n";
    }
    return out;
}

} // namespace test
