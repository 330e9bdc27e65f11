// IVT effect data as far as the device reads it: the block header and where each effect's
// data lies. Internal to the vibration piece.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// The largest block (header included) the device accepts.
constexpr uint32_t ivt_max_size = 4096;

struct ivt_header {
    uint16_t version;      // 1
    uint16_t effect_count; // at least 1
    uint16_t effects_size; // bytes after the header: effect offsets, then effect data
    uint16_t names_size;   // bytes after those: name offsets, then names
    uint32_t covered_size() const { return 8u + effects_size + names_size; }
};

// Reads and checks the header of block: version 1, at least one effect, room for the effect
// offsets, a covered size of at most ivt_max_size, offsets within the effect data in rising
// order. False for a null block or a header that fails a check.
bool ivt_read_header(const uint8_t *block, ivt_header *out);

// The size in bytes of the data of effect index of a checked block, or -1 when index is out
// of range.
int ivt_effect_size(const uint8_t *block, const ivt_header &h, int index);

// How long an effect plays, derived from its data so that it is the same on every run:
// 30 ms plus 4 ms for each byte of effect data, at most 60 ms.
int ivt_effect_duration_ms(int effect_size);

// The bytes in lower-case hex, two digits each, nothing between.
std::string hex_bytes(const uint8_t *data, uint32_t size);

} // namespace plat
