// Decoding PNGs of every colour type into the image objects, the image description, and
// the failures that must leave no image: missing, truncated, garbage, oversized, damaged
// behind a valid header.
#include "factory_fixture.h"
#include "png_chunks.h"
#include "png_writer.h"

#include "imaging.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {

// The premultiplied 0xAARRGGBB pixel at (x, y) of an image made by the factory.
uint32_t PixelOf(const plat::decoded_png &png, int x, int y) {
    // pixman gives the stride in bytes but the data as a uint32_t pointer, so the row offset is
    // added to a byte pointer.
    const uint8_t *base = reinterpret_cast<const uint8_t *>(pixman_image_get_data(png.pixels));
    uint32_t p =
        *reinterpret_cast<const uint32_t *>(base + y * pixman_image_get_stride(png.pixels) + x * 4);
    // Without alpha the top byte carries no meaning, so it is set to 0xFF and the expected values
    // can be written as opaque colours.
    return png.has_alpha ? p : (p | 0xFF000000u);
}

// One picture and what it must decode to. Only the two opposite corners are compared, which is
// enough to show swapped channels, a wrong row offset or missing premultiplication.
struct DecodeCase {
    const char *what;
    test::png_picture picture;
    bool has_alpha;
    uint32_t first, last; // premultiplied ARGB of the first and last pixel
};

// Cases that leave width and height alone supply samples for 2 x 2 pixels. Anyone changing the
// default size of png_picture has to change these samples too.
std::vector<DecodeCase> DecodeCases() {
    std::vector<DecodeCase> cases;
    test::png_picture rgb;
    rgb.color_type = PNG_COLOR_TYPE_RGB;
    rgb.samples = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    cases.push_back({"RGB", rgb, false, 0xFFFF0000, 0xFF0A141E});

    test::png_picture rgba;
    rgba.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
    // White at alpha 128 premultiplies to 255 * 128 / 255 = 128, hence 0x80 in all four bytes. The
    // last pixel has colour but alpha 0, so it must come out as all zeros.
    rgba.samples = {255, 255, 255, 128, 0, 0, 0, 0, 0, 0, 0, 255, 200, 100, 50, 0};
    cases.push_back({"RGBA premultiplied", rgba, true, 0x80808080, 0x00000000});

    test::png_picture palette;
    palette.color_type = PNG_COLOR_TYPE_PALETTE;
    palette.bit_depth = 2;
    palette.palette = {255, 0, 0, 0, 0, 255, 0, 255, 0};
    // Two alpha values for three colours: PNG treats entries past the end of the list as opaque,
    // so the last pixel, entry 2, is full green.
    palette.palette_alpha = {255, 0};
    palette.samples = {0x10, 0x20}; // row 0: entries 0, 1; row 1: entries 0, 2
    cases.push_back({"palette with transparency", palette, true, 0xFFFF0000, 0xFF00FF00});

    test::png_picture grey;
    grey.color_type = PNG_COLOR_TYPE_GRAY;
    grey.bit_depth = 1;
    // Each row starts on a new byte and uses its top two bits. The set bits are the first pixel of
    // row 0 and the second of row 1, so both compared corners are white.
    grey.samples = {0x80, 0x40}; // white black / black white
    cases.push_back({"1-bit grey", grey, false, 0xFFFFFFFF, 0xFFFFFFFF});

    test::png_picture grey_alpha;
    grey_alpha.color_type = PNG_COLOR_TYPE_GRAY_ALPHA;
    // The last pixel is grey 100 at alpha 51: 100 * 51 / 255 = 20, which gives 0x14 in each colour
    // under alpha 0x33.
    grey_alpha.samples = {200, 255, 0, 0, 0, 0, 100, 51};
    cases.push_back({"grey with alpha", grey_alpha, true, 0xFFC8C8C8, 0x33141414});

    test::png_picture deep;
    deep.color_type = PNG_COLOR_TYPE_RGB;
    deep.bit_depth = 16;
    // 2 x 2 pixels of three 16-bit channels take 24 bytes, so the last blue sample sits at offsets
    // 22 and 23. It comes down to 0x80 in 8 bits.
    deep.samples = std::vector<uint8_t>(24, 0);
    deep.samples[0] = 0xFF, deep.samples[1] = 0xFF;   // red 65535, little-endian
    deep.samples[22] = 0x80, deep.samples[23] = 0x80; // last blue 0x8080
    cases.push_back({"16-bit RGB", deep, false, 0xFFFF0000, 0xFF000080});

    test::png_picture interlaced;
    interlaced.width = 9;
    interlaced.height = 9;
    interlaced.interlaced = true;
    interlaced.color_type = PNG_COLOR_TYPE_RGB;
    // A side of 9 goes one past the 8 x 8 interlace pattern, so a partial block is covered as
    // well. The last pixel has i = 80, giving red 0x50 and green 0xA0; 2 * i never exceeds 160 and
    // so fits a byte.
    for (int i = 0; i < 81; i++) {
        interlaced.samples.push_back((uint8_t)i);
        interlaced.samples.push_back((uint8_t)(2 * i));
        interlaced.samples.push_back(7);
    }
    cases.push_back({"interlaced", interlaced, false, 0xFF000007, 0xFF50A007});
    return cases;
}

