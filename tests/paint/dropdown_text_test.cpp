// What the open dropdowns write: category names in white, unit names in black, the
// pressed row's name again in white, each in its row's text rectangle, moving by whole
// rows with the scroll offset.
#include "dump_text.h"
#include "screen_probe.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

const char kWhite[] = "#ffffff";
const char kBlack[] = "#000000";
constexpr int kNone = -1;

std::string CategoryRowText(int nOrient, int r, const char *colour, int nCategory)
{
    return nOrient == 0 ? TextLine(50, 44 + 42 * r, 200, 86 + 42 * r, colour, 25,
                                   test::category_names()[nCategory])
                        : TextLine(50, 40 + 35 * r, 200, 75 + 35 * r, colour, 25,
                                   test::category_names()[nCategory]);
}

std::string UnitRowText(int nOrient, int b, const char *colour, int nCategory, int nUnit)
{
    const std::string &name = test::unit_names()[nCategory][nUnit];
    return nOrient == 0 ? TextLine(100, 94 + 42 * b, 220, 136 + 42 * b, colour, 25, name)
                        : TextLine(225, 40 + 35 * b, 380, 75 + 35 * b, colour, 25, name);
}

// The category dropdown: nRows names from category nFirst, then the pressed row's.
std::vector<std::string> CategoryList(int nOrient, int nFirst, int nPressed)
{
    int nRows = nOrient == 0 ? 5 : 4;
    std::vector<std::string> lines;
    for (int r = 0; r < nRows; r++)
        lines.push_back(CategoryRowText(nOrient, r, kWhite, nFirst + r));
    if (nPressed != kNone)
        lines.push_back(CategoryRowText(nOrient, nPressed, kWhite, nFirst + nPressed));
    return lines;
}

// The unit dropdown: the names of rows 0 to nRows - 1 from unit nFirst, then the pressed
// row's.
std::vector<std::string> UnitList(int nOrient, int nCategory, int nFirst, int nRows, int nPressed)
{
    std::vector<std::string> lines;
    for (int b = 0; b < nRows; b++)
        lines.push_back(UnitRowText(nOrient, b, kBlack, nCategory, nFirst + b));
    if (nPressed != kNone)
        lines.push_back(UnitRowText(nOrient, nPressed, kWhite, nCategory, nFirst + nPressed));
    return lines;
}

struct ListTextCase
{
    const char *name;
    int nOrient;
    std::string steps; // script lines after `start`
    std::vector<std::string> lines;
};

void PrintTo(const ListTextCase &c, std::ostream *os)
{
    *os << c.name;
}

class DropdownText : public ::testing::TestWithParam<ListTextCase>
{
};

TEST_P(DropdownText, LinesOfTheLastPaint)
{
    const ListTextCase &c = GetParam();
    ReplayRun r = RunAndExit(std::string(RotateLine(c.nOrient)) + "start\n" + c.steps + "dump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    EXPECT_EQ(DropdownLines(r.LastDump()), c.lines) << r.Text();
}

// A press held on a row: the highlight shows until the finger lifts.
std::string Press(int nOrient, bool bUnit, int nRow)
{
    test::orientation o = Orient(nOrient);
    return script(down(bUnit ? test::unit_row(nRow, o) : test::category_row(nRow, o)));
}

// Landscape category list strokes, away from the rows' hit rectangles.
std::string StrokeCategories(int nPixels)
{
    return script(drag(300, 176, 300, 176 - nPixels, 5));
}

const ListTextCase kListTexts[] = {
    {"CategoriesPortrait", 0, script(tap_category_button(Orient(0))), CategoryList(0, 0, kNone)},
    {"CategoriesPortraitPressed", 0, script(tap_category_button(Orient(0))) + Press(0, false, 2),
     CategoryList(0, 0, 2)},
    {"CategoriesLandscape", 1, script(tap_category_button(Orient(1))), CategoryList(1, 0, kNone)},
    // Below a whole row of offset the rows still show categories 0 to 3.
    {"CategoriesLandscapeOffset34", 1,
     script(tap_category_button(Orient(1))) + StrokeCategories(34), CategoryList(1, 0, kNone)},
    {"CategoriesLandscapeOffset35", 1,
     script(tap_category_button(Orient(1))) + StrokeCategories(50), CategoryList(1, 1, kNone)},
    {"CategoriesLandscapeOffset35Pressed", 1,
     script(tap_category_button(Orient(1))) + StrokeCategories(50) + Press(1, false, 1),
     CategoryList(1, 1, 1)},
    // Portrait writes rows 0 to 4 of the text window.
    {"UnitsPortrait", 0, script(tap_unit_button(Orient(0))), UnitList(0, 0, 0, 5, kNone)},
    {"UnitsPortraitPressed", 0, script(tap_unit_button(Orient(0))) + Press(0, true, 1),
     UnitList(0, 0, 0, 5, 1)},
    {"UnitsPortraitAtTheEnd", 0,
     script(tap_unit_button(Orient(0))) + script(scroll_unit_list_to_end(Orient(0))),
     UnitList(0, 0, 3, 5, kNone)},
    {"NineUnitsPortraitAtTheEndPressed", 0,
     script(choose_category(3, Orient(0))) + script(tap_unit_button(Orient(0))) +
         script(scroll_unit_list_to_end(Orient(0))) + Press(0, true, 4),
     UnitList(0, 3, 4, 5, 4)},
    // Landscape's text window admits rows 4 to 6 too, below the four row backgrounds.
    {"UnitsLandscape", 1, script(tap_unit_button(Orient(1))), UnitList(1, 0, 0, 7, kNone)},
    {"NineUnitsLandscape", 1,
     script(choose_category(3, Orient(1))) + script(tap_unit_button(Orient(1))),
     UnitList(1, 3, 0, 7, kNone)},
    // Scrolled to the end only the rows that still have a unit are written.
    {"UnitsLandscapeAtTheEnd", 1,
     script(tap_unit_button(Orient(1))) + script(scroll_unit_list_to_end(Orient(1))),
     UnitList(1, 0, 4, 4, kNone)},
    {"NineUnitsLandscapeAtTheEndPressed", 1,
     script(choose_category(3, Orient(1))) + script(tap_unit_button(Orient(1))) +
         script(scroll_unit_list_to_end(Orient(1))) + Press(1, true, 1),
     UnitList(1, 3, 5, 4, 1)},
    {"ThreeUnitsPortrait", 0,
     script(choose_category(4, Orient(0))) + script(tap_unit_button(Orient(0))),
     UnitList(0, 4, 0, 3, kNone)},
    // Visible rows 3 and 4 hold no temperature unit: a press there highlights nothing.
    {"ThreeUnitsPortraitPressedBelowTheUnits", 0,
     script(choose_category(4, Orient(0))) + script(tap_unit_button(Orient(0))) + Press(0, true, 3),
     UnitList(0, 4, 0, 3, kNone)},
    {"ThreeUnitsLandscapePressed", 1,
     script(choose_category(4, Orient(1))) + script(tap_unit_button(Orient(1))) + Press(1, true, 2),
     UnitList(1, 4, 0, 3, 2)},
    // Closed dropdowns write nothing after the unit title.
    {"NothingOpen", 0, "", {}},
};

INSTANTIATE_TEST_SUITE_P(States, DropdownText, ::testing::ValuesIn(kListTexts),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
