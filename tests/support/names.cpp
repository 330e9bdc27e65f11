// The catalogue's names.
#include "names.h"

namespace test {

// A name's position is its category number: it agrees with the category enum in taps.h and picks
// the row in unit_names.
const std::vector<std::string> &category_names() {
    static const std::vector<std::string> names = {"Length", "Weight", "Area", "Volume",
                                                   "Temperature"};
    return names;
}

// Outer rows follow category_names. Row lengths feed unit_count, 8 for Length and 3 for
// Temperature, so adding a unit changes what the tests count.
const std::vector<std::vector<std::string>> &unit_names() {
    static const std::vector<std::vector<std::string>> names = {
        {"mm", "cm", "m", "km", "in", "ft", "yard", "mile"},
        {"mg", "g", "kg", "ton", "pound", "grain", "oz"},
        {"m²", "are", "ft²", "yd²", "acre", "hectare"},
        {"mℓ", "ℓ", "cm³", "m³", "in³", "ft³", "yd³", "gallon", "cc"},
        {"°C", "°F", "K"},
    };
    return names;
}

} // namespace test
