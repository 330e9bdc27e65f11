// IImage::Draw: the whole image scaled into the destination rectangle of a DC and blended
// over it, area-averaged when reduced and smooth when enlarged, clipped to the DC, and the
// scaled pixels kept so that the next paint at that size is a plain composite.
#include "gdi/surface.h"
#include "imaging/objects.h"
#include "png_writer.h"

#include "imaging.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <png.h>
#include <vector>

namespace {

// A w x h RGB or RGBA image whose pixel (x, y) is colour(x, y) as 0xAARRGGBB.
template <typename F> std::string MakePng(int w, int h, bool alpha, F colour) {
    test::png_picture s;
    s.width = w;
    s.height = h;
    s.color_type = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint32_t c = colour(x, y);
            s.samples.push_back((uint8_t)(c >> 16));
            s.samples.push_back((uint8_t)(c >> 8));
            s.samples.push_back((uint8_t)c);
            if (alpha) s.samples.push_back((uint8_t)(c >> 24));
        }
    return test::encode_png(s);
}

class DrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        factory_ = plat::new_imaging_factory();
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, 60, 60);
        ASSERT_NE(bitmap_, nullptr);
        old_ = SelectObject(dc_, bitmap_);
    }
    void TearDown() override {
        if (image_) image_->Release();
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        factory_->Release();
        CoUninitialize();
        EXPECT_EQ(plat::imaging_live_objects(), 0);
    }
    void Load(const std::string &png) {
        ASSERT_EQ(factory_->CreateImageFromBuffer(png.data(), (UINT)png.size(), nullptr, &image_),
                  S_OK);
    }
    void Fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT all = {0, 0, 60, 60};
        FillRect(dc_, &all, b);
        DeleteObject(b);
    }

    test::device_files files_; // binds the device (the screen is not drawn on here)
    IImagingFactory *factory_ = nullptr;
    IImage *image_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs((int)GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs((int)GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs((int)GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST_F(DrawTest, HalvingAnIconAveragesEachTwoByTwoBlock) {
    // 2 x 2 blocks of red and blue stay pure; a 1-pixel black and white checker turns grey.
    Load(MakePng(50, 50, false, [](int x, int y) {
        bool block = ((x / 2) + (y / 2)) % 2 == 0;
        return block ? 0xFFFF0000u : 0xFF0000FFu;
    }));
    RECT dst = {5, 5, 30, 30};
    ASSERT_EQ(image_->Draw(dc_, &dst, nullptr), S_OK);
    for (int y = 0; y < 25; y++)
        for (int x = 0; x < 25; x++) {
            COLORREF expected = (x + y) % 2 == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255);
            ASSERT_TRUE(Near(GetPixel(dc_, 5 + x, 5 + y), expected, 1))
                << x << "," << y << " is " << std::hex << GetPixel(dc_, 5 + x, 5 + y);
        }
    image_->Release();
    image_ = nullptr;

    Load(MakePng(50, 50, false,
                 [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; }));
    ASSERT_EQ(image_->Draw(dc_, &dst, nullptr), S_OK);
    for (int y = 0; y < 25; y += 6)
        for (int x = 0; x < 25; x += 6)
            EXPECT_TRUE(Near(GetPixel(dc_, 5 + x, 5 + y), RGB(128, 128, 128), 2)) << x << "," << y;
}

TEST_F(DrawTest, EnlargingIsSmoothAndKeepsTheCorners) {
    Load(MakePng(2, 1, false, [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; }));
    RECT dst = {0, 0, 20, 10};
    ASSERT_EQ(image_->Draw(dc_, &dst, nullptr), S_OK);
    EXPECT_EQ(GetPixel(dc_, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc_, 19, 9), RGB(255, 255, 255));
    COLORREF middle = GetPixel(dc_, 10, 5);
    EXPECT_GT(GetRValue(middle), 40);
    EXPECT_LT(GetRValue(middle), 215);
    // Brightness rises from left to right.
    for (int x = 1; x < 20; x++)
        EXPECT_GE(GetRValue(GetPixel(dc_, x, 5)), GetRValue(GetPixel(dc_, x - 1, 5)));
}

TEST_F(DrawTest, AlphaBlendsOverWhatIsThere) {
    Fill(RGB(0, 255, 0));
    // Half-transparent white, fully transparent, fully opaque red: side by side.
    Load(MakePng(3, 1, true, [](int x, int) {
        return x == 0 ? 0x80FFFFFFu : x == 1 ? 0x00FFFFFFu : 0xFFFF0000u;
    }));
    RECT dst = {10, 10, 13, 11};
    ASSERT_EQ(image_->Draw(dc_, &dst, nullptr), S_OK);
    EXPECT_TRUE(Near(GetPixel(dc_, 10, 10), RGB(128, 255, 128), 2));
    EXPECT_EQ(GetPixel(dc_, 11, 10), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc_, 12, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc_, 13, 10), RGB(0, 255, 0)); // right edge excluded
    EXPECT_EQ(GetPixel(dc_, 10, 11), RGB(0, 255, 0)); // bottom edge excluded
}

TEST_F(DrawTest, AnImageDecodedAtItsFirstDrawDrawsWhatOneDecodedAtOnceDraws) {
    // The factory keeps a sound file's data and decodes it at the first Draw; an image made
    // from pixels decoded at once must give the same pixels at any size.
    std::string png = MakePng(30, 20, true, [](int x, int y) {
        return (uint32_t)(x * 8) << 24 | (uint32_t)(y * 12) << 16 | (uint32_t)(x * y) << 8 | 77u;
    });
    Load(png);
    plat::decoded_png decoded;
    ASSERT_TRUE(
        plat::decode_png(reinterpret_cast<const uint8_t *>(png.data()), png.size(), &decoded));
    IImage *at_once = plat::new_png_image(decoded);
    for (RECT dst : {RECT{0, 0, 30, 20}, RECT{3, 4, 48, 31}, RECT{1, 1, 16, 11}}) {
        std::vector<COLORREF> drawn[2];
        IImage *images[2] = {image_, at_once};
        for (int i = 0; i < 2; i++) {
            Fill(RGB(10, 90, 200));
            ASSERT_EQ(images[i]->Draw(dc_, &dst, nullptr), S_OK);
            for (int y = 0; y < 60; y++)
                for (int x = 0; x < 60; x++)
                    drawn[i].push_back(GetPixel(dc_, x, y));
        }
        EXPECT_EQ(drawn[0], drawn[1]) << dst.left << "," << dst.top;
    }
    ImageInfo a = {}, b = {};
    image_->GetImageInfo(&a);
    at_once->GetImageInfo(&b);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.PixelFormat, b.PixelFormat);
    EXPECT_EQ(a.Flags, b.Flags);
    at_once->Release();
}

