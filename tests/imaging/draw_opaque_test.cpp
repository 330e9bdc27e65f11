// Pictures with an alpha channel that is full everywhere are drawn by copying their pixels
// rather than blending them, and the solid fills a bitmap still owes are written or taken
// back around them. Whatever path is taken, the pixels must be the blend's.
#include "gdi/surface.h"
#include "imaging/objects.h"
#include "png_writer.h"

#include "imaging.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {

constexpr int kSide = 40;

// An RGBA picture of w x h; pixel (x, y) is a gradient, with full alpha unless hole says
// otherwise for that pixel.
std::string GradientPng(int w, int h, bool with_hole) {
    test::png_picture s;
    s.width = w;
    s.height = h;
    s.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            s.samples.push_back((uint8_t)(x * 20));
            s.samples.push_back((uint8_t)(y * 20));
            s.samples.push_back(0x40);
            s.samples.push_back(with_hole && x == 1 && y == 1 ? 0 : 0xFF);
        }
    return test::encode_png(s);
}

COLORREF Gradient(int x, int y) {
    return RGB(x * 20, y * 20, 0x40);
}

bool Inside(const RECT &rc, int x, int y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

class OpaqueDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        factory_ = plat::new_imaging_factory();
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, kSide, kSide);
        old_ = SelectObject(dc_, bitmap_);
    }
    void TearDown() override {
        for (IImage *image : images_)
            image->Release();
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        factory_->Release();
        CoUninitialize();
        EXPECT_EQ(plat::imaging_live_objects(), 0);
    }
    IImage *Load(const std::string &png) {
        IImage *image = nullptr;
        EXPECT_EQ(factory_->CreateImageFromBuffer(png.data(), (UINT)png.size(), nullptr, &image),
                  S_OK);
        if (image) images_.push_back(image);
        return image;
    }
    static void Fill(HDC dc, RECT rc, COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &rc, b);
        DeleteObject(b);
    }

    test::device_files files_;
    IImagingFactory *factory_ = nullptr;
    std::vector<IImage *> images_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

struct OpaqueCase {
    const char *what;
    RECT fill; // filled with grey just before the picture is drawn
    RECT dst;  // where the 6 x 5 picture goes, at its own size
};

TEST_F(OpaqueDrawTest, AnOpaquePictureAtItsSizeShowsItsOwnPixelsAndTheFillAroundThem) {
    IImage *image = Load(GradientPng(6, 5, false));
    ASSERT_NE(image, nullptr);
    const COLORREF grey = RGB(90, 90, 90);
    const OpaqueCase cases[] = {
        {"inside a larger fill", {0, 0, kSide, kSide}, {7, 9, 13, 14}},
        {"exactly over the fill", {7, 9, 13, 14}, {7, 9, 13, 14}},
        {"across the top of the fill", {0, 2, kSide, kSide}, {3, 0, 9, 5}},
        {"half off the bitmap", {0, 0, kSide, kSide}, {kSide - 3, kSide - 2, kSide + 3, kSide + 3}},
    };
    for (const OpaqueCase &c : cases) {
        SCOPED_TRACE(c.what);
        Fill(dc_, {0, 0, kSide, kSide}, RGB(0, 0, 0));
        Fill(dc_, c.fill, grey);
        ASSERT_EQ(image->Draw(dc_, &c.dst, nullptr), S_OK);
        for (int y = 0; y < kSide; y++)
            for (int x = 0; x < kSide; x++) {
                COLORREF expected = Inside(c.dst, x, y)    ? Gradient(x - c.dst.left, y - c.dst.top)
                                    : Inside(c.fill, x, y) ? grey
                                                           : RGB(0, 0, 0);
                ASSERT_EQ(GetPixel(dc_, x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(OpaqueDrawTest, APartOfAnOpaquePictureStartsAtThatPart) {
    IImage *image = Load(GradientPng(6, 5, false));
    ASSERT_NE(image, nullptr);
    // Pixels 2..5 across and 1..4 down, in hundredths of a millimetre at 96 dpi.
    RECT src = {2 * 2540 / 96 + 1, 1 * 2540 / 96 + 1, 6 * 2540 / 96, 5 * 2540 / 96};
    RECT dst = {10, 10, 14, 14};
    ASSERT_EQ(image->Draw(dc_, &dst, &src), S_OK);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            ASSERT_EQ(GetPixel(dc_, 10 + x, 10 + y), Gradient(2 + x, 1 + y)) << x << "," << y;
}

TEST_F(OpaqueDrawTest, OneClearPixelMakesThePictureBlendOverTheFill) {
    IImage *image = Load(GradientPng(6, 5, true));
    ASSERT_NE(image, nullptr);
    RECT dst = {4, 4, 10, 9};
    // A fill around the picture, then one exactly under it.
    const struct {
        RECT rc;
        COLORREF color;
    } fills[] = {{{0, 0, kSide, kSide}, RGB(0, 200, 0)}, {dst, RGB(0, 0, 200)}};
    for (const auto &fill : fills) {
        Fill(dc_, fill.rc, fill.color);
        ASSERT_EQ(image->Draw(dc_, &dst, nullptr), S_OK);
        EXPECT_EQ(GetPixel(dc_, 5, 5), fill.color); // the clear pixel shows the fill
        EXPECT_EQ(GetPixel(dc_, 4, 4), Gradient(0, 0));
        EXPECT_EQ(GetPixel(dc_, 9, 8), Gradient(5, 4));
    }
}

TEST_F(OpaqueDrawTest, ScaledPicturesMatchDrawingOnAWindowDc) {
    // A window DC writes every fill at once, so it is the reference for the bitmap, which
    // may write them late.
    pixman_image_t *target = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSide, kSide, nullptr, 0);
    HDC window = plat::create_surface_dc(target, 0, 0, nullptr);
    const bool holes[] = {false, true};
    const RECT sizes[] = {{3, 3, 15, 13}, {20, 5, 23, 7}, {0, 20, kSide, 26}};
    for (bool hole : holes) {
        IImage *image = Load(GradientPng(6, 5, hole));
        ASSERT_NE(image, nullptr);
        for (HDC dc : {dc_, window}) {
            Fill(dc, {0, 0, kSide, kSide}, RGB(0, 0, 0));
            Fill(dc, {0, 4, kSide, 30}, RGB(200, 30, 30));
            for (const RECT &dst : sizes)
                ASSERT_EQ(image->Draw(dc, &dst, nullptr), S_OK);
        }
        for (int y = 0; y < kSide; y++)
            for (int x = 0; x < kSide; x++) {
                uint32_t p = pixman_image_get_data(target)[y * kSide + x];
                ASSERT_EQ(GetPixel(dc_, x, y), RGB(p >> 16 & 0xff, p >> 8 & 0xff, p & 0xff))
                    << (hole ? "with a clear pixel " : "opaque ") << x << "," << y;
            }
    }
    plat::destroy_surface_dc(window);
    pixman_image_unref(target);
}

} // namespace
