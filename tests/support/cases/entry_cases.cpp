// The entry field's character rules: what each typed, keyed or pasted input leaves in the
// field and in the results.
#include "behaviours.h"

namespace test {
namespace {

// Choosing a category in portrait hides the field, which loses the focus: it is tapped
// before typing.
const steps kTemperature = choose_category(temperature) + tap_entry_field();
const steps kHome = key("home");
const steps kEnd = key("end");
const steps kLeft = key("left");
const steps kSpace = key("space");
const steps kBack = key("backspace");

} // namespace

const std::vector<entry_case> kEntryCases = {
    // A leading zero takes no digit after it, nor in front of it.
    {"ZeroSwallowsAFollowingDigit", type("05"), "0", 1, {{"mm", "0"}, {"cm", "0"}}},
    {"NoDigitInFrontOfALeadingZero", type("0") + kHome + type("5"), "0", 0, {}},
    {"PointAfterZero", type("0.5"), "0.5", 3, {{"mm", "0.5"}, {"cm", "0.05"}}},
    {"ZeroRuleLooksAtTheFirstCharacterOnly",
     kTemperature + type("-05"),
     "-05",
     3,
     {{"°C", "-5"}, {"K", "268.15"}}},
    // One point, anywhere; alone it counts as zero.
    {"PointBetweenDigits", type("12") + kLeft + type("."), "1.2", 3, {{"mm", "1.2"}}},
    {"SecondPointRefused", type("1.2.3"), "1.23", 4, {{"mm", "1.23"}}},
    {"SecondPointRightAfterTheFirstRefused", type("12") + kLeft + type(".."), "1.2", 3, {}},
    {"LonePointCountsAsZero", type("."), ".", 1, {{"mm", "0"}, {"mile", "0"}}},
    // A minus only in temperature, only in front, only once.
    {"MinusRefusedInLength", type("-5"), "5", 1, {}},
    {"MinusRefusedOutsideTemperature", type("5") + kHome + type("-"), "5", 0, {{"mm", "5"}}},
    {"MinusRefusedInFrontInWeight",
     choose_category(weight) + tap_entry_field() + type("5") + kHome + type("-"),
     "5",
     0,
     {}},
    {"MinusInFrontInTemperature",
     kTemperature + type("5") + kHome + type("-"),
     "-5",
     2,
     {{"°C", "-5"}, {"°F", "23"}, {"K", "268.15"}}},
    {"MinusAtTheEndRefused", kTemperature + type("5-"), "5", 1, {{"°C", "5"}}},
    {"SecondMinusRefused",
     kTemperature + type("5") + kHome + type("-") + kHome + type("-"),
     "-5",
     0,
     {{"°C", "-5"}}},
    {"NothingInFrontOfAMinus",
     kTemperature + type("5") + kHome + type("-") + kHome + type("3."),
     "-5",
     0,
     {{"°C", "-5"}}},
    {"NoPointInFrontOfAMinus",
     kTemperature + type("5") + kHome + type("-") + kHome + type("."),
     "-5",
     0,
     {}},
    {"PointAfterAMinus",
     kTemperature + type("5") + kHome + type("-") + kEnd + type("."),
     "-5.",
     3,
     {{"°C", "-5"}}},
    {"LoneMinusCountsAsZero",
     kTemperature + type("-"),
     "-",
     1,
     {{"°C", "0"}, {"°F", "32"}, {"K", "273.15"}}},
    {"HundredCelsius", kTemperature + type("100"), "100", 3, {{"°F", "212"}, {"K", "373.15"}}},
    // A space types nothing and swallows the next backspace.
    {"SpaceSwallowsTheNextBackspace", type("12") + kSpace + kBack, "12", 2, {{"mm", "12"}}},
    {"SwallowedBackspaceLeavesTheDigitTypedAfterTheSpace",
     kSpace + type("3") + kBack,
     "3",
     1,
     {{"mm", "3"}}},
    {"SwallowSurvivesOtherKeys", kSpace + type("123") + kBack, "123", 3, {}},
    {"SecondBackspaceDeletes", type("12") + kSpace + kBack + kBack, "1", 1, {{"mm", "1"}}},
    {"BackspaceAfterTheSwallowedOneDeletes", kSpace + type("5") + kBack + kBack, "", 0, {}},
    {"BackspaceDeletes", type("12") + kBack, "1", 1, {}},
    // At most eight typed; the point and the minus still fit past them.
    {"AtMostEightTyped", type("123456789"), "12345678", 8, {{"mm", "12345678"}, {"km", "12.35"}}},
    {"PointStillAddedAtEight", type("12345678."), "12345678.", 9, {{"mm", "12345678"}}},
    {"MinusAndPointMakeTen",
     kTemperature + type("12345678") + kHome + type("-") + kEnd + type("."),
     "-12345678.",
     10,
     {{"°C", "-12345678"}}},
    {"PointThenMinusMakeTen",
     kTemperature + type("12345678.") + kHome + type("-"),
     "-12345678.",
     10,
     {}},
    // Pasting is not filtered, but cut to the limit and put at the caret.
    {"PasteCutToTheLimit", paste("98765432123"), "98765432", 8, {{"mm", "98765432"}}},
    {"PasteAtTheCaret", type("12") + kHome + paste("9"), "912", 1, {{"mm", "912"}}},
    {"PasteIsNotFiltered", paste("-3.5"), "-3.5", 4, {}},
    // A pasted letter enters the text; its numeric prefix counts, letters inside stay, and
    // the next key of any kind removes a letter before the caret first.
    {"PastedLetterCountsByTheNumericPrefix", paste("12a"), "12a", 3, {{"mm", "12"}}},
    {"LettersInsideStay", paste("1e5"), "1e5", 3, {}},
    {"LetterGoesAtTheNextDigit", paste("12a") + type("3"), "123", 3, {{"mm", "123"}}},
    {"CapitalLetterGoesAtTheNextDigit", paste("7Z") + type("8"), "78", 2, {}},
    {"Characters91To96CountAsLetters", paste("4_") + type("1"), "41", 2, {}},
    {"LetterGoesAtTheNextPoint", paste("12a") + type("."), "12.", 3, {}},
    {"LetterGoesAtTheNextBackspace", paste("12a") + kBack, "1", 1, {{"mm", "1"}}},
    {"LetterGoesAtTheNextSpace", paste("12a") + kSpace, "12", 2, {{"mm", "12"}}},
    {"LetterGoesAtASpaceThatSwallows", paste("5x") + kSpace + type("6") + kBack, "56", 2, {}},
    // "Clear" and a new category empty the field; the same category keeps it. The field,
    // hidden while the category was chosen, is tapped to give it the focus back.
    {"ClearEmpties", type("12") + tap_soft_key_left(), "", 0, {{"mm", ""}, {"mile", ""}}},
    {"TypingAfterClear",
     type("12") + tap_soft_key_left() + type("3"),
     "3",
     1,
     {{"mm", "3"}, {"cm", "0.3"}}},
    {"AnotherCategoryEmptiesTheField",
     type("12") + choose_category(weight) + tap_entry_field(),
     "",
     0,
     {{"mg", ""}, {"kg", ""}}},
    {"TheSameCategoryKeepsTheText",
     type("12") + choose_category(length) + tap_entry_field(),
     "12",
     2,
     {{"mm", "12"}}},
    {"SwallowSurvivesACategoryChange",
     kSpace + choose_category(weight) + tap_entry_field() + type("4") + kBack,
     "4",
     1,
     {}},
};

} // namespace test