TEST_F(DrawTest, ScaledPixelsAreKeptPerSize) {
    Load(MakePng(50, 50, true,
                 [](int x, int y) { return 0xFF000000u | (uint32_t)(x * 5) << 16 | (uint32_t)y; }));
    RECT small = {0, 0, 25, 25}, other = {0, 0, 30, 20}, natural = {0, 0, 50, 50};
    EXPECT_EQ(plat::imaging_cached_copies(image_), 0u);
    image_->Draw(dc_, &small, nullptr);
    COLORREF first = GetPixel(dc_, 12, 12);
    Fill(RGB(0, 0, 0));
    image_->Draw(dc_, &small, nullptr);
    EXPECT_EQ(GetPixel(dc_, 12, 12), first); // the kept copy draws the same
    EXPECT_EQ(plat::imaging_cached_copies(image_), 1u);
    RECT moved = {30, 30, 55, 55}; // same size elsewhere: the same copy
    image_->Draw(dc_, &moved, nullptr);
    EXPECT_EQ(GetPixel(dc_, 42, 42), first);
    EXPECT_EQ(plat::imaging_cached_copies(image_), 1u);
    image_->Draw(dc_, &other, nullptr);
    EXPECT_EQ(plat::imaging_cached_copies(image_), 2u);
    image_->Draw(dc_, &natural, nullptr); // natural size needs no copy
    EXPECT_EQ(plat::imaging_cached_copies(image_), 2u);
    EXPECT_EQ(GetPixel(dc_, 49, 7), RGB(245, 0, 7));
}

TEST_F(DrawTest, VeryLargeDestinationIsPlacedExactly) {
    // 100 black then 100 white columns stretched over 10000 pixels (50 each) whose middle is
    // column 30 of the bitmap: grey there, black 30 to the left and white 29 to the right.
    Load(MakePng(200, 1, false, [](int x, int) { return x >= 100 ? 0xFFFFFFFFu : 0xFF000000u; }));
    RECT dst = {-4970, -100, 5030, 100};
    ASSERT_EQ(image_->Draw(dc_, &dst, nullptr), S_OK);
    EXPECT_TRUE(Near(GetPixel(dc_, 30, 30), RGB(128, 128, 128), 4))
        << std::hex << GetPixel(dc_, 30, 30);
    EXPECT_EQ(GetPixel(dc_, 0, 30), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc_, 59, 30), RGB(255, 255, 255));
    EXPECT_EQ(plat::imaging_cached_copies(image_), 0u);
}

TEST_F(DrawTest, SourceRectangleInHundredthsOfAMillimetre) {
    // Left half black, right half white; draw only the right half (pixels 2..4 of 4).
    Load(MakePng(4, 4, false, [](int x, int) { return x >= 2 ? 0xFFFFFFFFu : 0xFF000000u; }));
    Fill(RGB(0, 0, 255));
    RECT src = {2 * 2540 / 96, 0, 4 * 2540 / 96 + 1, 4 * 2540 / 96 + 1};
    RECT dst = {0, 0, 8, 8};
    ASSERT_EQ(image_->Draw(dc_, &dst, &src), S_OK);
    for (int x = 0; x < 8; x++)
        EXPECT_EQ(GetPixel(dc_, x, 4), RGB(255, 255, 255)) << x;
    RECT outside = {0, 0, 10 * 2540 / 96, 2540 / 96};
    EXPECT_EQ(image_->Draw(dc_, &dst, &outside), E_INVALIDARG);
}

