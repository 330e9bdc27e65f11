// Fuzz target: the device's PNG decoder. Pictures reach it from device files a user may
// replace, so any bytes must give either a well-formed image within the size limit or a
// clean failure that leaves no image and leaks nothing. A decoded image is read through
// completely, so that pixels libpng never wrote would show up under the sanitizers.
//
// libpng rejects a chunk whose checksum is wrong, so almost every mutation of a picture
// would stop at the first chunk. Each input is therefore decoded twice: as it is, and with
// the checksums of its chunks recomputed, which lets the mutations reach the image data,
// the transforms and the decoder's own checks.
#include "fuzz_check.h"
#include "png/decode.h"

#include <cstddef>
#include <cstdint>
#include <pixman.h>
#include <vector>
#include <zlib.h>

namespace {

// The input with the checksum of every complete chunk after the signature made right.
std::vector<uint8_t> with_good_checksums(const uint8_t *data, size_t size) {
    std::vector<uint8_t> out(data, data + size);
    size_t pos = 8;
    while (pos + 12 <= out.size()) {
        const uint32_t length = (uint32_t)out[pos] << 24 | (uint32_t)out[pos + 1] << 16 |
                                (uint32_t)out[pos + 2] << 8 | out[pos + 3];
        if (length > out.size() - pos - 12) break;
        const uint32_t crc = (uint32_t)crc32(0, out.data() + pos + 4, 4 + length);
        uint8_t *at = out.data() + pos + 8 + length;
        at[0] = (uint8_t)(crc >> 24);
        at[1] = (uint8_t)(crc >> 16);
        at[2] = (uint8_t)(crc >> 8);
        at[3] = (uint8_t)crc;
        pos += 12 + length;
    }
    return out;
}

void decode_and_check(const uint8_t *data, size_t size) {
    plat::decoded_png png;
    if (!plat::decode_png(data, size, &png)) {
        FUZZ_CHECK(png.pixels == nullptr);
        FUZZ_CHECK(plat::decoded_pixels_alive() == 0); // a refusal keeps none of the bound
        return;
    }
    FUZZ_CHECK(png.pixels != nullptr);
    const int w = pixman_image_get_width(png.pixels), h = pixman_image_get_height(png.pixels);
    FUZZ_CHECK(w > 0 && h > 0);
    FUZZ_CHECK((uint32_t)w <= plat::image_max_side && (uint32_t)h <= plat::image_max_side);
    FUZZ_CHECK((uint64_t)w * (uint64_t)h <= plat::picture_max_pixels);
    FUZZ_CHECK(pixman_image_get_format(png.pixels) ==
               (png.has_alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8));

    const uint8_t *base = reinterpret_cast<const uint8_t *>(pixman_image_get_data(png.pixels));
    const int stride = pixman_image_get_stride(png.pixels);
    uint32_t bad = 0;
    for (int y = 0; y < h; y++) {
        const uint32_t *row = reinterpret_cast<const uint32_t *>(base + (size_t)y * stride);
        for (int x = 0; x < w; x++) {
            const uint32_t p = row[x], a = p >> 24;
            if (!png.has_alpha) {
                bad += a != 0xFF; // opaque pictures carry a full alpha byte
                continue;
            }
            // Premultiplied: no colour channel may exceed the alpha.
            bad += ((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a;
        }
    }
    FUZZ_CHECK(bad == 0);
    pixman_image_unref(png.pixels);
    FUZZ_CHECK(plat::decoded_pixels_alive() == 0); // the bound is given back with the image
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    decode_and_check(data, size);
    if (size > 8) {
        const std::vector<uint8_t> repaired = with_good_checksums(data, size);
        decode_and_check(repaired.data(), repaired.size());
    }
    return 0;
}
