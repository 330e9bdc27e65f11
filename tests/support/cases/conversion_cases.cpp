// Conversions of typed values into every unit of their category.
#include "behaviours.h"

namespace test {

// Each row pairs a pasted text and its source slot with the result strings expected for it. Slots
// count from 0 in the category's unit order, so length slot 3 is km and pasting 1 must show 1000
// for m. A row may name only some units; OneMillimetre leaves out ft and yard. input_of turns a
// row into the steps that harnesses run before comparing the results.
const std::vector<conversion_case> kConversionCases = {
    {"OneKilometre",
     length,
     3,
     "1",
     {{"mm", "1000000"},
      {"cm", "100000"},
      {"m", "1000"},
      {"km", "1"},
      {"in", "39370.08"},
      {"ft", "3280.84"},
      {"yard", "1093.61"},
      {"mile", "0.62"}}},
    {"OneMillimetre",
     length,
     0,
     "1",
     {{"cm", "0.1"},
      {"m", "0.001"},
      {"km", "0.000001"},
      {"in", "0.039370079"},
      {"mile", "0.000000621"}}},
    {"TenthOfAnInchInItsOwnRow", length, 4, "0.1", {{"in", "0.1"}}},
    {"OneMilligramInTons", weight, 0, "1", {{"ton", "0.000000001"}}},
    {"OneKilogram",
     weight,
     2,
     "1",
     {{"mg", "1000000"}, {"pound", "2.2"}, {"grain", "15432"}, {"oz", "35.27"}}},
    {"OneHectare", area, 5, "1", {{"m²", "10000"}, {"are", "100"}, {"acre", "2.47"}}},
    {"OneGallonInLitres", volume, 7, "1", {{"ℓ", "3.79"}, {"m³", "0.003785298"}}},
    {"OneCubicMetre", volume, 3, "1", {{"mℓ", "1000000"}, {"in³", "61027"}, {"cc", "1000000"}}},
    {"HundredCelsius", temperature, 0, "100", {{"°C", "100"}, {"°F", "212"}, {"K", "373.15"}}},
    {"ZeroKelvin", temperature, 2, "0", {{"°C", "-273.15"}, {"°F", "-459.67"}, {"K", "0"}}},
    {"MinusFortyCelsius", temperature, 0, "-40", {{"°F", "-40"}, {"K", "233.15"}}},
    {"TwoHundredTwelveFahrenheit",
     temperature,
     1,
     "212",
     {{"°C", "100"}, {"°F", "212"}, {"K", "373.15"}}},
    {"LoneMinusIsZeroCelsius", temperature, 0, "-", {{"°C", "0"}, {"°F", "32"}, {"K", "273.15"}}},
    {"LonePointIsZero", length, 3, ".", {{"mm", "0"}, {"mile", "0"}}},
    {"MinusAndPointIsZero", temperature, 2, "-.", {{"K", "0"}, {"°C", "-273.15"}}},
    {"NumericPrefixCounts", length, 3, "2x", {{"m", "2000"}}},
    {"NegativeLengthTakesNineDecimals", length, 3, "-1", {{"m", "-1000"}}},
};

steps input_of(const conversion_case &c) {
    steps s;
    // Length is the category at start, so its rows skip this step.
    if (c.category != length) s += choose_category(c.category);
    // Slot 0 is already the source unit. Slots belong to the chosen category, so this follows that
    // choice: OneGallonInLitres picks volume, then slot 7 of nine.
    if (c.source != 0) s += choose_unit(c.source, unit_count(c.category));
    // A category chosen in portrait took the focus from the field.
    if (c.category != length) s += tap_entry_field();
    // The paste comes last because a new category empties the field. Pasting bypasses the typing
    // filter, so -1 reaches a length row whole.
    return s + paste(c.text);
}

} // namespace test
