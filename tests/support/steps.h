// What a user does to the device, as a list of steps that either program harness can run:
// the replay harness writes them as script lines, the in-process harness feeds them to its
// device. Coordinates are device screen pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct step {
    enum kind {
        down,
        move,
        up,
        tap,
        drag,
        type,
        key,
        paste,
        softkey,
        rotate,
        wait,
        reg,
        unreg,
        decoy,
        look
    };
    kind what;
    std::vector<int64_t> numbers;   // points, moves, degrees, milliseconds, a registry value
    std::vector<std::string> words; // text, a key's name, a registry key and value name, a
                                    // window class and title
};

// Steps in order; + joins them.
struct steps {
    std::vector<step> list;
    steps() = default;
    steps(step s) : list{std::move(s)} {}
    steps &operator+=(const steps &more);
    steps operator+(const steps &more) const;
};

steps down(int x, int y);
steps move(int x, int y);
steps up(int x, int y);
steps tap(int x, int y);
// Down, n moves evenly to the second point, up there.
steps drag(int x1, int y1, int x2, int y2, int n);
// Each character as a key press: digits, '.', '-' and ' '.
steps type(const std::string &text);
// One key by name: backspace, space, left, right, home or end.
steps key(const std::string &name);
steps paste(const std::string &utf8);
// The soft keys of the menu bar: "Clear" on the left, "Exit" on the right.
steps tap_soft_key_left();
steps tap_soft_key_right();
steps rotate(int degrees);
// Moves the clock on, a millisecond at a time.
steps wait(int ms);
// Sets or removes a DWORD of the registry.
steps set_dword(const std::string &key, const std::string &name, uint32_t value);
steps remove_value(const std::string &key, const std::string &name);
// A top-level window of another program; only before the program starts.
steps decoy(const std::string &class_name, const std::string &title);
// A point where the harness looks at the screen (the replay harness: a dump).
steps look();

// The steps as replay script lines.
std::string script(const steps &s);

// Where the program keeps the settings it reads.
extern const char kPhoneKey[];     // IMEICountry
extern const char kVibrationKey[]; // TouchVibeOn, TouchVibeStrength

} // namespace test
