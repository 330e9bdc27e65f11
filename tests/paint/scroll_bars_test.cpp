// Scroll bars on the screen: the result list's and both dropdowns' tracks (black) and
// thumbs (RGB(74, 76, 74)) at their worked positions, at rest and scrolled to the end.
#include "dump_text.h"
#include "screen_probe.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

const Rgb kThumb = {74, 76, 74};
const Rgb kTrack = {0, 0, 0};

enum
{
    kLength = 0,
    kWeight = 1,
    kArea = 2,
    kVolume = 3
};

// A track of 7 columns from (x, top) to bottom (exclusive) with its 4-pixel thumb in
// columns x + 2 to x + 5 from thumbTop, thumbHeight pixels long.
struct Bar
{
    int x, top, bottom;
};

std::string ProbeBar(const Bar &bar)
{
    return ProbeRect(bar.x, bar.top, bar.x + 7, bar.bottom);
}

// Every pixel of the track is the thumb colour inside the thumb and black outside it.
void ExpectBar(const ProbedScreen &screen, const Bar &bar, int nThumbTop, int nThumbHeight)
{
    int nWrong = 0;
    for (int y = bar.top; y < bar.bottom; y++)
        for (int x = bar.x; x < bar.x + 7; x++)
        {
            bool bThumb =
                x >= bar.x + 2 && x <= bar.x + 5 && y >= nThumbTop && y < nThumbTop + nThumbHeight;
            Rgb want = bThumb ? kThumb : kTrack;
            if (screen.At(x, y) != want && nWrong++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << screen.At(x, y) << ", want "
                              << want;
        }
    ColumnSpan span = SpanOf(screen, bar.x + 3, bar.top, bar.bottom, kThumb);
    EXPECT_EQ(span.nTop, nThumbTop);
    EXPECT_EQ(span.nCount, nThumbHeight);
}

struct ResultBarCase
{
    const char *name;
    int nOrient;
    std::string scroll; // script lines after the volume category is chosen
    Bar bar;
    int nThumbTop, nThumbHeight;
};

void PrintTo(const ResultBarCase &c, std::ostream *os)
{
    *os << c.name;
}

class ResultBarPixels : public ::testing::TestWithParam<ResultBarCase>
{
};

// The nine-unit list with the input panel down (client bottom 348 portrait, 188
// landscape): a track down to the client bottom and the thumb columns only inside it.
TEST_P(ResultBarPixels, TrackAndThumbColumns)
{
    const ResultBarCase &c = GetParam();
    ReplayRun r = RunAndExit(std::string(RotateLine(c.nOrient)) + "start\n" +
                             script(choose_category(kVolume, Orient(c.nOrient))) + c.scroll +
                             ProbeBar(c.bar));
    ASSERT_EQ(r.status, 0) << r.Text();
    ExpectBar(ProbedScreen(r), c.bar, c.nThumbTop, c.nThumbHeight);
}

const ResultBarCase kResultBars[] = {
    {"PortraitAtRest", 0, "", {233, 100, 348}, 100, 221},
    // Let go past the end, the list springs back to its end offset -31.
    {"PortraitAtTheEnd",
     0,
     script(drag(120, 326, 120, 246, 8)) + "wait 3000\n",
     {233, 100, 348},
     127,
     221},
    {"LandscapeAtRest", 1, "", {393, 47, 188}, 47, 78},
    {"LandscapeAtTheEnd",
     1,
     script(drag(200, 206, 200, 76, 10)) + "wait 3000\n",
     {393, 47, 188},
     109,
     78},
};

INSTANTIATE_TEST_SUITE_P(Positions, ResultBarPixels, ::testing::ValuesIn(kResultBars),
                         [](const auto &info) { return std::string(info.param.name); });

struct UnitBarCase
{
    int nCategory;
    int nUnits;
    int nOrient;
    int nHeight, nTopAtRest, nTopAtEnd;
};

void PrintTo(const UnitBarCase &c, std::ostream *os)
{
    *os << c.nUnits << " units, " << (c.nOrient ? "landscape" : "portrait");
}

const Bar kUnitBar[2] = {{227, 94, 303}, {384, 40, 179}};

class UnitListBar : public ::testing::TestWithParam<UnitBarCase>
{
};

// The thumb is the visible share of the list and moves by the same share of the offset;
// the largest offset is reached by strokes upwards inside the open list.
TEST_P(UnitListBar, ThumbAtRestAndAtTheLargestOffset)
{
    const UnitBarCase &c = GetParam();
    const Bar &bar = kUnitBar[c.nOrient];
    std::string open = std::string(RotateLine(c.nOrient)) + "start\n" +
                       script(choose_category(c.nCategory, Orient(c.nOrient))) +
                       script(tap_unit_button(Orient(c.nOrient)));
    ReplayRun rest = RunAndExit(open + ProbeBar(bar), "rest");
    ASSERT_EQ(rest.status, 0) << rest.Text();
    {
        SCOPED_TRACE("at rest");
        ExpectBar(ProbedScreen(rest), bar, c.nTopAtRest, c.nHeight);
    }
    ReplayRun end = RunAndExit(
        open + script(scroll_unit_list_to_end(Orient(c.nOrient))) + ProbeBar(bar), "end");
    ASSERT_EQ(end.status, 0) << end.Text();
    {
        SCOPED_TRACE("at the largest offset");
        ExpectBar(ProbedScreen(end), bar, c.nTopAtEnd, c.nHeight);
    }
}

const UnitBarCase kUnitBars[] = {
    {kArea, 6, 0, 174, 94, 129},   {kWeight, 7, 0, 149, 94, 154}, {kLength, 8, 0, 130, 94, 172},
    {kVolume, 9, 0, 115, 94, 187}, {kArea, 6, 1, 92, 40, 86},     {kWeight, 7, 1, 79, 40, 100},
    {kLength, 8, 1, 69, 40, 110},  {kVolume, 9, 1, 61, 40, 117},
};

INSTANTIATE_TEST_SUITE_P(WorkedValues, UnitListBar, ::testing::ValuesIn(kUnitBars),
                         [](const auto &info) {
                             return std::to_string(info.param.nUnits) +
                                    (info.param.nOrient ? "Landscape" : "Portrait");
                         });

struct DragCase
{
    int nPixels;    // the stroke upwards inside the open eight-unit list, in portrait
    int nThumbTop;  // 94 + offset x 5 / 8, truncated
    int nFirstUnit; // offset / 42
};

void PrintTo(const DragCase &c, std::ostream *os)
{
    *os << c.nPixels << " pixels";
}

class UnitListDrag : public ::testing::TestWithParam<DragCase>
{
};

// While the offset moves the thumb follows it pixel by pixel and the names jump by whole
// rows.
TEST_P(UnitListDrag, ThumbFollowsNamesJumpByRows)
{
    const DragCase &c = GetParam();
    const Bar &bar = kUnitBar[0];
    ReplayRun r =
        RunAndExit("start\n" + script(tap_unit_button(Orient(0))) +
                   script(drag(161, 326, 161, 326 - c.nPixels, 5)) + ProbeBar(bar) + "dump\n");
    ASSERT_EQ(r.status, 0) << r.Text();
    ExpectBar(ProbedScreen(r), bar, c.nThumbTop, 130);
    std::vector<std::string> names = DropdownLines(r.LastDump());
    ASSERT_EQ(names.size(), 5u) << r.Text();
    EXPECT_EQ(names[0], TextLine(100, 94, 220, 136, "#000000", 25,
                                 test::unit_names()[kLength][c.nFirstUnit]));
}

const DragCase kDrags[] = {{20, 106, 0}, {41, 119, 0}, {42, 120, 1}, {50, 125, 1}, {125, 172, 2}};

INSTANTIATE_TEST_SUITE_P(Offsets, UnitListDrag, ::testing::ValuesIn(kDrags),
                         [](const auto &info) { return std::to_string(info.param.nPixels); });

// The three-unit list shows no bar: the track's place keeps the row backgrounds.
TEST(UnitListBar, NoneForThreeUnits)
{
    ReplayRun r = RunAndExit("start\n" + script(choose_category(4, Orient(0))) +
                             script(tap_unit_button(Orient(0))) + ProbeRect(227, 94, 234, 220));
    ASSERT_EQ(r.status, 0) << r.Text();
    ProbedScreen screen(r);
    for (int y = 94; y < 220; y++)
        for (int x = 227; x < 234; x++)
        {
            EXPECT_NE(screen.At(x, y), kThumb) << x << "," << y;
            EXPECT_NE(screen.At(x, y), kTrack) << x << "," << y;
        }
}

struct CategoryBarCase
{
    const char *name;
    int nDrag; // pixels the open list is stroked upwards
    int nThumbTop;
};

void PrintTo(const CategoryBarCase &c, std::ostream *os)
{
    *os << c.name;
}

class CategoryListBar : public ::testing::TestWithParam<CategoryBarCase>
{
};

// Landscape shows four of the five categories: a 111-pixel thumb over a track at (180, 40)
// moving by four fifths of the offset, which stops at one row (35).
TEST_P(CategoryListBar, LandscapeThumb)
{
    const CategoryBarCase &c = GetParam();
    const Bar bar = {180, 40, 179};
    std::string script = "rotate 90\nstart\n" + test::script(tap_category_button(Orient(1)));
    if (c.nDrag) script += test::script(drag(300, 176, 300, 176 - c.nDrag, 5));
    ReplayRun r = RunAndExit(script + ProbeBar(bar));
    ASSERT_EQ(r.status, 0) << r.Text();
    ExpectBar(ProbedScreen(r), bar, c.nThumbTop, 111);
}

const CategoryBarCase kCategoryBars[] = {
    {"AtRest", 0, 40}, {"OffsetBelowARow", 34, 67}, {"OneRow", 35, 68}, {"PastTheEnd", 80, 68}};

INSTANTIATE_TEST_SUITE_P(Offsets, CategoryListBar, ::testing::ValuesIn(kCategoryBars),
                         [](const auto &info) { return std::string(info.param.name); });

// In portrait all five categories fit: no bar where the landscape one would be, nor at the
// unit list's place.
TEST(CategoryListBar, NoneInPortrait)
{
    ReplayRun r = RunAndExit("start\n" + script(tap_category_button(Orient(0))) +
                             ProbeRect(227, 94, 234, 250));
    ASSERT_EQ(r.status, 0) << r.Text();
    ProbedScreen screen(r);
    EXPECT_EQ(SpanOf(screen, 230, 94, 250, kThumb).nCount, 0);
    EXPECT_EQ(SpanOf(screen, 230, 94, 250, kTrack).nCount, 0);
}

} // namespace
