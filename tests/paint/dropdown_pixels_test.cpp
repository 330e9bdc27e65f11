// Pixels of the open dropdowns: the top line, the shadow under the last row, and the row
// backgrounds and pressed highlight the skin images give.
#include "screen_probe.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

const Rgb kLine = {107, 105, 107};

// Portrait and landscape taps that open the three-unit (temperature) unit dropdown.
std::string OpenThreeUnits(int nOrient)
{
    return script(choose_category(4, Orient(nOrient))) + script(tap_unit_button(Orient(nOrient)));
}

struct TopLineCase
{
    const char *name;
    int nOrient;
    std::string steps;
    int y, left, right; // the line's pixels are [left, right) on row y
};

void PrintTo(const TopLineCase &c, std::ostream *os)
{
    *os << c.name;
}

class TopLine : public ::testing::TestWithParam<TopLineCase>
{
};

// A one-pixel line along the dropdown's top; its end point is not drawn.
TEST_P(TopLine, SpansTheListTop)
{
    const TopLineCase &c = GetParam();
    ReplayRun r = RunAndExit(std::string(RotateLine(c.nOrient)) + "start\n" + c.steps +
                             ProbeRect(c.left - 1, c.y, c.right + 1, c.y + 1) +
                             ProbeRect(c.left + 20, c.y - 1, c.left + 21, c.y + 2));
    ASSERT_EQ(r.status, 0) << r.Text();
    ProbedScreen screen(r);
    for (int x = c.left; x < c.right; x++)
        EXPECT_EQ(screen.At(x, c.y), kLine) << "x " << x;
    EXPECT_NE(screen.At(c.left - 1, c.y), kLine);
    EXPECT_NE(screen.At(c.right, c.y), kLine);
    // One pixel thick.
    EXPECT_NE(screen.At(c.left + 20, c.y - 1), kLine);
    EXPECT_NE(screen.At(c.left + 20, c.y + 1), kLine);
}

const TopLineCase kTopLines[] = {
    {"CategoriesPortrait", 0, script(tap_category_button(Orient(0))), 43, 5, 234},
    {"CategoriesLandscape", 1, script(tap_category_button(Orient(1))), 39, 10, 188},
    {"UnitsPortrait", 0, script(tap_unit_button(Orient(0))), 93, 86, 235},
    {"UnitsLandscape", 1, script(tap_unit_button(Orient(1))), 39, 214, 392},
};

INSTANTIATE_TEST_SUITE_P(Lists, TopLine, ::testing::ValuesIn(kTopLines),
                         [](const auto &info) { return std::string(info.param.name); });

struct ShadowCase
{
    const char *name;
    int nOrient;
    std::string steps;
    int left, top, right, bottom; // the shadow's rectangle
    int xPlain;                   // a column beside it showing what lies under it
};

void PrintTo(const ShadowCase &c, std::ostream *os)
{
    *os << c.name;
}

class Shadow : public ::testing::TestWithParam<ShadowCase>
{
};

// The shadow darkens what lies under it from its top row down, dense at the top and
// fading out: its upper half differs from the plain column beside it at every x, and
// nothing changes left, right or below it.
TEST_P(Shadow, DarkensTheRowsUnderTheList)
{
    const ShadowCase &c = GetParam();
    ReplayRun r = RunAndExit(std::string(RotateLine(c.nOrient)) + "start\n" + c.steps +
                             ProbeRect(c.left - 1, c.top, c.right + 1, c.bottom + 1) +
                             ProbeRect(c.xPlain, c.top, c.xPlain + 1, c.bottom + 1));
    ASSERT_EQ(r.status, 0) << r.Text();
    ProbedScreen screen(r);
    int nDense = (c.bottom - c.top) / 2;
    for (int y = c.top; y < c.top + nDense; y++)
    {
        Rgb plain = screen.At(c.xPlain, y);
        EXPECT_EQ(screen.At(c.left - 1, y), plain) << "left of the shadow, y " << y;
        EXPECT_EQ(screen.At(c.right, y), plain) << "right of the shadow, y " << y;
        for (int x = c.left; x < c.right; x += 7)
        {
            Rgb px = screen.At(x, y);
            EXPECT_TRUE(px.r <= plain.r && px.g <= plain.g && px.b <= plain.b && px != plain)
                << "(" << x << ", " << y << ") " << px << " over " << plain;
        }
    }
    for (int x = c.left; x < c.right; x += 7)
        EXPECT_EQ(screen.At(x, c.bottom), screen.At(c.xPlain, c.bottom)) << "below, x " << x;
}

