// Behaviours of the program that both harnesses check, one table each: the in-process
// harness (tests/program) reads the program's state after the steps, the replay harness
// (tests/replay_program) reads what tavorin-replay printed for the same steps. A row says
// what happens and what must be seen, never how a harness looks.
#pragma once

#include "steps.h"
#include "taps.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace test {

// Shown results: unit name -> the text in its result row ("" for an empty result).
using shown_values = std::vector<std::pair<std::string, std::string>>;

// The entry field's character rules, typed, keyed and pasted after start.
struct entry_case {
    const char *name;
    steps input;
    std::string text; // the field afterwards
    int caret;        // where the selection starts and ends
    shown_values values;
};
extern const std::vector<entry_case> kEntryCases;

// Conversions of a pasted text from a source unit, with the results shown.
struct conversion_case {
    const char *name;
    int category;
    int source; // slot of the source unit
    std::string text;
    shown_values values;
};
extern const std::vector<conversion_case> kConversionCases;
// The steps that choose the case's category and source unit and paste its text.
steps input_of(const conversion_case &c);

// The regional factors of "ton" and "gallon", chosen by IMEICountry when the window is
// created: 1 kg in tons and 1 m³ in gallons.
struct region_case {
    const char *name;
    steps before; // before the program starts
    steps after;  // right after it started
    const char *ton;
    const char *gallon;
    double ton_factor;
    double gallon_factor;
};
extern const std::vector<region_case> kRegionCases;
// Shows 1 kg (first look) and then 1 m³ (second look) in portrait.
steps region_input();

// Touch vibration: the registry settings at start and the touches after it, with the
// haptics calls (trace lines without what they hand back) and the debug lines they give.
struct vibration_case {
    const char *name;
    steps before;
    steps touches;
    std::vector<std::string> calls;
    std::vector<std::string> debug;
};
extern const std::vector<vibration_case> kStrengthCases;
extern const std::vector<vibration_case> kTouchCases;
// A vibration call without its " -> N" tail.
std::string without_result(const std::string &call);

// Drag scrolling of the result list and its rebound: the list's offset at every look.
struct rebound_case {
    const char *name;
    orientation start;
    steps setup;       // after start
    int client_height; // of the main window once set up
    steps gesture;     // with looks
    std::vector<int> offsets;
};
extern const std::vector<rebound_case> kReboundCases;
// The top of the first result row at offset 0.
int result_top(orientation o);

// Single instance: a window of another program found at start.
struct instance_case {
    const char *name;
    const char *class_name;
    const char *title;
    bool counts; // the program takes it for a running copy of itself
};
extern const std::vector<instance_case> kInstanceCases;

// Where the windows sit in each orientation, with the input panel up and then lowered by
// the menu bar's keyboard button. Rectangles are left, top, right, bottom on the screen.
struct rect {
    int left, top, right, bottom;
};
struct rotation_case {
    const char *name;
    int start_degrees;
    steps after; // turns after start
    int width, height, degrees;
    rect main, edit, panel, main_lowered;
    const char *first_name; // the `text` line of the first result row's unit name
};
extern const std::vector<rotation_case> kRotationCases;
orientation orientation_of(const rotation_case &c);

// Parameterised tests print a row by its name; gtest finds this through the row's namespace.
template <typename Row>
auto operator<<(std::ostream &os, const Row &row) -> decltype(os << row.name) {
    return os << row.name;
}

// The name of a row for gtest's listing.
template <typename Info> std::string row_name(const Info &info) {
    return info.param.name;
}

} // namespace test
