// PNG files that claim or hide far more than they are: complete, valid 8-bit grey pictures
// of zeros, made with little memory however large they inflate.
#pragma once

#include <cstdint>
#include <string>

namespace test {

// A w x h grey PNG whose image data inflates to inflated_bytes zero bytes (the picture's own
// rows when 0; more makes a zlib bomb behind a small header).
std::string zero_grey_png(uint32_t width, uint32_t height, uint64_t inflated_bytes = 0);

} // namespace test
