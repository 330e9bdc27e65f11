// PNG files written by the tests themselves with libpng, in any colour type, and a device
// on the test host whose \Windows folder is a fresh temporary directory.
#pragma once

#include "device/device.h"
#include "test_host.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct png_picture {
    int width = 2, height = 2;
    int color_type = 2; // PNG_COLOR_TYPE_RGB
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<uint8_t> samples;       // rows of packed samples, as libpng takes them
    std::vector<uint8_t> palette;       // r, g, b per entry, for palette images
    std::vector<uint8_t> palette_alpha; // tRNS alpha per palette entry
};

// The PNG file bytes for picture.
std::string encode_png(const png_picture &picture);

// Starts the device's file system on a temporary folder; files are written below it.
class device_files {
  public:
    device_files();
    ~device_files();
    // Writes bytes as the device file \Windows\name; returns its host path.
    std::string write(const std::string &name, const std::string &bytes);

  private:
    host host_;
    std::string dir_;
    std::vector<std::string> written_;
};

} // namespace test