TEST(DecodePng, EveryColourType) {
    for (const DecodeCase &c : DecodeCases()) {
        std::string bytes = test::encode_png(c.picture);
        plat::decoded_png png;
        // Has to be an ASSERT, because the lines below read png.pixels, which is null after a
        // failed decode.
        ASSERT_TRUE(
            plat::decode_png(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), &png))
            << c.what;
        EXPECT_EQ(pixman_image_get_width(png.pixels), c.picture.width) << c.what;
        EXPECT_EQ(pixman_image_get_height(png.pixels), c.picture.height) << c.what;
        EXPECT_EQ(png.has_alpha, c.has_alpha) << c.what;
        EXPECT_EQ(PixelOf(png, 0, 0), c.first) << c.what;
        EXPECT_EQ(PixelOf(png, c.picture.width - 1, c.picture.height - 1), c.last) << c.what;
        // A successful decode hands the pixman image to the caller, who must release it.
        pixman_image_unref(png.pixels);
    }
}

// Leaves the colour type at its default and supplies three bytes per pixel. Other tests rely on
// this picture being opaque and 16 pixels wide.
std::string SmallRgb() {
    test::png_picture s;
    s.width = 16;
    s.height = 16;
    s.samples = std::vector<uint8_t>(16 * 16 * 3, 0x55);
    return test::encode_png(s);
}

TEST(DecodePng, BadDataGivesNoImage) {
    std::string good = SmallRgb();
    std::string crc = good;
    crc[good.size() / 2] ^= 0x5A; // inside the image data: CRC and zlib both break
    // A well-formed file whose only fault is its width, so the size limit alone must refuse it.
    // One row keeps it small.
    test::png_picture huge;
    huge.width = 5000;
    huge.height = 1;
    huge.color_type = PNG_COLOR_TYPE_GRAY;
    huge.samples = std::vector<uint8_t>(5000, 0);
    // The cut at 8 keeps just the PNG signature. The cut at 33 adds the whole IHDR chunk: 4 bytes
    // of length, 4 of type, 13 of data and 4 of CRC.
    const std::pair<const char *, std::string> kInputs[] = {
        {"empty", ""},
        {"signature only", good.substr(0, 8)},
        {"header only", good.substr(0, 33)},
        {"cut in the image data", good.substr(0, good.size() / 2)},
        {"corrupted byte", crc},
        {"garbage", std::string(300, 'x')},
        {"wider than 4096", test::encode_png(huge)},
    };
    for (const auto &in : kInputs) {
        plat::decoded_png png;
        EXPECT_FALSE(plat::decode_png(reinterpret_cast<const uint8_t *>(in.second.data()),
                                      in.second.size(), &png))
            << in.first;
        // Null pixels after a failure mean the caller has nothing to release.
        EXPECT_EQ(png.pixels, nullptr) << in.first;
    }
}

