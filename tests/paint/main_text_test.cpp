// What the main screen writes: the result rows' unit names in RGB(100, 100, 100) and
// values in white, the category title (portrait only) and the source unit's title, centred
// in its box and shrunk until it fits.
#include "dump_text.h"
#include "screen_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace
{

struct ResultGeometry
{
    int nTop, nRowHeight, nNameLeft, nNameRight, nValueRight;
};

const ResultGeometry kResults[2] = {{99, 31, 175, 235, 165}, {46, 28, 300, 390, 290}};

// The title boxes of the source unit.
struct Box
{
    int left, top, right, bottom;
};
const Box kUnitTitle[2] = {{147, 56, 211, 90}, {290, 3, 363, 37}};

int CodePoints(const std::string &utf8)
{
    return (int)std::count_if(utf8.begin(), utf8.end(),
                              [](char ch) { return ((unsigned char)ch & 0xC0) != 0x80; });
}

struct CategoryCase
{
    int nOrient;
    int nCategory;
};

void PrintTo(const CategoryCase &c, std::ostream *os)
{
    *os << test::category_names()[c.nCategory] << (c.nOrient ? " landscape" : " portrait");
}

class MainText : public ::testing::TestWithParam<CategoryCase>
{
};

// Row i: the name, left-aligned in its column at height 20 or shrunk below it, then the
// value in white at height 20 right-aligned before the name column; after the rows the
// category title (portrait only) and the source unit's title.
TEST_P(MainText, ResultRowsAndTitles)
{
    const CategoryCase &c = GetParam();
    const ResultGeometry &g = kResults[c.nOrient];
    const std::vector<std::string> &units = test::unit_names()[c.nCategory];
    ReplayRun r = RunAndExit(std::string(RotateLine(c.nOrient)) + "start\n" +
                             script(choose_category(c.nCategory, Orient(c.nOrient)) +
                                    tap_entry_field(Orient(c.nOrient))) +
                             "type 1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    std::vector<std::string> lines = TextLines(r.LastDump());
    size_t nTitles = c.nOrient == 0 ? 2 : 1;
    ASSERT_EQ(lines.size(), 2 * units.size() + nTitles) << r.Text();

    for (size_t i = 0; i < units.size(); i++)
    {
        SCOPED_TRACE(units[i]);
        int y = g.nTop + g.nRowHeight * (int)i;
        TextFields name, value;
        ASSERT_TRUE(ParseText(lines[2 * i], &name)) << lines[2 * i];
        ASSERT_TRUE(ParseText(lines[2 * i + 1], &value)) << lines[2 * i + 1];
        EXPECT_EQ(
            TextLine(name.left, name.top, name.right, name.bottom, name.colour.c_str(), 20,
                     name.text),
            TextLine(g.nNameLeft, y, g.nNameRight, y + g.nRowHeight, "#646464", 20, units[i]));
        EXPECT_LE(name.height, 20);
        EXPECT_GT(name.height, 0);
        // Names of up to four characters fit their column at the starting height.
        if (CodePoints(units[i]) <= 4)
        {
            EXPECT_EQ(name.height, 20);
        }
        EXPECT_EQ(value.left, 0);
        EXPECT_EQ(value.top, y);
        EXPECT_EQ(value.right, g.nValueRight);
        EXPECT_EQ(value.bottom, y + g.nRowHeight);
        EXPECT_EQ(value.colour, "#ffffff");
        EXPECT_EQ(value.height, 20);
        EXPECT_FALSE(value.text.empty());
    }
    size_t next = 2 * units.size();
    if (c.nOrient == 0)
    {
        EXPECT_EQ(lines[next++],
                  TextLine(45, 6, 200, 41, "#ffffff", 25, test::category_names()[c.nCategory]));
    }
    const Box &t = kUnitTitle[c.nOrient];
    EXPECT_EQ(lines[next], TextLine(t.left, t.top, t.right, t.bottom, "#ffffff", 23, units[0]));
}

const CategoryCase kCategoryCases[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4},
                                       {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}};

INSTANTIATE_TEST_SUITE_P(Categories, MainText, ::testing::ValuesIn(kCategoryCases),
                         [](const auto &info)
                         {
                             return test::category_names()[info.param.nCategory] +
                                    (info.param.nOrient ? "Landscape" : "Portrait");
                         });

// The white ink of the title's glyphs in its box: leftmost and rightmost column.
struct Ink
{
    int nLeft = 1 << 30;
    int nRight = -1;
};

Ink TitleInk(const ProbedScreen &screen, const Box &box)
{
    Ink ink;
    for (int y = box.top; y < box.bottom; y++)
        for (int x = box.left; x < box.right; x++)
        {
            Rgb px = screen.At(x, y);
            if (std::min({px.r, px.g, px.b}) >= 200)
            {
                ink.nLeft = std::min(ink.nLeft, x);
                ink.nRight = std::max(ink.nRight, x);
            }
        }
    return ink;
}

struct TitleCase
{
    const char *name;
    int nOrient;
    std::string steps;
    const char *unit;
    int nMaxHeight; // the title's font height is at most this
};

void PrintTo(const TitleCase &c, std::ostream *os)
{
    *os << c.name;
}

class UnitTitle : public ::testing::TestWithParam<TitleCase>
{
};

// The source unit's name is centred in its box, and a name too wide for the box at
// height 23 is drawn smaller, narrower than the box.
TEST_P(UnitTitle, CentredAndFitting)
{
    const TitleCase &c = GetParam();
    const Box &box = kUnitTitle[c.nOrient];
    ReplayRun r = RunAndExit(std::string(RotateLine(c.nOrient)) + "start\n" + c.steps + "dump\n" +
                             ProbeRect(box.left, box.top, box.right, box.bottom));
    ASSERT_EQ(r.status, 0) << r.Text();
    TextFields title;
    std::vector<std::string> lines = TextLines(r.LastDump());
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(ParseText(lines.back(), &title)) << lines.back();
    EXPECT_EQ(title.text, c.unit);
    EXPECT_EQ(title.left, box.left);
    EXPECT_EQ(title.top, box.top);
    EXPECT_EQ(title.right, box.right);
    EXPECT_EQ(title.bottom, box.bottom);
    EXPECT_LE(title.height, c.nMaxHeight);
    EXPECT_GE(title.height, 10);

    Ink ink = TitleInk(ProbedScreen(r), box);
    ASSERT_GE(ink.nRight, ink.nLeft) << "no white ink in the title box";
    // Inside the box, clear of both edges, and its middle at the box's middle.
    EXPECT_GT(ink.nLeft, box.left);
    EXPECT_LT(ink.nRight, box.right - 1);
    double middle = (ink.nLeft + ink.nRight) / 2.0;
    double boxMiddle = (box.left + box.right - 1) / 2.0;
    EXPECT_NEAR(middle, boxMiddle, 2.0) << "ink " << ink.nLeft << ".." << ink.nRight;
}

// Area (six units) scrolled to its end shows hectare in visible row 4 in portrait.
const std::string kChooseHectare =
    script(choose_category(2, Orient(0))) + script(tap_unit_button(Orient(0))) +
    script(scroll_unit_list_to_end(Orient(0))) + script(tap_unit_row(4, Orient(0)));

const TitleCase kTitles[] = {
    {"ShortPortrait", 0, "", "mm", 23},
    {"ShortLandscape", 1, "", "mm", 23},
    {"AnotherUnitPortrait", 0,
     script(tap_unit_button(Orient(0))) + script(tap_unit_row(4, Orient(0))), "in", 23},
    // Seven letters do not fit 64 pixels at height 23.
    {"HectareShrunkPortrait", 0, kChooseHectare, "hectare", 22},
};

INSTANTIATE_TEST_SUITE_P(Names, UnitTitle, ::testing::ValuesIn(kTitles),
                         [](const auto &info) { return std::string(info.param.name); });

// In the result list hectare is shrunk too, to fit its 60-pixel column.
TEST(ResultNames, HectareShrunkToItsColumn)
{
    ReplayRun r = RunAndExit("start\n" + script(choose_category(2, Orient(0))) + "dump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    bool bFound = false;
    for (const std::string &l : TextLines(r.LastDump()))
    {
        TextFields f;
        if (!ParseText(l, &f) || f.text != "hectare") continue;
        bFound = true;
        EXPECT_EQ(f.colour, "#646464");
        EXPECT_LT(f.height, 20);
        EXPECT_GE(f.height, 10);
    }
    EXPECT_TRUE(bFound) << r.Text();
}

} // namespace
