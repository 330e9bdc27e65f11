// Objects and handles: what SelectObject hands back, stock objects, the live count, and
// handles that are stale, of the wrong kind or made up.
#include "canvas.h"
#include "gdi/surface.h"

#include <gtest/gtest.h>

namespace {

// Every case walks the same ring, initial to first to second and back to initial, so each object
// created here has left the DC before the delete loop, where a selected object would be refused.
TEST(GdiObjects, SelectObjectReturnsThePreviousObjectOfItsKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HPEN pen1 = CreatePen(PS_SOLID, 1, RGB(1, 2, 3)), pen2 = CreatePen(PS_SOLID, 2, RGB(4, 5, 6));
    HBRUSH brush1 = CreateSolidBrush(RGB(7, 8, 9)), brush2 = CreateSolidBrush(RGB(10, 11, 12));
    HFONT font1 = MakeFont(20), font2 = MakeFont(23);
    HBITMAP bm1 = CreateCompatibleBitmap(dc, 4, 4), bm2 = CreateCompatibleBitmap(dc, 5, 5);

    // The expected starting object of each kind. Pen, brush and font start as stock objects; the
    // bitmap has no stock id, so it is read from the DC itself.
    struct Case {
        const char *what;
        HGDIOBJ initial, first, second;
    } cases[] = {
        {"pen", GetStockObject(BLACK_PEN), pen1, pen2},
        {"brush", GetStockObject(WHITE_BRUSH), brush1, brush2},
        {"font", GetStockObject(SYSTEM_FONT), font1, font2},
        {"bitmap", GetCurrentObject(dc, OBJ_BITMAP), bm1, bm2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.initial, nullptr);
        EXPECT_EQ(SelectObject(dc, c.first), c.initial);
        EXPECT_EQ(SelectObject(dc, c.second), c.first);
        // Selecting the initial object again closes the ring: it hands back the second and leaves
        // the DC as it was for the next case.
        EXPECT_EQ(SelectObject(dc, c.initial), c.second);
    }
    // Selecting one kind leaves the others alone.
    SelectObject(dc, pen1);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), (HGDIOBJ)pen1);
    // pen1 is still selected at this point, and DeleteObject would return FALSE for it below.
    SelectObject(dc, GetStockObject(BLACK_PEN));

    for (HGDIOBJ h : {(HGDIOBJ)pen1, (HGDIOBJ)pen2, (HGDIOBJ)brush1, (HGDIOBJ)brush2,
                      (HGDIOBJ)font1, (HGDIOBJ)font2, (HGDIOBJ)bm1, (HGDIOBJ)bm2})
        EXPECT_TRUE(DeleteObject(h));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiObjects, StockObjectsAreSharedUncountedAndSurviveDeleteObject) {
    // The count covers objects from outside this test as well, so it is compared with a starting
    // value and not with zero.
    int start = plat::live_gdi_objects();
    const int ids[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH,      DKGRAY_BRUSH,
                       BLACK_BRUSH, NULL_BRUSH,   WHITE_PEN,       BLACK_PEN,
                       NULL_PEN,    SYSTEM_FONT,  DEFAULT_GUI_FONT};
    for (int id : ids) {
        HGDIOBJ h = GetStockObject(id);
        ASSERT_NE(h, nullptr) << id;
        EXPECT_EQ(GetStockObject(id), h) << id;
        // Deleting a stock object reports success but does nothing: the next two checks want the
        // same handle back and a type that is still known.
        EXPECT_TRUE(DeleteObject(h)) << id;
        EXPECT_EQ(GetStockObject(id), h) << id;
        EXPECT_NE(GetObjectType(h), 0u) << id;
    }
    // Stock ids have a hole at 9, between NULL_PEN (8) and OEM_FIXED_FONT (10). The next two ids
    // lie below and above the whole range.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(1000), nullptr);
    // Checked before the canvas below exists, because its DC and bitmap would raise the count.
    EXPECT_EQ(plat::live_gdi_objects(), start);

    // The stock black brush still fills after a program tried to delete it.
    Canvas c(4, 4, RGB(255, 255, 255));
    RECT rc = {0, 0, 4, 4};
    EXPECT_TRUE(FillRect(c.dc, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.at(1, 1), RGB(0, 0, 0));
}

TEST(GdiObjects, AMemoryDcStartsWithTheStockDefaults) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetObjectType(dc), (DWORD)OBJ_MEMDC);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    BITMAP bm = {};
    // GetObjectW returns the number of bytes it wrote. The test stops here on failure, since the
    // size checks would otherwise read the zeros from the initialiser.
    ASSERT_EQ(GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    DeleteDC(dc);
}

