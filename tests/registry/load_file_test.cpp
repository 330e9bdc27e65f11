// registry_load_file on a device: the bad lines of a hive file and a missing file each give
// one line on the debug output, and the good lines load.
#include "device/device.h"
#include "registry/registry.h"
#include "test_host.h"

#include "aygshell.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class LoadFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::device_init(host_, plat::device_options());
        plat::registry_clear();
        char dir[] = "/tmp/test_registry_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override {
        std::remove((dir_ + "/hive.reg").c_str());
        std::remove((dir_ + "/huge.reg").c_str());
        rmdir(dir_.c_str());
    }

    test::host host_;
    std::string dir_;
};

TEST_F(LoadFileTest, BadLinesGoToTheDebugOutputOnce) {
    std::string path = dir_ + "/hive.reg";
    std::ofstream(path, std::ios::binary)
        << "REGEDIT4\r\n[HKEY_CURRENT_USER\\ControlPanel\\VibeTonz]\r\n"
           "\"TouchVibeOn\"=dword:00000001\r\n"
           "garbage\r\n"
           "\"TouchVibeStrength\"=dword:3\r\n";
    plat::registry_load_file(path);
    ASSERT_EQ(host_.debug().size(), 1u);
    EXPECT_EQ(host_.debug()[0], "registry: " + path + ":4: bad line");
    DWORD v = 0;
    EXPECT_EQ(
        RegistryGetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\VibeTonz", u"TouchVibeStrength", &v),
        S_OK);
    EXPECT_EQ(v, 3u);
}

TEST_F(LoadFileTest, MissingFileOrFolderIsOneDebugLine) {
    for (const std::string &path : {dir_ + "/absent.reg", dir_}) {
        host_.clear();
        plat::registry_load_file(path);
        ASSERT_EQ(host_.debug().size(), 1u) << path;
        EXPECT_EQ(host_.debug()[0], "registry: " + path + ": cannot read the file");
    }
}

// A file far over the cap (sparse here, so it costs no disk) is refused by its size alone.
TEST_F(LoadFileTest, HugeFileIsRefusedWithOneLine) {
    std::string path = dir_ + "/huge.reg";
    std::ofstream(path, std::ios::binary) << "[HKEY_CURRENT_USER\\A]\n\"V\"=dword:1\n";
    ASSERT_EQ(truncate(path.c_str(), 200 * 1024 * 1024), 0);
    plat::registry_load_file(path);
    ASSERT_EQ(host_.debug().size(), 1u);
    EXPECT_EQ(host_.debug()[0], "registry: " + path + ": larger than 1024 KB, not loaded");
    DWORD v = 0;
    EXPECT_NE(RegistryGetDWORD(HKEY_CURRENT_USER, u"A", u"V", &v), S_OK);
}

} // namespace
