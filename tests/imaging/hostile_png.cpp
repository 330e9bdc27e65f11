// Writes the zero-filled PNGs chunk by chunk, deflating a small zero buffer again and again.
#include "hostile_png.h"

#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace test {
namespace {

// Builds a PNG in memory from zeros: signature, IHDR, IDAT chunks cut from one running deflate
// stream, then IEND. Numbers go out big-endian, and each chunk gets its length and CRC as it is
// appended. The input is one reused 64 KiB zero block, so memory grows with the compressed output
// only.
void put32(std::string &out, uint32_t v) {
    out += (char)(v >> 24);
    out += (char)(v >> 16);
    out += (char)(v >> 8);
    out += (char)v;
}

void chunk(std::string &out, const char *type, const std::string &data) {
    put32(out, (uint32_t)data.size());
    // The CRC covers type and data but not the length, so those two are joined first.
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, (uint32_t)crc32(0, reinterpret_cast<const Bytef *>(body.data()), (uInt)body.size()));
}

} // namespace

std::string zero_grey_png(uint32_t width, uint32_t height, uint64_t inflated_bytes) {
    // Each row has a filter byte before its pixels: 2 x 3 gives 3 * (2 + 1) = 9 bytes.
    if (inflated_bytes == 0) inflated_bytes = (uint64_t)height * (width + 1);
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5); // 8-bit grey, deflate, no interlace
    chunk(out, "IHDR", ihdr);

    z_stream z = {};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) throw std::runtime_error("deflateInit");
    std::vector<Bytef> zeros(1 << 16, 0), buf(1 << 16);
    std::string idat;
    uint64_t left = inflated_bytes;
    int flush = Z_NO_FLUSH;
    do {
        // Refill only once deflate has used up its input. For 100000 bytes the blocks are 65536
        // and 34464; the second sets Z_FINISH, which stays set until the stream ends.
        if (z.avail_in == 0 && flush == Z_NO_FLUSH) {
            uint64_t n = left < zeros.size() ? left : zeros.size();
            z.next_in = zeros.data();
            z.avail_in = (uInt)n;
            left -= n;
            if (left == 0) flush = Z_FINISH;
        }
        z.next_out = buf.data();
        z.avail_out = (uInt)buf.size();
        int rc = deflate(&z, flush);
        if (rc == Z_STREAM_ERROR) throw std::runtime_error("deflate");
        idat.append(reinterpret_cast<const char *>(buf.data()), buf.size() - z.avail_out);
        if (idat.size() >= buf.size()) {
            chunk(out, "IDAT", idat);
            idat.clear();
        }
        if (rc == Z_STREAM_END) break;
    } while (true);
    deflateEnd(&z);
    if (!idat.empty()) chunk(out, "IDAT", idat);
    chunk(out, "IEND", "");
    return out;
}

} // namespace test