TEST(GdiObjects, AttributeSettersReturnThePreviousValue) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    EXPECT_EQ(SetBkMode(dc, 7), 0); // not a mode: refused, nothing changes
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // Each setter is called twice: the first call must return the default, the second the value
    // just set, which shows that the new value was stored.
    EXPECT_EQ(SetBkColor(dc, RGB(50, 50, 50)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(dc, RGB(1, 1, 1)), RGB(50, 50, 50));
    EXPECT_EQ(SetTextColor(dc, RGB(100, 200, 200)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(255, 255, 255)), RGB(100, 200, 200));
    DeleteDC(dc);
}

TEST(GdiObjects, GetObjectDescribesEachKind) {
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(107, 105, 107));
    // The structures start zeroed, so a non-zero value found in them afterwards was written by
    // GetObjectW.
    LOGPEN lp = {};
    EXPECT_EQ(GetObjectW(pen, sizeof lp, &lp), (int)sizeof lp);
    EXPECT_EQ(lp.lopnStyle, (UINT)PS_SOLID);
    // The pen width is a POINT, and only its x holds the width.
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(107, 105, 107));

    HBRUSH brush = CreateSolidBrush(RGB(4, 0, 0));
    LOGBRUSH lb = {};
    EXPECT_EQ(GetObjectW(brush, sizeof lb, &lb), (int)sizeof lb);
    EXPECT_EQ(lb.lbColor, RGB(4, 0, 0));

    HFONT font = MakeFont(23);
    LOGFONTW lf = {};
    EXPECT_EQ(GetObjectW(font, sizeof lf, &lf), (int)sizeof lf);
    EXPECT_EQ(lf.lfHeight, 23);
    EXPECT_EQ(lf.lfFaceName[0], u'T');

    // A bitmap can be made without a DC to be compatible with; it then has 32 bits per pixel.
    HBITMAP bm = CreateCompatibleBitmap(nullptr, 400, 400);
    BITMAP b = {};
    EXPECT_EQ(GetObjectW(bm, sizeof b, &b), (int)sizeof b);
    EXPECT_EQ(b.bmWidth, 400);
    EXPECT_EQ(b.bmHeight, 400);
    EXPECT_EQ(b.bmBitsPixel, 32);
    // With no buffer the call writes nothing and returns the size a caller has to provide.
    EXPECT_EQ(GetObjectW(bm, 0, nullptr), (int)sizeof(BITMAP));

    EXPECT_EQ(GetObjectType(pen), (DWORD)OBJ_PEN);
    EXPECT_EQ(GetObjectType(brush), (DWORD)OBJ_BRUSH);
    EXPECT_EQ(GetObjectType(font), (DWORD)OBJ_FONT);
    EXPECT_EQ(GetObjectType(bm), (DWORD)OBJ_BITMAP);
    for (HGDIOBJ h : {(HGDIOBJ)pen, (HGDIOBJ)brush, (HGDIOBJ)font, (HGDIOBJ)bm})
        DeleteObject(h);
}

// The pattern of a paint step, repeated: every object made is freed again.
TEST(GdiObjects, LiveCountReturnsToItsStartAfterCreateSelectDeleteCycles) {
    Canvas back(40, 40);
    // Taken after the canvas is made, so its DC and bitmap belong to the baseline and only the
    // loop's own objects can move the count.
    int start = plat::live_gdi_objects();
    for (int i = 0; i < 50; ++i) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(30, 30, 30));
        HGDIOBJ old_pen = SelectObject(back.dc, pen);
        // The height runs through 20, 19, 18, 17, 16 and starts again, so the rounds don't all ask
        // for the same font.
        HFONT font = MakeFont(20 - i % 5);
        HGDIOBJ old_font = SelectObject(back.dc, font);
        HBRUSH brush = CreateSolidBrush(RGB(4, 0, 0));
        RECT rc = {0, 0, 10, 10};
        FillRect(back.dc, &rc, brush);
        // The brush was passed to FillRect and never selected, so it can go at once. The pen and
        // font have to be swapped out of the DC first.
        DeleteObject(brush);
        HBITMAP bm = CreateCompatibleBitmap(back.dc, 7, 9);
        HDC mem = CreateCompatibleDC(back.dc);
        HGDIOBJ old_bm = SelectObject(mem, bm);
        BitBlt(back.dc, 0, 0, 7, 9, mem, 0, 0, SRCCOPY);
        // The old bitmap goes back in before the DC is deleted, which leaves bm selected nowhere
        // and free to be deleted.
        SelectObject(mem, old_bm);
        DeleteDC(mem);
        DeleteObject(bm);
        // The brush, bitmap and memory DC are gone by now; the pen and the font still count.
        EXPECT_GT(plat::live_gdi_objects(), start);
        SelectObject(back.dc, old_font);
        DeleteObject(font);
        SelectObject(back.dc, old_pen);
        DeleteObject(pen);
    }
    // An object left behind in each round would show here as start + 50.
    EXPECT_EQ(plat::live_gdi_objects(), start);
}

