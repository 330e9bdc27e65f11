// The header and the two button bitmaps at their places: the closed bars dark grey, the
// open bars blue, switching with the dropdown each button opens, in either orientation.
#include "screen_probe.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

// Where a button bitmap is blitted and how big it is.
struct ButtonPlace
{
    int x, y, w, h;
};

const ButtonPlace kCategoryButton[2] = {{2, 6, 235, 41}, {8, 3, 70, 41}};
const ButtonPlace kUnitButton[2] = {{143, 56, 95, 41}, {283, 3, 113, 41}};

// A point of the bar's body at its vertical middle, a few pixels in from the left edge:
// left of the icon, the category name and the unit name.
int BodyX(const ButtonPlace &b)
{
    return b.x + 3;
}

int BodyY(const ButtonPlace &b)
{
    return b.y + b.h / 2;
}

// The core of the white down-pointing triangle, 16 pixels left of the right edge, two
// below the triangle's top (which lies 3 above the middle).
int TriangleX(const ButtonPlace &b)
{
    return b.x + b.w - 16;
}

int TriangleY(const ButtonPlace &b)
{
    return b.y + b.h / 2 - 1;
}

// The body point, the triangle, and each of the left, top and right rims with the pixel
// just outside it.
std::string ProbeButton(const ButtonPlace &b)
{
    int midX = b.x + b.w / 2;
    return ProbeAt(BodyX(b), BodyY(b)) + ProbeAt(TriangleX(b), TriangleY(b)) +
           ProbeRect(b.x - 1, BodyY(b), b.x + 1, BodyY(b) + 1) +
           ProbeRect(b.x + b.w - 1, BodyY(b), b.x + b.w + 1, BodyY(b) + 1) +
           ProbeRect(midX, b.y - 1, midX + 1, b.y + 1);
}

// The one-pixel rim is lighter than the body and ends where the bitmap ends: the pixel
// outside it belongs to the darker header or band around the button.
void ExpectRims(const ProbedScreen &screen, const ButtonPlace &b, const char *what)
{
    Rgb body = screen.At(BodyX(b), BodyY(b));
    int midX = b.x + b.w / 2;
    struct
    {
        const char *side;
        int x, y, xOut, yOut;
    } rims[] = {{"left", b.x, BodyY(b), b.x - 1, BodyY(b)},
                {"right", b.x + b.w - 1, BodyY(b), b.x + b.w, BodyY(b)},
                {"top", midX, b.y, midX, b.y - 1}};
    for (const auto &rim : rims)
    {
        Rgb px = screen.At(rim.x, rim.y);
        EXPECT_GE(px.g, body.g + 25)
            << what << " " << rim.side << " rim " << px << ", body " << body;
        Rgb out = screen.At(rim.xOut, rim.yOut);
        EXPECT_LE(out.g + 25, px.g) << what << " outside the " << rim.side << " rim " << out;
    }
}

struct ButtonCase
{
    const char *name;
    int nOrient;
    int bCategoryOpen;
    int bUnitOpen;
};

void PrintTo(const ButtonCase &c, std::ostream *os)
{
    *os << c.name;
}

const ButtonCase kButtonCases[] = {
    {"PortraitClosed", 0, 0, 0},        {"PortraitCategoryOpen", 0, 1, 0},
    {"PortraitUnitOpen", 0, 0, 1},      {"LandscapeClosed", 1, 0, 0},
    {"LandscapeCategoryOpen", 1, 1, 0}, {"LandscapeUnitOpen", 1, 0, 1},
};

class ButtonLook : public ::testing::TestWithParam<ButtonCase>
{
};

