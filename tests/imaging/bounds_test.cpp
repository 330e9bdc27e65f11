// The decoder's bounds against hostile pictures: each refusal fails as a corrupt file does
// (no image, E_FAIL from the factory), costs little memory, and gives its share of the
// all-pictures bound back when an image goes.
#include "factory_fixture.h"
#include "hostile_png.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// The process's peak resident memory so far, in kilobytes.
long PeakKb() {
    rusage ru = {};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// What a refused picture may add to the peak: far less than any of them would take.
constexpr long kRefusalKb = 16 * 1024;

bool Decodes(const std::string &bytes) {
    plat::decoded_png png;
    bool ok = plat::decode_png(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), &png);
    if (ok)
        pixman_image_unref(png.pixels);
    else
        EXPECT_EQ(png.pixels, nullptr);
    return ok;
}

TEST(PictureBounds, PixelsOfOnePictureAndDataBehindItsHeader) {
    struct Case {
        const char *what;
        uint32_t width, height;
        uint64_t inflated; // 0: the picture's own rows
        bool decodes;
    };
    const Case kCases[] = {
        {"a screen's worth", 400, 400, 0, true},
        {"a column more than a screen", 401, 400, 0, false},
        {"a strip of a screen's pixels", 4000, 40, 0, true},
        {"a strip of a row more", 4000, 41, 0, false},
        {"4096 x 4096", 4096, 4096, 0, false},
        {"the rows and a little more", 16, 16, 16 * 17 + 100, true},
        {"64 MB inflating behind 16 x 16", 16, 16, 64u << 20, false},
    };
    for (const Case &c : kCases) {
        std::string bytes = test::zero_grey_png(c.width, c.height, c.inflated);
        long before = PeakKb();
        EXPECT_EQ(Decodes(bytes), c.decodes) << c.what;
        if (!c.decodes) {
            EXPECT_LT(PeakKb() - before, kRefusalKb) << c.what;
        }
        EXPECT_EQ(plat::decoded_pixels_alive(), 0u) << c.what;
    }
}

class FileBounds : public test::FactoryTest {
  protected:
    // Writes bytes as \Windows\name and makes the file size bytes long (the rest zeros,
    // without taking the disk space).
    void WriteSized(const char *name, const std::string &bytes, off_t size) {
        ASSERT_EQ(truncate(files_.write(name, bytes).c_str(), size), 0);
    }
    HRESULT Load(const WCHAR *path, IImage **image) {
        *image = reinterpret_cast<IImage *>(0x1);
        return factory_->CreateImageFromFile(path, image);
    }
};

TEST_F(FileBounds, LargeFilesAreNotRead) {
    const std::string small = test::zero_grey_png(8, 8);
    const off_t limit = (off_t)plat::png_file_max_bytes;
    WriteSized("at_limit.png", small, limit);
    WriteSized("over_limit.png", small, limit + 1);
    WriteSized("not_png.png", "not a picture", 200 << 20);
    struct Case {
        const char *what;
        const WCHAR *path;
        HRESULT hr;
    };
    const Case kCases[] = {
        {"a picture padded to the limit", u"\\Windows\\at_limit.png", S_OK},
        {"the same a byte longer", u"\\Windows\\over_limit.png", E_FAIL},
        {"200 MB that is not a PNG", u"\\Windows\\not_png.png", E_FAIL},
    };
    for (const Case &c : kCases) {
        IImage *image;
        long before = PeakKb();
        EXPECT_EQ(Load(c.path, &image), c.hr) << c.what;
        if (c.hr == S_OK) {
            ASSERT_NE(image, nullptr) << c.what;
            image->Release();
        } else {
            EXPECT_EQ(image, nullptr) << c.what;
            EXPECT_LT(PeakKb() - before, kRefusalKb) << c.what;
        }
    }
}

TEST_F(FileBounds, PicturesAliveTogetherShareOneBound) {
    files_.write("screen.png", test::zero_grey_png(400, 400));
    const size_t fit = plat::pictures_max_pixels / plat::picture_max_pixels;
    std::vector<IImage *> images;
    IImage *image;
    while (images.size() <= fit && Load(u"\\Windows\\screen.png", &image) == S_OK)
        images.push_back(image);
    EXPECT_EQ(images.size(), fit);
    EXPECT_EQ(image, nullptr); // the one refused
    EXPECT_EQ(plat::decoded_pixels_alive(), plat::pictures_max_pixels);

    // A released picture gives its pixels back: the next one decodes again.
    images.back()->Release();
    images.pop_back();
    ASSERT_EQ(Load(u"\\Windows\\screen.png", &image), S_OK);
    images.push_back(image);
    for (IImage *i : images)
        i->Release();
}

} // namespace