TEST_F(DrawTest, EdgeCasesDrawNothingAndNeverCrash) {
    Load(MakePng(4, 4, false, [](int, int) { return 0xFFFFFFFFu; }));
    Fill(RGB(0, 0, 0));
    RECT empty = {10, 10, 10, 20}, inverted = {20, 20, 10, 10};
    EXPECT_EQ(image_->Draw(dc_, &empty, nullptr), S_OK);
    EXPECT_EQ(image_->Draw(dc_, &inverted, nullptr), S_OK);
    EXPECT_EQ(GetPixel(dc_, 15, 15), RGB(0, 0, 0));
    EXPECT_EQ(image_->Draw(dc_, nullptr, nullptr), E_INVALIDARG);
    RECT dst = {0, 0, 4, 4};
    EXPECT_EQ(image_->Draw(nullptr, &dst, nullptr), E_INVALIDARG);
    EXPECT_EQ(image_->Draw(reinterpret_cast<HDC>(0x1234), &dst, nullptr), E_INVALIDARG);
    HDC bare = CreateCompatibleDC(nullptr); // holds only the stock bitmap
    HRESULT bare_hr = image_->Draw(bare, &dst, nullptr);
    EXPECT_TRUE(bare_hr == S_OK || bare_hr == E_INVALIDARG);
    DeleteDC(bare);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3)); // not a DC
    EXPECT_EQ(image_->Draw(reinterpret_cast<HDC>(brush), &dst, nullptr), E_INVALIDARG);
    DeleteObject(brush);
    // Mostly or wholly outside the bitmap, and very large: only the visible part is drawn.
    RECT partly = {50, 50, 70, 70};
    EXPECT_EQ(image_->Draw(dc_, &partly, nullptr), S_OK);
    EXPECT_EQ(GetPixel(dc_, 59, 59), RGB(255, 255, 255));
    RECT away = {-1000, -1000, -990, -990};
    EXPECT_EQ(image_->Draw(dc_, &away, nullptr), S_OK);
    Fill(RGB(0, 0, 0));
    RECT large = {-5000, -5000, 5000, 5000}; // too large to keep a scaled copy of
    EXPECT_EQ(image_->Draw(dc_, &large, nullptr), S_OK);
    EXPECT_EQ(GetPixel(dc_, 30, 30), RGB(255, 255, 255));
    EXPECT_EQ(plat::imaging_cached_copies(image_), 1u); // only the 20 x 20 copy is kept
    RECT huge = {-100000, -100000, 100000, 100000};     // beyond what can be scaled into
    EXPECT_EQ(image_->Draw(dc_, &huge, nullptr), E_INVALIDARG);
    RECT extreme = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(image_->Draw(dc_, &extreme, nullptr), E_INVALIDARG);
}

TEST_F(DrawTest, SurfaceDcOriginAndClip) {
    Load(MakePng(4, 4, false, [](int, int) { return 0xFFFF0000u; }));
    pixman_image_t *target = pixman_image_create_bits(PIXMAN_x8r8g8b8, 40, 40, nullptr, 0);
    pixman_region32_t clip;
    pixman_region32_init_rect(&clip, 10, 10, 5, 40); // columns 10..14 only
    HDC dc = plat::create_surface_dc(target, 8, 8, &clip);
    pixman_region32_fini(&clip);
    ASSERT_NE(dc, nullptr);
    RECT dst = {0, 0, 10, 10}; // lands on target (8, 8) .. (18, 18)
    ASSERT_EQ(image_->Draw(dc, &dst, nullptr), S_OK);
    auto at = [&](int x, int y) { return pixman_image_get_data(target)[y * 40 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(9, 12), 0u);         // left of the clip
    EXPECT_EQ(at(10, 12), 0xFF0000u); // inside
    EXPECT_EQ(at(14, 17), 0xFF0000u);
    EXPECT_EQ(at(15, 12), 0u); // right of the clip
    EXPECT_EQ(at(12, 18), 0u); // below the rectangle
    plat::destroy_surface_dc(dc);
    pixman_image_unref(target);
}

} // namespace

namespace {

TEST_F(DrawTest, DrawingOnTheScreenReportsDamage) {
    Load(MakePng(4, 4, false, [](int, int) { return 0xFF00FF00u; }));
    plat::present_damage();
    ASSERT_FALSE(plat::has_damage());
    HDC dc = plat::create_surface_dc(plat::screen(), 0, 0, nullptr);
    RECT away = {-50, -50, -10, -10}; // off the screen: nothing drawn, no damage
    EXPECT_EQ(image_->Draw(dc, &away, nullptr), S_OK);
    EXPECT_FALSE(plat::has_damage());
    RECT dst = {10, 20, 30, 40};
    EXPECT_EQ(image_->Draw(dc, &dst, nullptr), S_OK);
    EXPECT_TRUE(plat::has_damage());
    EXPECT_EQ(
        pixman_image_get_data(plat::screen())[25 * pixman_image_get_width(plat::screen()) + 15] &
            0xFFFFFF,
        0x00FF00u);
    plat::destroy_surface_dc(dc);
}

} // namespace
