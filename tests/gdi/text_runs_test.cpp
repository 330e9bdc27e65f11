// The text runs a surface holds for the off-screen model: where a text is drawn it is kept,
// a copy carries it, a fill or another text over its middle takes it away, and nothing is
// kept before keeping starts.
#include "canvas.h"
#include "gdi/surface.h"
#include "gdi/text_runs.h"

#include <gtest/gtest.h>

namespace {

// Gives the pointer that text_runs_of looks runs up by. The clip region that comes with the
// surface is released here because only the image is wanted, and no reference to the image is
// added, so the pointer is good only as long as the canvas behind the DC.
pixman_image_t *ImageOf(HDC dc) {
    plat::dc_surface s;
    EXPECT_TRUE(plat::get_dc_surface(dc, &s));
    pixman_region32_fini(&s.clip);
    return s.image;
}

// The texts an image holds with the left and top of their boxes, in the order kept.
std::vector<std::string> Texts(HDC dc) {
    std::vector<std::string> out;
    // An image with no runs gives a null pointer and so an empty list. Each char16_t is narrowed
    // to a char, so the texts must be plain ASCII.
    if (const std::vector<plat::text_run> *runs = plat::text_runs_of(ImageOf(dc)))
        for (const plat::text_run &r : *runs)
            out.push_back(std::string(r.text.begin(), r.text.end()) + "@" +
                          std::to_string(r.box.x1) + "," + std::to_string(r.box.y1));
    return out;
}

// With the default text alignment x and y are the top left of the text, so "mm" written at 50, 2
// is expected as "mm@50,2".
void Write(Canvas &c, const char16_t *text, int x, int y) {
    HFONT font = MakeFont(-12);
    HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    ExtTextOutW(c.dc, x, y, 0, nullptr, text, (UINT)std::u16string(text).size(), nullptr);
    SelectObject(c.dc, old);
    DeleteObject(font);
}

void Fill(Canvas &c, RECT rc) {
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(c.dc, &rc, b);
    DeleteObject(b);
}

// The null check counts on keeping not having started yet in this process. The other tests start
// it and none stops it, so this one has to run first.
TEST(TextRuns, NothingIsKeptBeforeKeepingStarts) {
    Canvas c(100, 40);
    Write(c, u"12.5", 2, 2);
    EXPECT_EQ(plat::text_runs_of(ImageOf(c.dc)), nullptr);
    plat::start_keeping_text_runs();
    Write(c, u"mm", 50, 2);
    EXPECT_EQ(Texts(c.dc), (std::vector<std::string>{"mm@50,2"}));
}

TEST(TextRuns, ADrawnLineKeepsItsCellsColourAndHeight) {
    plat::start_keeping_text_runs();
    Canvas c(200, 60);
    HFONT font = MakeFont(-14);
    HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(200, 10, 20));
    RECT rc = {10, 5, 190, 55};
    DrawTextW(c.dc, u"km\r\nmile", -1, &rc, DT_LEFT);
    SIZE km = {}, cell = {};
    // Measured while the font is still selected, since the expected box and line step come from
    // these sizes.
    GetTextExtentPoint32W(c.dc, u"km", 2, &km);
    GetTextExtentPoint32W(c.dc, u"x", 1, &cell);
    SelectObject(c.dc, old);
    DeleteObject(font);
    const std::vector<plat::text_run> *runs = plat::text_runs_of(ImageOf(c.dc));
    ASSERT_NE(runs, nullptr);
    ASSERT_EQ(runs->size(), 2u);
    const plat::text_run &first = (*runs)[0];
    EXPECT_EQ(first.text, u"km");
    EXPECT_EQ(first.box.x1, 10);
    EXPECT_EQ(first.box.y1, 5);
    EXPECT_EQ(first.box.x2, 10 + km.cx);
    EXPECT_EQ(first.height, cell.cy);
    EXPECT_EQ(first.color, RGB(200, 10, 20));
    // The text was drawn in TRANSPARENT mode, so the run has no background colour to hold.
    EXPECT_EQ(first.background, CLR_INVALID);
    EXPECT_EQ((*runs)[1].text, u"mile");
    EXPECT_EQ((*runs)[1].box.y1, 5 + cell.cy);
}

