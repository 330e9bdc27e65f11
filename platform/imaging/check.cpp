// Telling that a PNG will decode without decoding it, so the imaging factory can leave a
// sound file's pixels until they are first needed and still say at once whether the file
// gives an image. The check accepts only plain files: non-interlaced; IHDR first with valid
// fields and sides within image_max_side; then at most a palette (palette images only,
// where it is required) and a transparency chunk in the one form each colour type allows;
// then consecutive IDAT chunks. Every chunk up to the end of the image data must be whole
// with a matching CRC, and the image data must inflate exactly to the rows the header
// promises, zlib's own checksum included, each row opening with a valid filter type. Any
// other chunk before the image data, and anything else unusual, makes the check answer
// "not sure", and the caller decodes at once as it would without the check. Inflating is
// most of the cost of decoding, but none of the unfiltering, converting and storing of
// pixels is done.
#include "imaging/decode.h"

#include <cstring>
#include <memory>
#include <string>
#include <zlib.h>

namespace plat {
namespace {

// Chunks longer than this, and image data inflating larger, are left to the decoder.
constexpr uint32_t max_chunk_length = 1u << 20;
constexpr uint64_t max_raw_size = 16u << 20;

uint32_t be32(const uint8_t *p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

bool is_letter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Samples per pixel of a colour type with a valid bit depth; 0 for an invalid pair.
int channels_of(int color_type, int depth) {
    switch (color_type) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? 1 : 0;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0;
    case 2:
        return depth == 8 || depth == 16 ? 3 : 0;
    case 4:
        return depth == 8 || depth == 16 ? 2 : 0;
    case 6:
        return depth == 8 || depth == 16 ? 4 : 0;
    default:
        return 0;
    }
}

// Inflates the image data into a buffer of exactly the expected size: true when the zlib
// stream ends, checksum and all, exactly there and with no input left over.
bool inflates_to(const std::string &compressed, size_t expected, uint8_t *out) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    z.avail_in = (uInt)compressed.size();
    z.next_out = out;
    z.avail_out = (uInt)expected;
    int ret = inflate(&z, Z_FINISH);
    bool ok = ret == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
    inflateEnd(&z);
    return ok;
}

} // namespace

bool png_sure_to_decode(const uint8_t *data, size_t size, png_header *out) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!data || !out || size < 8 || std::memcmp(data, signature, 8) != 0) return false;

    uint32_t width = 0, height = 0;
    int depth = 0, color_type = 0, channels = 0;
    uint32_t palette_entries = 0;
    bool transparency = false, image_data = false;
    std::string compressed; // the image data, gathered from the consecutive IDAT chunks
    size_t pos = 8;
    for (int index = 0;; index++) {
        if (size - pos < 12) {
            if (image_data) break; // the file ends after its image data
            return false;
        }
        uint32_t length = be32(data + pos);
        const uint8_t *type = data + pos + 4;
        if (length > max_chunk_length || size - pos - 12 < length) return false;
        for (int i = 0; i < 4; i++)
            if (!is_letter(type[i])) return false;
        const uint8_t *body = type + 4;
        if (crc32(crc32(0, nullptr, 0), type, length + 4) != be32(body + length)) return false;
        pos += 12 + (size_t)length;
        std::string name(reinterpret_cast<const char *>(type), 4);

        if (index == 0) {
            if (name != "IHDR" || length != 13) return false;
            width = be32(body);
            height = be32(body + 4);
            depth = body[8];
            color_type = body[9];
            channels = channels_of(color_type, depth);
            // Compression, filter and interlace methods: only 0 (no interlacing) is plain.
            if (width == 0 || height == 0 || width > image_max_side || height > image_max_side ||
                channels == 0 || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return false;
        } else if (name == "IDAT") {
            if (compressed.size() + length > max_raw_size) return false;
            compressed.append(reinterpret_cast<const char *>(body), length);
            image_data = true;
        } else if (image_data) {
            break; // the image data ended with the chunk before; the decoder reads no further
        } else if (name == "PLTE") {
            if (color_type != 3 || palette_entries != 0 || length == 0 || length % 3 != 0 ||
                length / 3 > (1u << depth))
                return false;
            palette_entries = length / 3;
        } else if (name == "tRNS") {
            bool valid = (color_type == 0 && length == 2) || (color_type == 2 && length == 6) ||
                         (color_type == 3 && length >= 1 && length <= palette_entries);
            if (transparency || !valid) return false;
            transparency = true;
        } else {
            return false;
        }
    }
    if (color_type == 3 && palette_entries == 0) return false;

    uint64_t row_bytes = ((uint64_t)width * channels * depth + 7) / 8;
    uint64_t raw_size = (row_bytes + 1) * height;
    if (raw_size > max_raw_size) return false;
    std::unique_ptr<uint8_t[]> raw(new uint8_t[raw_size]);
    if (!inflates_to(compressed, (size_t)raw_size, raw.get())) return false;
    for (uint64_t y = 0; y < height; y++)
        if (raw[y * (row_bytes + 1)] > 4) return false;

    out->width = width;
    out->height = height;
    out->has_alpha = (color_type & 4) != 0 || transparency;
    return true;
}

} // namespace plat
