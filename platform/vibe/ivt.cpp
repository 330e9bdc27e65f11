// IVT block headers: the version word, the effect count, the two section lengths and the
// effect offsets, little-endian 16-bit words. The device does not interpret the effect data
// beyond its size; the names section is covered by the header but not read.
#include "vibe/ivt.h"

namespace plat {
namespace {

uint16_t word_at(const uint8_t *p) {
    return (uint16_t)(p[0] | (p[1] << 8));
}

} // namespace

bool ivt_read_header(const uint8_t *block, ivt_header *out) {
    if (!block || !out) return false;
    ivt_header h;
    h.version = word_at(block);
    h.effect_count = word_at(block + 2);
    h.effects_size = word_at(block + 4);
    h.names_size = word_at(block + 6);
    if (h.version != 1 || h.effect_count == 0) return false;
    if (h.covered_size() > ivt_max_size) return false;
    uint32_t offsets = 2u * h.effect_count;
    if (offsets >= h.effects_size)
        return false; // no room for the offsets and at least one byte of data
    uint32_t data_size = h.effects_size - offsets;
    uint32_t previous = 0;
    for (uint32_t i = 0; i < h.effect_count; i++) {
        uint32_t off = word_at(block + 8 + 2 * i);
        if (off >= data_size || off < previous) return false;
        previous = off;
    }
    *out = h;
    return true;
}

int ivt_effect_size(const uint8_t *block, const ivt_header &h, int index) {
    if (index < 0 || index >= h.effect_count) return -1;
    uint32_t data_size = h.effects_size - 2u * h.effect_count;
    uint32_t begin = word_at(block + 8 + 2 * index);
    uint32_t end = index + 1 < h.effect_count ? word_at(block + 8 + 2 * (index + 1)) : data_size;
    return (int)(end - begin);
}

int ivt_effect_duration_ms(int effect_size) {
    int ms = 30 + 4 * (effect_size > 0 ? effect_size : 0);
    return ms < 60 ? ms : 60;
}

std::string hex_bytes(const uint8_t *data, uint32_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(size * 2);
    for (uint32_t i = 0; i < size; i++) {
        s += digits[data[i] >> 4];
        s += digits[data[i] & 15];
    }
    return s;
}

} // namespace plat