TEST(GdiObjects, EveryKindCountsWhileAlive) {
    int start = plat::live_gdi_objects();
    HGDIOBJ made[] = {CreatePen(PS_SOLID, 1, 0), CreateSolidBrush(0), MakeFont(20),
                      CreateCompatibleBitmap(nullptr, 2, 2)};
    HDC dc = CreateCompatibleDC(nullptr);
    // Four objects and the DC make five. The 1 x 1 bitmap that a new memory DC holds adds nothing
    // to the count.
    EXPECT_EQ(plat::live_gdi_objects(), start + 5);
    for (HGDIOBJ h : made)
        EXPECT_TRUE(DeleteObject(h));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(plat::live_gdi_objects(), start);
}

TEST(GdiObjects, AnObjectSelectedIntoADcIsNotDeleted) {
    Canvas c(8, 8);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    HGDIOBJ old = SelectObject(c.dc, brush);
    // The refusal must leave the brush intact, as the DC still uses it. Once the old brush is
    // selected again, the same call succeeds.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), (DWORD)OBJ_BRUSH); // still there and usable
    SelectObject(c.dc, old);
    EXPECT_TRUE(DeleteObject(brush));
    // The canvas's bitmap is selected too.
    EXPECT_FALSE(DeleteObject(c.bitmap));
}

TEST(GdiObjects, ABitmapSitsInOneDcAtATime) {
    Canvas c(8, 8);
    HDC other = CreateCompatibleDC(nullptr);
    // The canvas's bitmap is already selected into the canvas's own DC, so a second DC gets null
    // and keeps what it had.
    EXPECT_EQ(SelectObject(other, c.bitmap), nullptr);
    // A DC's deletion lets go of its bitmap.
    HBITMAP bm = CreateCompatibleBitmap(nullptr, 3, 3);
    HDC first = CreateCompatibleDC(nullptr);
    SelectObject(first, bm);
    DeleteDC(first);
    // The result is the bitmap that was in the DC before, so anything but null means bm was
    // accepted, though nobody took it out of the first DC by hand.
    EXPECT_NE(SelectObject(other, bm), nullptr);
    SelectObject(other, GetStockObject(BLACK_PEN)); // harmless: a pen, not the bitmap
    DeleteDC(other);
    // bm was still selected when its DC was deleted, so this shows the release a second time,
    // through DeleteObject.
    EXPECT_TRUE(DeleteObject(bm));
}