TEST(DecodePng, DamagedFilesNeverCrash) {
    // Deterministic damage to every part of a valid file: flipped bytes, then cuts. Each
    // attempt either decodes to an image of the original size or fails cleanly.
    test::png_picture s;
    s.width = 9;
    s.height = 7;
    s.interlaced = true;
    s.color_type = PNG_COLOR_TYPE_PALETTE;
    s.palette = {0, 0, 0, 255, 255, 255, 10, 200, 30};
    s.palette_alpha = {128};
    // i % 3 keeps each index within the three palette entries, so the undamaged file is valid.
    for (int i = 0; i < 9 * 7; i++)
        s.samples.push_back((uint8_t)(i % 3));
    const std::string good = test::encode_png(s);
    uint32_t seed = 12345;
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same damage on every
    // run, so a failing round can be repeated.
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    int decoded = 0;
    for (int round = 0; round < 2000; round++) {
        std::string bad = good;
        int flips = 1 + (int)(next() % 4);
        // The XOR value lies between 1 and 255, so no single flip leaves its byte unchanged,
        // though two flips of the same byte can cancel out.
        for (int f = 0; f < flips; f++)
            bad[next() % bad.size()] ^= (char)(1 + next() % 255);
        // Every fifth round also cuts the file to between 0 and size - 1 bytes, so it always loses
        // at least one and may end up empty.
        if (round % 5 == 0) bad.resize(next() % bad.size());
        plat::decoded_png png;
        if (plat::decode_png(reinterpret_cast<const uint8_t *>(bad.data()), bad.size(), &png)) {
            // The bound is the general side limit, not the 9 x 7 of the source picture.
            EXPECT_LE(pixman_image_get_width(png.pixels), (int)plat::image_max_side);
            EXPECT_LE(pixman_image_get_height(png.pixels), (int)plat::image_max_side);
            pixman_image_unref(png.pixels);
            decoded++;
        } else {
            EXPECT_EQ(png.pixels, nullptr);
        }
    }
    EXPECT_LT(decoded, 2000); // the damage was noticed at least sometimes
}

using test::FactoryTest;

