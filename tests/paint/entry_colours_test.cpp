// The entry field's colours on the screen: its RGB(50, 50, 50) background and the
// RGB(100, 200, 200) of typed digits, in either orientation, and the caret, which inverts
// what lies under it in one column.
#include "screen_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

namespace
{

const Rgb kEntryBack = {50, 50, 50};
const Rgb kEntryText = {100, 200, 200};

struct FieldCase
{
    const char *name;
    int nOrient;
    int left, top, right, bottom; // the field in client coordinates, border included
};

void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.name;
}

const FieldCase kFields[] = {{"Portrait", 0, 4, 58, 139, 92}, {"Landscape", 1, 92, 5, 278, 39}};

// A pixel of anti-aliased text drawn in the text colour over the background lies on the
// line between the two colours.
bool IsTextOnBack(Rgb c)
{
    int g = c.g - kEntryBack.g; // 0 on the background, 150 in the glyph core
    int expectR = kEntryBack.r + g / 3;
    return g >= 0 && g <= 150 && std::abs(c.b - c.g) <= 3 && std::abs(c.r - expectR) <= 3;
}

Rgb Inverted(Rgb c)
{
    return {255 - c.r, 255 - c.g, 255 - c.b};
}

// The columns holding a pixel that is the field's own colours only once inverted.
std::vector<int> CaretColumns(const ProbedScreen &screen, const FieldCase &c)
{
    std::vector<int> columns;
    for (int x = c.left + 1; x < c.right - 1; x++)
        for (int y = c.top + 1; y < c.bottom - 1; y++)
        {
            Rgb px = screen.At(x, y);
            if (!IsTextOnBack(px) && IsTextOnBack(Inverted(px)))
            {
                columns.push_back(x);
                break;
            }
        }
    return columns;
}

class EntryColours : public ::testing::TestWithParam<FieldCase>
{
  protected:
    ProbedScreen Probe(const std::string &keys)
    {
        const FieldCase &c = GetParam();
        ReplayRun r = RunAndExit(std::string(RotateLine(c.nOrient)) + "start\n" + keys +
                                 ProbeRect(c.left + 1, c.top + 1, c.right - 1, c.bottom - 1));
        EXPECT_EQ(r.status, 0) << r.Text();
        return ProbedScreen(r);
    }
};

// The empty field is the background colour inside its border, but for the caret: the
// background inverted, in the one column after the border and its 1-pixel gap.
TEST_P(EntryColours, EmptyFieldShowsTheBackground)
{
    const FieldCase &c = GetParam();
    ProbedScreen screen = Probe("");
    int nBack = 0, nInside = 0;
    for (int y = c.top + 1; y < c.bottom - 1; y++)
        for (int x = c.left + 1; x < c.right - 1; x++)
        {
            Rgb px = screen.At(x, y);
            nInside++;
            nBack += px == kEntryBack;
            EXPECT_TRUE(px == kEntryBack || px == Inverted(kEntryBack))
                << x << "," << y << " " << px;
        }
    EXPECT_EQ(CaretColumns(screen, c), std::vector<int>{c.left + 2});
    EXPECT_GT(nBack, nInside * 95 / 100);
    // The right half holds nothing but background.
    EXPECT_EQ(screen.At(c.right - 10, (c.top + c.bottom) / 2), kEntryBack);
}

// Typed digits are drawn in the text colour: their cores have it exactly, their edges
// blend it with the background, and no other colour shows in the field.
TEST_P(EntryColours, DigitsInTheTextColour)
{
    const FieldCase &c = GetParam();
    ProbedScreen screen = Probe("type 8808\n");
    int nCore = 0, nBack = 0;
    for (int y = c.top + 1; y < c.bottom - 1; y++)
        for (int x = c.left + 1; x < c.right - 1; x++)
        {
            Rgb px = screen.At(x, y);
            nCore += px == kEntryText;
            nBack += px == kEntryBack;
            EXPECT_TRUE(IsTextOnBack(px) || IsTextOnBack(Inverted(px)))
                << x << "," << y << " " << px;
        }
    EXPECT_EQ(CaretColumns(screen, c).size(), 1u) << "the caret after the digits";
    // Four digits' strokes: far more exact text pixels than the 25 of a caret.
    EXPECT_GT(nCore, 60);
    EXPECT_GT(nBack, 0);
}

INSTANTIATE_TEST_SUITE_P(Orientations, EntryColours, ::testing::ValuesIn(kFields),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
