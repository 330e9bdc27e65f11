// The regional factors: IMEICountry 31 selects the other ton and gallon, read once when the
// window is created.
#include "behaviours.h"

namespace test {
namespace {

const double kTon = 0.001, kGallon = 264.18;
const double kTon31 = 0.0009842065276, kGallon31 = 219.97;

steps country(uint32_t value) {
    return set_dword(kPhoneKey, "IMEICountry", value);
}

} // namespace

const std::vector<region_case> kRegionCases = {
    {"Unset", {}, {}, "0.001", "264.18", kTon, kGallon},
    {"ThirtyOne", country(31), {}, "0.000984207", "219.97", kTon31, kGallon31},
    {"Thirty", country(30), {}, "0.001", "264.18", kTon, kGallon},
    {"ThirtyTwo", country(32), {}, "0.001", "264.18", kTon, kGallon},
    {"Removed",
     country(31) + remove_value(kPhoneKey, "IMEICountry"),
     {},
     "0.001",
     "264.18",
     kTon,
     kGallon},
    // The catalogue is loaded once, when the window is created.
    {"SetAfterStart", {}, country(31), "0.001", "264.18", kTon, kGallon},
};

steps region_input() {
    return choose_category(weight) + choose_unit(2, unit_count(weight)) + tap_entry_field() +
           type("1") + look() + choose_category(volume) + choose_unit(3, unit_count(volume)) +
           tap_entry_field() + type("1") + look();
}

} // namespace test
