// PNG files taken apart into chunks and put together again with every length and CRC
// correct, so a test can damage what a chunk says while the file still looks whole; and
// 8-bit RGB files built from raw image data (filter bytes and rows) of the test's choosing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct chunk {
    std::string type, body;
};

// The chunks of a well-formed file.
std::vector<chunk> split(const std::string &png);
// A file of the chunks, each with its correct length and CRC.
std::string join(const std::vector<chunk> &chunks);

// An 8-bit RGB file of w x h whose image data inflates to raw exactly.
std::string rgb_with_raw_data(uint32_t w, uint32_t h, const std::string &raw);
// The raw image data of an 8-bit RGB picture of w x h, each row opening with filter.
std::string rows_of(uint32_t w, uint32_t h, char filter);

} // namespace test
