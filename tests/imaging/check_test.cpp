// The check that lets the factory decode a PNG at its first Draw: whatever it accepts must
// decode, with the size and alpha it reported, and files that are damaged behind a valid
// header (with every CRC made to match) are never accepted. The device's own pictures are
// all accepted, so start-up decodes none of them before they are drawn.
#include "factory_fixture.h"
#include "png/decode.h"
#include "png_chunks.h"
#include "png_writer.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using test::chunk;
using test::join;
using test::rgb_with_raw_data;
using test::rows_of;
using test::split;

test::png_picture Rgba(int w, int h) {
    test::png_picture p;
    p.width = w;
    p.height = h;
    p.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int i = 0; i < w * h * 4; i++)
        p.samples.push_back((uint8_t)(i * 7));
    return p;
}

test::png_picture Palette() {
    test::png_picture p;
    p.width = 4;
    p.height = 2;
    p.color_type = PNG_COLOR_TYPE_PALETTE;
    p.bit_depth = 2;
    p.palette = {255, 0, 0, 0, 0, 255, 0, 255, 0};
    p.palette_alpha = {255, 0};
    p.samples = {0x1B, 0x24};
    return p;
}

test::png_picture Grey16() {
    test::png_picture p;
    p.width = 3;
    p.height = 3;
    p.color_type = PNG_COLOR_TYPE_GRAY;
    p.bit_depth = 16;
    p.samples = std::vector<uint8_t>(18, 0x42);
    return p;
}

bool Decodes(const std::string &png, plat::decoded_png *out) {
    return plat::decode_png(reinterpret_cast<const uint8_t *>(png.data()), png.size(), out);
}

// Asserts the check's promise for one input: accepted data decodes as the header says, and
// the check took the picture's share of the pixel bound (given back here) only then.
bool CheckedSure(const std::string &png) {
    plat::png_header header;
    bool sure = plat::png_sure_to_decode(reinterpret_cast<const uint8_t *>(png.data()), png.size(),
                                         &header);
    EXPECT_EQ(plat::decoded_pixels_alive(), sure ? (uint64_t)header.width * header.height : 0u);
    if (sure) plat::give_back_pixels(header);
    plat::decoded_png decoded;
    bool decodes = Decodes(png, &decoded);
    if (sure) {
        EXPECT_TRUE(decodes);
        if (decodes) {
            EXPECT_EQ(pixman_image_get_width(decoded.pixels), (int)header.width);
            EXPECT_EQ(pixman_image_get_height(decoded.pixels), (int)header.height);
            EXPECT_EQ(decoded.has_alpha, header.has_alpha);
        }
    }
    if (decoded.pixels) pixman_image_unref(decoded.pixels);
    EXPECT_EQ(plat::decoded_pixels_alive(), 0u);
    return sure;
}

std::string WithChunks(const std::string &png, void (*edit)(std::vector<chunk> &)) {
    std::vector<chunk> chunks = split(png);
    edit(chunks);
    return join(chunks);
}

chunk &ImageData(std::vector<chunk> &chunks) {
    for (chunk &c : chunks)
        if (c.type == "IDAT") return c;
    return chunks.front();
}

