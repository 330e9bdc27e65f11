// Touch vibration: the strength the settings give, and which touches of the dropdown
// buttons play the press and the release effect.
#include "behaviours.h"

namespace test {
namespace {

// The two effect blocks as the haptics trace shows them: the 68 bytes their header covers.
const std::string kPressBlock =
    "010002001400280000000700f1e001e20000ff200200007f0000820000001200"
    "540069006d0065006c0069006e0065000000300031005f0030d158cea4c2c0d0b8d20000";
const std::string kReleaseBlock =
    "010002001400280000000700f1e001e20000ff200100007f0000e20000001200"
    "540069006d0065006c0069006e0065000000300031005f0030d158cea4c2c0d0b8d20000";

const char kOff[] = "RegistryGetDWORD(TOUCHVIBE_VALUE) FAILED hr = 0x0, dwTouchVibOn = 0 ";
const char kOnMissing[] =
    "RegistryGetDWORD(TOUCHVIBE_VALUE) FAILED hr = 0x80070002, dwTouchVibOn = 0 ";
const char kStrengthMissing[] = "RegistryGetDWORD(TOUCHVIBESTRENGTH_VALUE) FAILED ";

steps on(uint32_t value) {
    return set_dword(kVibrationKey, "TouchVibeOn", value);
}
steps strength(uint32_t value) {
    return set_dword(kVibrationKey, "TouchVibeStrength", value);
}

// The calls of one effect played at the device property value.
std::vector<std::string> play(const std::string &block, const std::string &property) {
    return {"vibe ImmVibeSetDevicePropertyInt32 1 3 " + property,
            "vibe ImmVibeStopAllPlayingEffects 1", "vibe ImmVibePlayIVTEffect 1 " + block + " 0"};
}
std::vector<std::string> press(const std::string &property) {
    return play(kPressBlock, property);
}
std::vector<std::string> release(const std::string &property) {
    return play(kReleaseBlock, property);
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const point kUnit = unit_button();
// A point of the result list, above the raised input panel.
const point kList = {120, 250};
const steps kTapUnit = tap_unit_button();

} // namespace

// A press and a release of the unit button.
const std::vector<vibration_case> kStrengthCases = {
    {"Zero", on(1) + strength(0), kTapUnit, press("2000") + release("2000"), {}},
    {"One", on(1) + strength(1), kTapUnit, press("4000") + release("4000"), {}},
    {"Two", on(1) + strength(2), kTapUnit, press("6000") + release("6000"), {}},
    {"Three", on(1) + strength(3), kTapUnit, press("8000") + release("8000"), {}},
    {"Four", on(1) + strength(4), kTapUnit, press("10000") + release("10000"), {}},
    {"Hundred", on(1) + strength(100), kTapUnit, press("10000") + release("10000"), {}},
    {"Largest", on(1) + strength(0xffffffff), kTapUnit, press("10000") + release("10000"), {}},
    {"AnyOnValue", on(7) + strength(2), kTapUnit, press("6000") + release("6000"), {}},
    // The missing strength is reported at each touch, and the effect plays at 2000.
    {"Missing",
     on(1),
     kTapUnit,
     press("2000") + release("2000"),
     {kStrengthMissing, kStrengthMissing}},
};

const std::vector<vibration_case> kTouchCases = {
    {"TapOnTheUnitButton", on(1) + strength(3), kTapUnit, press("8000") + release("8000"), {}},
    {"TapOnTheCategoryButton",
     on(1) + strength(1),
     tap_category_button(),
     press("4000") + release("4000"),
     {}},
    // Press and release are tested apart, each at its own position.
    {"PressOutsideReleaseInside",
     on(1) + strength(3),
     down(kList) + move(kUnit.x, kUnit.y) + up(kUnit),
     release("8000"),
     {}},
    {"PressInsideReleaseOutside",
     on(1) + strength(3),
     down(kUnit) + move(kList.x, kList.y) + up(kList),
     press("8000"),
     {}},
    {"PressOutsideReleaseInsideWithoutMoving",
     on(1) + strength(1),
     down(kList) + up(kUnit),
     release("4000"),
     {}},
    {"PressInsideReleaseOutsideWithoutMoving",
     on(1) + strength(1),
     down(kUnit) + up(kList),
     press("4000"),
     {}},
    {"TapElsewhere", on(1) + strength(1), tap(60, 226), {}, {}},
    // Off, or the setting missing: each touch says why and nothing plays.
    {"SwitchedOff", on(0) + strength(3), kTapUnit, {}, {kOff, kOff}},
    {"OnMissing", strength(3), tap_category_button(), {}, {kOnMissing, kOnMissing}},
    // Nothing is cached: a change while the program runs applies from the next touch on.
    {"RemovedWhileRunning",
     on(1) + strength(2),
     down(kUnit) + remove_value(kVibrationKey, "TouchVibeOn") + up(kUnit),
     press("6000"),
     {kOnMissing}},
    {"TurnedOnWhileRunning",
     on(0),
     kTapUnit + on(1) + strength(3) + kTapUnit,
     press("8000") + release("8000"),
     {kOff, kOff}},
};

std::string without_result(const std::string &call) {
    size_t arrow = call.find(" -> ");
    return arrow == std::string::npos ? call : call.substr(0, arrow);
}

} // namespace test