TEST(GdiObjects, StaleHandlesAreRefusedHarmlessly) {
    Canvas c(8, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HFONT font = MakeFont(20);
    HBITMAP bm = CreateCompatibleBitmap(nullptr, 2, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    // These deletions are asserted because the rest of the test means something only if the
    // handles really are stale.
    for (HGDIOBJ h : {(HGDIOBJ)pen, (HGDIOBJ)brush, (HGDIOBJ)font, (HGDIOBJ)bm})
        ASSERT_TRUE(DeleteObject(h));
    ASSERT_TRUE(DeleteDC(dc));
    // New objects may take the freed slots; the old handles must still be refused.
    HPEN fresh_pen = CreatePen(PS_SOLID, 1, 0);
    HDC fresh_dc = CreateCompatibleDC(nullptr);
    // Counted with the fresh pen and DC alive. If a stale handle reached a fresh object in its old
    // slot and deleted it, the count would drop below this.
    int live = plat::live_gdi_objects();

    for (HGDIOBJ h : {(HGDIOBJ)pen, (HGDIOBJ)brush, (HGDIOBJ)font, (HGDIOBJ)bm, (HGDIOBJ)dc}) {
        EXPECT_FALSE(DeleteObject(h));
        EXPECT_EQ(GetObjectType(h), 0u);
        EXPECT_EQ(GetObjectW(h, 0, nullptr), 0);
        EXPECT_EQ(SelectObject(c.dc, h), nullptr);
    }
    RECT rc = {0, 0, 4, 4};
    EXPECT_EQ(FillRect(c.dc, &rc, brush), 0);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(LineTo(dc, 3, 3));
    // The stale DC is tried as the source here and as the destination on the next line, since
    // either one alone must stop the copy.
    EXPECT_FALSE(BitBlt(c.dc, 0, 0, 2, 2, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 2, 2, c.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(DrawTextW(dc, u"x", -1, &rc, DT_SINGLELINE), 0);
    // Failure is CLR_INVALID and not 0, because 0 is a real colour, black.
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
    EXPECT_EQ(plat::live_gdi_objects(), live);
    // The canvas was not touched by any of it.
    EXPECT_EQ(c.ink(RGB(0, 0, 0)).right, 0);
    DeleteObject(fresh_pen);
    DeleteDC(fresh_dc);
}

TEST(GdiObjects, MadeUpAndWrongKindHandlesAreRefused) {
    Canvas c(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // Null, two small integers, a value wider than 32 bits, and the address of a live object that
    // is no GDI object. The last points at readable memory, so being readable is not enough to
    // pass.
    const HGDIOBJ bogus[] = {nullptr, (HGDIOBJ)1, (HGDIOBJ)0x1234,
                             (HGDIOBJ)(uintptr_t)0xdeadbeefcafef00dull, (HGDIOBJ)&c};
    for (HGDIOBJ h : bogus) {
        EXPECT_FALSE(DeleteObject(h));
        EXPECT_EQ(GetObjectType(h), 0u);
        EXPECT_EQ(SelectObject(c.dc, h), nullptr);
        EXPECT_FALSE(DeleteDC((HDC)h));
    }
    // A pen is not a DC, a DC is not a brush, and a DC cannot be selected.
    EXPECT_FALSE(DeleteDC((HDC)pen));
    EXPECT_FALSE(MoveToEx((HDC)pen, 0, 0, nullptr));
    RECT rc = {0, 0, 2, 2};
    // The handle is live but of the wrong kind, so the lookup has to compare the kind as well as
    // find the object.
    EXPECT_EQ(FillRect(c.dc, &rc, (HBRUSH)pen), 0);
    EXPECT_EQ(SelectObject(c.dc, c.dc), nullptr);
    // A DC is freed through DeleteDC only; DeleteObject refuses it, and the canvas keeps a working
    // DC.
    EXPECT_FALSE(DeleteObject(c.dc));
    DeleteObject(pen);
}

TEST(GdiObjects, BadCreationArgumentsGiveNoObject) {
    int start = plat::live_gdi_objects();
    EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, -1), nullptr);
    // Both sides are positive, but 2^20 x 2^20 is 2^40 pixels, or 2^42 bytes at four bytes each.
    // In 32-bit arithmetic that product would wrap to 0 and look small.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 1 << 20, 1 << 20), nullptr);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
    EXPECT_EQ(plat::live_gdi_objects(), start);
}

} // namespace

// One slot reused far more often than a 32-bit handle's generation field can count: every
// handle is live while its object is, refused once it is deleted, distinct from the handle
// the slot had before, and never small enough to be taken for an integer id.
TEST(GdiObjects, OneSlotReusedManyTimesKeepsItsHandlesApart) {
    int live = plat::live_gdi_objects();
    HGDIOBJ previous = nullptr;
    for (int i = 0; i < 10000; ++i) {
        // The mask keeps the red value within a byte: round 255 gives 255 and round 256 gives 0
        // again.
        HBRUSH b = CreateSolidBrush(RGB(i & 0xff, 0, 0));
        ASSERT_NE(b, nullptr) << "round " << i;
        // Integer ids passed in place of pointers fit in 16 bits, so 0x10000 is the smallest value
        // that cannot be mistaken for one.
        ASSERT_GE((uintptr_t)b, (uintptr_t)0x10000) << "round " << i;
        ASSERT_NE((HGDIOBJ)b, previous) << "round " << i;
        ASSERT_EQ(GetObjectType(b), (DWORD)OBJ_BRUSH) << "round " << i;
        ASSERT_TRUE(DeleteObject(b)) << "round " << i;
        ASSERT_EQ(GetObjectType(b), 0u) << "round " << i;
        // Round 0 has no earlier handle. From round 1 on, the last round's handle is looked up
        // again after another brush has come and gone.
        if (previous) {
            ASSERT_EQ(GetObjectType(previous), 0u) << "round " << i;
        }
        previous = b;
    }
    EXPECT_EQ(plat::live_gdi_objects(), live);
}