TEST(PngCheck, AcceptsOnlyWhatSurelyDecodes) {
    const std::string rgba = test::encode_png(Rgba(20, 10));
    test::png_picture interlaced = Rgba(9, 9);
    interlaced.interlaced = true;
    struct Case {
        const char *what;
        std::string png;
        bool sure, decodes;
    };
    const Case kCases[] = {
        {"RGBA as written", rgba, true, true},
        {"palette with transparency", test::encode_png(Palette()), true, true},
        {"16-bit grey", test::encode_png(Grey16()), true, true},
        {"plain rows", rgb_with_raw_data(5, 4, rows_of(5, 4, 0)), true, true},
        {"every filter type", rgb_with_raw_data(5, 5, [] {
             std::string raw;
             for (char f = 0; f < 5; f++)
                 raw += f + std::string(15, (char)(f * 9));
             return raw;
         }()), true, true},
        {"image data over three chunks", WithChunks(rgba, [](std::vector<chunk> &c) {
             chunk &d = ImageData(c);
             std::string body = d.body;
             size_t third = body.size() / 3;
             d.body = body.substr(0, third);
             c.insert(c.begin() + 2, {"IDAT", body.substr(2 * third)});
             c.insert(c.begin() + 2, {"IDAT", body.substr(third, third)});
         }), true, true},
        {"no end chunk", WithChunks(rgba, [](std::vector<chunk> &c) { c.pop_back(); }), true,
         true},
        // Left to the decoder: sound files of a less plain kind.
        {"interlaced", test::encode_png(interlaced), false, true},
        {"an ancillary chunk first", WithChunks(rgba, [](std::vector<chunk> &c) {
             c.insert(c.begin() + 1, {"gAMA", std::string("\x00\x00\xb1\x8f", 4)});
         }), false, true},
        {"one byte of image data too many", rgb_with_raw_data(5, 4, rows_of(5, 4, 0) + "x"),
         false, true},
        // Damaged behind a valid header, every CRC matching.
        {"a filter type of 5", rgb_with_raw_data(5, 4, rows_of(5, 4, 5)), false, false},
        {"one byte of image data short", rgb_with_raw_data(5, 4, rows_of(5, 4, 0).substr(1)),
         false, false},
        {"image data cut in half", WithChunks(rgba, [](std::vector<chunk> &c) {
             chunk &d = ImageData(c);
             d.body.resize(d.body.size() / 2);
         }), false, false},
        {"image data scrambled", WithChunks(rgba, [](std::vector<chunk> &c) {
             chunk &d = ImageData(c);
             for (size_t i = 2; i < d.body.size(); i += 3)
                 d.body[i] ^= 0x5A;
         }), false, false},
        {"no palette", WithChunks(test::encode_png(Palette()), [](std::vector<chunk> &c) {
             c.erase(c.begin() + 1);
         }), false, false},
        {"an unknown critical chunk", WithChunks(rgba, [](std::vector<chunk> &c) {
             c.insert(c.begin() + 1, {"ABCD", "data"});
         }), false, false},
        {"zero width", WithChunks(rgba, [](std::vector<chunk> &c) {
             c[0].body.replace(0, 4, std::string(4, '\0'));
         }), false, false},
        // A wrong CRC.
        {"a byte of the image data flipped", [&] {
             std::string bad = rgba;
             bad[bad.size() - 20] ^= 0x01;
             return bad;
         }(), false, false},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckedSure(c.png), c.sure);
        plat::decoded_png decoded;
        EXPECT_EQ(Decodes(c.png, &decoded), c.decodes);
        if (decoded.pixels) pixman_image_unref(decoded.pixels);
    }
}

TEST(PngCheck, DamageWithMatchingCrcsIsNeverTakenForSound) {
    // Bytes flipped and bodies cut inside one chunk at a time, its CRC then made to match,
    // so only the check's own reading of the contents can notice.
    const std::string sources[] = {test::encode_png(Rgba(12, 7)), test::encode_png(Palette()),
                                   test::encode_png(Grey16())};
    uint32_t seed = 4242;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    int sure = 0;
    for (int round = 0; round < 3000; round++) {
        std::vector<chunk> chunks = split(sources[round % 3]);
        chunk &c = chunks[next() % chunks.size()];
        if (!c.body.empty()) {
            int flips = 1 + (int)(next() % 3);
            for (int f = 0; f < flips; f++)
                c.body[next() % c.body.size()] ^= (char)(1 + next() % 255);
            if (round % 4 == 0) c.body.resize(next() % c.body.size());
        }
        sure += CheckedSure(join(chunks));
    }
    EXPECT_LT(sure, 3000); // the damage was seen at least sometimes
}

TEST(PngCheck, TheDevicePicturesAreAllSure) {
    const std::string dir = TAVORIN_DEVICE_FILES_DIR "/Windows";
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    int pictures = 0;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() < 4 || name.substr(name.size() - 4) != ".png") continue;
        SCOPED_TRACE(name);
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_TRUE(CheckedSure(bytes.str()));
        pictures++;
    }
    closedir(d);
    EXPECT_GT(pictures, 0);
}

} // namespace

namespace {

using Deferred = test::FactoryTest;

TEST_F(Deferred, APictureHoldsItsShareOfTheBoundFromItsLoadToItsRelease) {
    // Loaded, not yet drawn: it counts as decoded, so loading refuses what it refused when
    // every picture was decoded at once.
    const std::string png = test::encode_png(Rgba(40, 30));
    ASSERT_TRUE(CheckedSure(png));
    EXPECT_EQ(plat::decoded_pixels_alive(), 0u);
    files_.write("icon.png", png);
    IImage *undrawn = nullptr, *drawn = nullptr;
    ASSERT_EQ(factory_->CreateImageFromFile(u"\\Windows\\icon.png", &undrawn), S_OK);
    EXPECT_EQ(plat::decoded_pixels_alive(), 40u * 30u);
    ASSERT_EQ(factory_->CreateImageFromFile(u"\\Windows\\icon.png", &drawn), S_OK);
    EXPECT_EQ(plat::decoded_pixels_alive(), 2u * 40u * 30u);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 30);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 40, 30};
    EXPECT_EQ(drawn->Draw(dc, &all, nullptr), S_OK);
    EXPECT_EQ(plat::decoded_pixels_alive(), 2u * 40u * 30u); // decoding took nothing more
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    undrawn->Release();
    EXPECT_EQ(plat::decoded_pixels_alive(), 40u * 30u);
    drawn->Release();
    EXPECT_EQ(plat::decoded_pixels_alive(), 0u);
}

} // namespace