TEST(TextRuns, FillsAndTextOverTheMiddleTakeARunAway) {
    plat::start_keeping_text_runs();
    Canvas c(200, 40);
    Write(c, u"left", 2, 2);
    Write(c, u"right", 120, 2);
    Fill(c, {0, 30, 200, 40}); // below both: nothing goes
    EXPECT_EQ(Texts(c.dc).size(), 2u);
    // Covers x from 0 to 59: "left" at 2 goes, "right" at 120 is out of reach.
    Fill(c, {0, 0, 60, 40});
    EXPECT_EQ(Texts(c.dc), (std::vector<std::string>{"right@120,2"}));
    Write(c, u"again", 120, 2);
    EXPECT_EQ(Texts(c.dc), (std::vector<std::string>{"again@120,2"}));
}

TEST(TextRuns, ACopyCarriesTheRunsInsideItAndCoversWhatWasThere) {
    plat::start_keeping_text_runs();
    Canvas back(200, 100), screen(200, 100);
    Write(back, u"inside", 10, 10);
    Write(back, u"outside", 10, 70);
    Write(screen, u"old", 60, 25);
    Write(screen, u"kept", 150, 80);
    // The top half of the back buffer lands 20 pixels lower and 50 to the right.
    BitBlt(screen.dc, 50, 20, 100, 50, back.dc, 0, 0, SRCCOPY);
    // The copy shifts by 50, 20, so "inside" goes from 10,10 to 60,30. "outside" at y 70 is below
    // the 50 rows copied. "old" lies in the covered area, x 50 to 149 and y 20 to 69, while "kept"
    // starts beyond it.
    EXPECT_EQ(Texts(screen.dc), (std::vector<std::string>{"kept@150,80", "inside@60,30"}));
    EXPECT_EQ(Texts(back.dc).size(), 2u);
}

TEST(TextRuns, ACopyWithinOneImageMovesItsRuns) {
    plat::start_keeping_text_runs();
    Canvas c(200, 100);
    Write(c, u"row", 10, 40);
    // Scrolling the list up by 30 pixels.
    BitBlt(c.dc, 0, 0, 200, 70, c.dc, 0, 30, SRCCOPY);
    // The run at y 40 is in the source rows and also in the covered rows 0 to 69, so it must move
    // to 40 - 30 = 10 and leave nothing at its old place.
    EXPECT_EQ(Texts(c.dc), (std::vector<std::string>{"row@10,10"}));
}

TEST(TextRuns, AStretchedCopyScalesTheRuns) {
    plat::start_keeping_text_runs();
    Canvas small(50, 20), big(100, 40);
    Write(small, u"x2", 10, 4);
    StretchBlt(big.dc, 0, 0, 100, 40, small.dc, 0, 0, 50, 20, SRCCOPY);
    const std::vector<plat::text_run> *runs = plat::text_runs_of(ImageOf(big.dc));
    ASSERT_NE(runs, nullptr);
    ASSERT_EQ(runs->size(), 1u);
    // Both sides double, so 10, 4 becomes 20, 8.
    EXPECT_EQ((*runs)[0].box.x1, 20);
    EXPECT_EQ((*runs)[0].box.y1, 8);
}

TEST(TextRuns, AnImageGoneTakesItsRunsAlong) {
    plat::start_keeping_text_runs();
    pixman_image_t *image;
    {
        Canvas c(60, 20);
        Write(c, u"gone", 2, 2);
        image = ImageOf(c.dc);
        ASSERT_NE(plat::text_runs_of(image), nullptr);
    }
    // The pointer is now only a key to look up. A later image may get the same address, and runs
    // left behind would then show up as its own.
    EXPECT_EQ(plat::text_runs_of(image), nullptr);
}

} // namespace