TEST_F(FactoryTest, ImageFromDeviceFile) {
    test::png_picture s;
    s.width = 50;
    s.height = 30;
    s.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
    // The 0x80 also fills the alpha bytes, so the image is partly transparent and must be reported
    // as having alpha.
    s.samples = std::vector<uint8_t>(50 * 30 * 4, 0x80);
    files_.write("unit_length.png", test::encode_png(s));

    IImage *image = nullptr;
    ASSERT_EQ(factory_->CreateImageFromFile(u"\\Windows\\unit_length.png", &image), S_OK);
    ASSERT_NE(image, nullptr);
    // The fixture's factory and the new image.
    EXPECT_EQ(plat::imaging_live_objects(), 2);

    ImageInfo info = {};
    ASSERT_EQ(image->GetImageInfo(&info), S_OK);
    EXPECT_EQ(info.Width, 50u);
    EXPECT_EQ(info.Height, 30u);
    EXPECT_EQ(info.PixelFormat, PixelFormat32bppARGB);
    EXPECT_EQ(info.Flags & ImageFlagsHasAlpha, (UINT)ImageFlagsHasAlpha);
    EXPECT_EQ(info.Xdpi, 96.0);
    EXPECT_EQ(info.Ydpi, 96.0);
    SIZE size = {};
    ASSERT_EQ(image->GetPhysicalDimension(&size), S_OK);
    // One inch is 2540 hundredths of a millimetre: 50 * 2540 / 96 = 1322.9 and 30 * 2540 / 96 =
    // 793.75, each rounded to the nearest whole number rather than cut off.
    EXPECT_EQ(size.cx, 1323); // 50 pixels at 96 dpi in 0.01 mm
    EXPECT_EQ(size.cy, 794);
    EXPECT_EQ(image->GetImageInfo(nullptr), E_POINTER);
    EXPECT_EQ(image->SetImageFlags(0), E_NOTIMPL);

    IUnknown *unknown = nullptr;
    EXPECT_EQ(image->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&unknown)), S_OK);
    // The query raised the count to 2, so this release returns 1. The refused query below must add
    // nothing, or the final Release would not return 0.
    EXPECT_EQ(unknown->Release(), 1u);
    void *none = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(image->QueryInterface(IID_IImagingFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(image->Release(), 0u);
    EXPECT_EQ(plat::imaging_live_objects(), 1);
}

TEST_F(FactoryTest, OpaqueImageInfo) {
    files_.write("bar.png", SmallRgb());
    IImage *image = nullptr;
    ASSERT_EQ(factory_->CreateImageFromFile(u"\\Windows\\bar.png", &image), S_OK);
    ImageInfo info = {};
    image->GetImageInfo(&info);
    // An image without alpha is described as 24-bit RGB, unlike the 32-bit ARGB reported for the
    // transparent picture above.
    EXPECT_EQ(info.PixelFormat, PixelFormat24bppRGB);
    EXPECT_EQ(info.Flags & ImageFlagsHasAlpha, 0u);
    image->Release();
}

TEST_F(FactoryTest, FailuresLeaveNoImage) {
    std::string good = SmallRgb();
    files_.write("truncated.png", good.substr(0, good.size() / 2));
    files_.write("garbage.png", "this is not a picture at all");
    files_.write("empty.png", "");
    // Damaged behind a valid header, with every CRC matching.
    files_.write("bad_filter.png", test::rgb_with_raw_data(5, 4, test::rows_of(5, 4, 5)));
    // Four rows of 5 RGB pixels need 4 * (1 + 15) = 64 bytes, counting the filter byte of each.
    // The 40 kept here end halfway through the third row, while the header still promises four.
    files_.write("short_rows.png",
                 test::rgb_with_raw_data(5, 4, test::rows_of(5, 4, 0).substr(0, 40)));
    struct Case {
        const char *what;
        const WCHAR *path;
        HRESULT hr;
    };
    // Paths that lead to no file on the device share 0x80070002, while files that are found but do
    // not decode give E_FAIL. The path that climbs out of the device must look the same as a
    // missing file.
    const Case kCases[] = {
        {"missing", u"\\Windows\\absent.png", (HRESULT)0x80070002},
        {"a folder", u"\\Windows", (HRESULT)0x80070002},
        {"outside the device", u"\\Windows\\..\\..\\etc\\passwd", (HRESULT)0x80070002},
        {"truncated", u"\\Windows\\truncated.png", E_FAIL},
        {"garbage", u"\\Windows\\garbage.png", E_FAIL},
        {"empty", u"\\Windows\\empty.png", E_FAIL},
        {"an unknown row filter", u"\\Windows\\bad_filter.png", E_FAIL},
        {"image data short of the rows", u"\\Windows\\short_rows.png", E_FAIL},
        {"null name", nullptr, E_INVALIDARG},
    };
    for (const Case &c : kCases) {
        IImage *image = reinterpret_cast<IImage *>(0x1);
        EXPECT_EQ(factory_->CreateImageFromFile(c.path, &image), c.hr) << c.what;
        EXPECT_EQ(image, nullptr) << c.what;
    }
    // With nowhere to put the image, E_POINTER takes precedence over the E_FAIL this file would
    // otherwise give.
    EXPECT_EQ(factory_->CreateImageFromFile(u"\\Windows\\garbage.png", nullptr), E_POINTER);
    // Only the fixture's factory may remain, so no failed load has kept a partly made image.
    EXPECT_EQ(plat::imaging_live_objects(), 1);
}

TEST_F(FactoryTest, ImageFromBuffer) {
    std::string bytes = SmallRgb();
    IImage *image = nullptr;
    ASSERT_EQ(factory_->CreateImageFromBuffer(bytes.data(), (UINT)bytes.size(), nullptr, &image),
              S_OK);
    ImageInfo info = {};
    image->GetImageInfo(&info);
    EXPECT_EQ(info.Width, 16u);
    image->Release();
    image = reinterpret_cast<IImage *>(0x1);
    // Twenty bytes end inside the IHDR chunk, after the signature and 12 of its 25 bytes. The
    // buffer itself holds the full picture, so the failure shows that the given length is
    // respected.
    EXPECT_EQ(factory_->CreateImageFromBuffer(bytes.data(), 20, nullptr, &image), E_FAIL);
    EXPECT_EQ(image, nullptr);
}

} // namespace