const ShadowCase kShadows[] = {
    {"ThreeUnitsPortrait", 0, OpenThreeUnits(0), 84, 220, 239, 228, 20},
    {"ThreeUnitsLandscape", 1, OpenThreeUnits(1), 212, 145, 390, 153, 150},
    // Temperature's three result rows end above the shadow: only the backdrop lies under it.
    {"CategoriesPortrait", 0,
     script(choose_category(4, Orient(0))) + script(tap_category_button(Orient(0))), 3, 254, 235,
     262, 1},
};

INSTANTIATE_TEST_SUITE_P(Lists, Shadow, ::testing::ValuesIn(kShadows),
                         [](const auto &info) { return std::string(info.param.name); });

// The landscape category shadow runs to the client area's bottom (188): only its top half
// can be compared with what lies below it.
TEST(Shadow, CategoriesLandscapeAtItsPlace)
{
    ReplayRun r = RunAndExit("rotate 90\nstart\n" + script(choose_category(4, Orient(1))) +
                             script(tap_category_button(Orient(1))) + ProbeRect(4, 178, 192, 184));
    ASSERT_EQ(r.status, 0) << r.Text();
    ProbedScreen screen(r);
    for (int y = 180; y < 184; y++)
    {
        Rgb plain = screen.At(4, y);
        EXPECT_EQ(screen.At(7, y), plain);
        EXPECT_EQ(screen.At(188, y), plain);
        for (int x = 8; x < 188; x += 9)
            EXPECT_TRUE(screen.At(x, y) != plain && screen.At(x, y).r <= plain.r)
                << "(" << x << ", " << y << ") " << screen.At(x, y) << " over " << plain;
    }
    // The last row's background ends right above the shadow.
    EXPECT_TRUE(IsMidGrey(screen.At(100, 178))) << screen.At(100, 178);
}

enum Look
{
    kDarkRow,
    kLightRow,
    kMidRow,
    kPressedRow
};

struct RowLookCase
{
    const char *name;
    int nOrient;
    std::string steps;
    int x, y; // a point of the row clear of its icon, name and scroll bar
    Look look;
};

void PrintTo(const RowLookCase &c, std::ostream *os)
{
    *os << c.name;
}

class RowBackground : public ::testing::TestWithParam<RowLookCase>
{
};

TEST_P(RowBackground, LookOfTheRowImage)
{
    const RowLookCase &c = GetParam();
    ReplayRun r =
        RunAndExit(std::string(RotateLine(c.nOrient)) + "start\n" + c.steps + ProbeAt(c.x, c.y));
    ASSERT_EQ(r.status, 0) << r.Text();
    Rgb px = ProbedScreen(r).At(c.x, c.y);
    switch (c.look)
    {
    case kDarkRow:
        EXPECT_TRUE(IsDarkGrey(px)) << px;
        break;
    case kLightRow:
        EXPECT_TRUE(IsLight(px)) << px;
        break;
    case kMidRow:
        EXPECT_TRUE(IsMidGrey(px)) << px;
        break;
    case kPressedRow:
        EXPECT_TRUE(IsBlue(px)) << px;
        break;
    }
}

const RowLookCase kRowLooks[] = {
    {"CategoryPortrait", 0, script(tap_category_button(Orient(0))), 220, 149, kDarkRow},
    {"CategoryPortraitPressed", 0, script(tap_category_button(Orient(0))) + script(down(120, 175)),
     220, 149, kPressedRow},
    // The highlight follows the finger to another row.
    {"CategoryPortraitPressMoved", 0,
     script(tap_category_button(Orient(0))) + script(down(120, 175)) + "move 120 217\n", 220, 149,
     kDarkRow},
    {"CategoryLandscape", 1, script(tap_category_button(Orient(1))), 15, 92, kMidRow},
    {"CategoryLandscapePressed", 1, script(tap_category_button(Orient(1))) + script(down(100, 118)),
     15, 92, kPressedRow},
    {"UnitPortrait", 0, script(tap_unit_button(Orient(0))), 90, 157, kLightRow},
    {"UnitPortraitPressed", 0, script(tap_unit_button(Orient(0))) + script(down(161, 183)), 90, 157,
     kPressedRow},
    {"UnitLandscape", 1, script(tap_unit_button(Orient(1))), 215, 92, kMidRow},
    {"UnitLandscapePressed", 1, script(tap_unit_button(Orient(1))) + script(down(300, 118)), 215,
     92, kPressedRow},
    // The finger lifted: no row stays highlighted (the lift outside every row keeps the
    // list open).
    {"UnitPortraitReleased", 0,
     script(tap_unit_button(Orient(0))) + script(down(161, 183)) + "move 161 340\n" +
         script(up(161, 366)),
     90, 157, kLightRow},
};

INSTANTIATE_TEST_SUITE_P(Rows, RowBackground, ::testing::ValuesIn(kRowLooks),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