// Each button shows its open (blue) bar exactly while its own dropdown is open, the white
// triangle in either look, and its rims at the place the layout gives.
TEST_P(ButtonLook, OpenBarIsBlueClosedBarDarkGrey)
{
    const ButtonCase &c = GetParam();
    const ButtonPlace &cat = kCategoryButton[c.nOrient];
    const ButtonPlace &unit = kUnitButton[c.nOrient];
    std::string script = std::string(RotateLine(c.nOrient)) + "start\n";
    if (c.bCategoryOpen) script += test::script(tap_category_button(Orient(c.nOrient)));
    if (c.bUnitOpen) script += test::script(tap_unit_button(Orient(c.nOrient)));
    ReplayRun r = RunAndExit(script + ProbeButton(cat) + ProbeButton(unit));
    ASSERT_EQ(r.status, 0) << r.Text();
    ProbedScreen screen(r);

    struct
    {
        const char *what;
        const ButtonPlace &place;
        int bOpen;
    } buttons[] = {{"category button", cat, c.bCategoryOpen}, {"unit button", unit, c.bUnitOpen}};
    for (const auto &b : buttons)
    {
        // The portrait category dropdown's first row lies over the unit button.
        if (&b.place == &unit && c.nOrient == 0 && c.bCategoryOpen) continue;
        Rgb body = screen.At(BodyX(b.place), BodyY(b.place));
        if (b.bOpen)
            EXPECT_TRUE(IsBlue(body)) << b.what << " body " << body;
        else
            EXPECT_TRUE(IsDarkGrey(body)) << b.what << " body " << body;
        Rgb triangle = screen.At(TriangleX(b.place), TriangleY(b.place));
        EXPECT_TRUE(IsWhite(triangle)) << b.what << " triangle " << triangle;
        ExpectRims(screen, b.place, b.what);
    }
}

INSTANTIATE_TEST_SUITE_P(States, ButtonLook, ::testing::ValuesIn(kButtonCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Closing a dropdown by tapping its button again gives the closed bar back.
TEST(ButtonLook, ClosingTurnsTheBarGreyAgain)
{
    const ButtonPlace &unit = kUnitButton[0];
    ReplayRun r = RunAndExit("start\n" + script(tap_unit_button(Orient(0))) +
                             script(tap_unit_button(Orient(0))) + ProbeButton(unit));
    ASSERT_EQ(r.status, 0) << r.Text();
    Rgb body = ProbedScreen(r).At(BodyX(unit), BodyY(unit));
    EXPECT_TRUE(IsDarkGrey(body)) << body;
}

struct HeaderCase
{
    const char *name;
    int nOrient;
    int nHeight; // of the header bitmap
    int nWidth;
};

void PrintTo(const HeaderCase &c, std::ostream *os)
{
    *os << c.name;
}

class Header : public ::testing::TestWithParam<HeaderCase>
{
};

// The header bitmap lies at (0, 0): its lit top row and dark bottom row span its width,
// above and below the buttons it carries.
TEST_P(Header, LitTopRowAndDarkBottomRow)
{
    const HeaderCase &c = GetParam();
    std::string script = std::string(RotateLine(c.nOrient)) + "start\n" +
                         ProbeRect(0, 0, c.nWidth, 1) +
                         ProbeRect(0, c.nHeight - 1, c.nWidth, c.nHeight) +
                         ProbeRect(0, c.nHeight, 1, c.nHeight + 1);
    ReplayRun r = RunAndExit(script);
    ASSERT_EQ(r.status, 0) << r.Text();
    ProbedScreen screen(r);
    for (int x = 0; x < c.nWidth; x++)
    {
        EXPECT_EQ(screen.At(x, 0), (Rgb{82, 82, 88})) << "x " << x;
        EXPECT_EQ(screen.At(x, c.nHeight - 1), (Rgb{4, 4, 6})) << "x " << x;
    }
    // Right under the header: the portrait band, or the landscape result area.
    EXPECT_NE(screen.At(0, c.nHeight), (Rgb{4, 4, 6}));
}

const HeaderCase kHeaderCases[] = {{"Portrait", 0, 53, 240}, {"Landscape", 1, 47, 400}};

INSTANTIATE_TEST_SUITE_P(Orientations, Header, ::testing::ValuesIn(kHeaderCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
