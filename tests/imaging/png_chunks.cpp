// Chunk-level PNG building for the tests: see png_chunks.h.
#include "png_chunks.h"

#include <zlib.h>

namespace test {
namespace {

// Takes a PNG apart into type and body pairs and writes such pairs back as a file. Lengths and
// CRCs are dropped on the way in and computed afresh on the way out, so an edited body still gets
// a matching frame. The RGB builder deflates its raw bytes without comparing their count with the
// width and height.
uint32_t be32(const std::string &s, size_t at) {
    return (uint32_t)(uint8_t)s[at] << 24 | (uint32_t)(uint8_t)s[at + 1] << 16 |
           (uint32_t)(uint8_t)s[at + 2] << 8 | (uint8_t)s[at + 3];
}

void put32(std::string *s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        s->push_back((char)(v >> shift));
}

std::string deflate(const std::string &raw) {
    uLongf size = compressBound(raw.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef *>(&out[0]), &size, reinterpret_cast<const Bytef *>(raw.data()),
             raw.size());
    out.resize(size);
    return out;
}

} // namespace

std::vector<chunk> split(const std::string &png) {
    std::vector<chunk> chunks;
    // Starts after the 8-byte signature; 12 is the length, type and CRC around a body. An IHDR of
    // 13 bytes moves pos from 8 to 33.
    for (size_t pos = 8; pos + 12 <= png.size();) {
        uint32_t length = be32(png, pos);
        chunks.push_back({png.substr(pos + 4, 4), png.substr(pos + 8, length)});
        pos += 12 + length;
    }
    return chunks;
}

std::string join(const std::vector<chunk> &chunks) {
    std::string png = "\x89PNG\r\n\x1a\n";
    for (const chunk &c : chunks) {
        put32(&png, (uint32_t)c.body.size());
        std::string typed = c.type + c.body;
        png += typed;
        put32(&png, crc32(0, reinterpret_cast<const Bytef *>(typed.data()), (uInt)typed.size()));
    }
    return png;
}

std::string rgb_with_raw_data(uint32_t w, uint32_t h, const std::string &raw) {
    std::string ihdr;
    put32(&ihdr, w);
    put32(&ihdr, h);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    return join({{"IHDR", ihdr}, {"IDAT", deflate(raw)}, {"IEND", ""}});
}

std::string rows_of(uint32_t w, uint32_t h, char filter) {
    std::string raw;
    // Row y is filled with y * 20 cut to a byte: rows 0, 1, 2 hold 0, 20, 40, and row 13 wraps to
    // 4.
    for (uint32_t y = 0; y < h; y++)
        raw += filter + std::string(w * 3, (char)(y * 20));
    return raw;
}

} // namespace test
