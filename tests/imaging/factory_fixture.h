// A test with the imaging factory made through COM on a device whose \Windows folder is
// fresh; at its end every imaging object and every decoded picture is gone.
#pragma once

#include "imaging/objects.h"
#include "png_writer.h"

#include "imaging.h"

#include <gtest/gtest.h>

namespace test {

class FactoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IImagingFactory, reinterpret_cast<void **>(&factory_)),
                  S_OK);
    }
    void TearDown() override {
        factory_->Release();
        CoUninitialize();
        EXPECT_EQ(plat::imaging_live_objects(), 0);
        EXPECT_EQ(plat::decoded_pixels_alive(), 0u);
    }
    device_files files_;
    IImagingFactory *factory_ = nullptr;
};

} // namespace test
