// The haptics library on a device with the test host: the trace lines of the program's
// open / play / close sequence, the checks of IVT headers and handles, and what reaches the
// host's motor.
#include "device/device.h"
#include "test_host.h"

#include "immvibe.h"
#include "windows.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The program's press effect: 72 bytes, of which the header covers 8 + 20 + 40 = 68.
const VibeUInt8 kPressEffect[72] = {
    0x01, 0x00, 0x02, 0x00, 0x14, 0x00, 0x28, 0x00, 0x00, 0x00, 0x07, 0x00, 0xF1, 0xE0, 0x01,
    0xE2, 0x00, 0x00, 0xFF, 0x20, 0x02, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x82, 0x00, 0x00, 0x00,
    0x12, 0x00, 0x54, 0x00, 0x69, 0x00, 0x6D, 0x00, 0x65, 0x00, 0x6C, 0x00, 0x69, 0x00, 0x6E,
    0x00, 0x65, 0x00, 0x00, 0x00, 0x30, 0x00, 0x31, 0x00, 0x5F, 0x00, 0x30, 0xD1, 0x58, 0xCE,
    0xA4, 0xC2, 0xC0, 0xD0, 0xB8, 0xD2, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};
// The first 68 bytes of kPressEffect in lower-case hex, 136 digits, as the trace prints them. The
// array's last four zero bytes lie past the size its header gives, so they are left out here.
const char kPressHex[] = "010002001400280000000700f1e001e20000ff200200007f0000820000001200"
                         "540069006d0065006c0069006e006500000030003100"
                         "5f0030d158cea4c2c0d0b8d20000";

// googletest builds a new fixture for each test, so host_ starts fresh every time, while the
// library's session outlives the fixture and has to be closed by hand.
class VibeTest : public ::testing::Test {
  protected:
    void SetUp() override { plat::device_init(host_, plat::device_options()); }
    // Runs before host_ is destroyed. The result is ignored because a test may have terminated the
    // library itself, and a second call then returns VIBE_E_NOT_INITIALIZED.
    void TearDown() override {
        ImmVibeTerminate(); // leave the library closed for the next test in this process
    }
    // Brings the library to one open device and drops the trace lines this took, so a test sees
    // just its own calls. A failed ASSERT leaves only this helper; the test goes on with device_
    // still 0.
    void Open() {
        ASSERT_EQ(ImmVibeInitialize(0x02000044), VIBE_S_SUCCESS);
        ASSERT_EQ(ImmVibeOpenDevice(0, &device_), VIBE_S_SUCCESS);
        host_.clear();
    }
    test::host host_;
    VibeInt32 device_ = 0;
};

TEST_F(VibeTest, ProgramSequenceIsTracedAndPlaysOnTheHost) {
    VibeInt32 device = 0, effect = 0;
    // The trace prints this number in decimal: 0x02000044 is 33554432 + 68 = 33554500.
    EXPECT_EQ(ImmVibeInitialize(0x02000044), VIBE_S_SUCCESS);
    EXPECT_EQ(ImmVibeOpenDevice(0, &device), VIBE_S_SUCCESS);
    EXPECT_EQ(device, 1);
    EXPECT_EQ(ImmVibeSetDevicePropertyInt32(device, 1, 10), VIBE_S_SUCCESS);
    // Property 3 is the strength, which comes back as the first number of both plays in the motor
    // list. Property 1 leaves no mark there.
    EXPECT_EQ(ImmVibeSetDevicePropertyInt32(device, 3, 6000), VIBE_S_SUCCESS);
    // Nothing is playing yet, but the stop still reaches the motor as the first {0, 0}.
    EXPECT_EQ(ImmVibeStopAllPlayingEffects(device), VIBE_S_SUCCESS);
    EXPECT_EQ(ImmVibePlayIVTEffect(device, kPressEffect, 0, &effect), VIBE_S_SUCCESS);
    EXPECT_EQ(effect, 1);
    // The same block played again gets a new effect handle, so handles count plays and not
    // distinct effects.
    EXPECT_EQ(ImmVibePlayIVTEffect(device, kPressEffect, 0, &effect), VIBE_S_SUCCESS);
    EXPECT_EQ(effect, 2);
    EXPECT_EQ(ImmVibeStopAllPlayingEffects(device), VIBE_S_SUCCESS);
    // Closing and terminating after the stop add trace lines but no further motor entry.
    EXPECT_EQ(ImmVibeCloseDevice(device), VIBE_S_SUCCESS);
    EXPECT_EQ(ImmVibeTerminate(), VIBE_S_SUCCESS);

    const std::string hex = kPressHex;
    const std::vector<std::string> expected = {
        "vibe ImmVibeInitialize 33554500",
        "vibe ImmVibeOpenDevice 0 -> 1",
        "vibe ImmVibeSetDevicePropertyInt32 1 1 10",
        "vibe ImmVibeSetDevicePropertyInt32 1 3 6000",
        "vibe ImmVibeStopAllPlayingEffects 1",
        "vibe ImmVibePlayIVTEffect 1 " + hex + " 0 -> 1",
        "vibe ImmVibePlayIVTEffect 1 " + hex + " 0 -> 2",
        "vibe ImmVibeStopAllPlayingEffects 1",
        "vibe ImmVibeCloseDevice 1",
        "vibe ImmVibeTerminate",
    };
    // Compares the whole list, so an extra, missing or reordered line fails as well as a wrong
    // one.
    EXPECT_EQ(host_.trace(), expected);
    EXPECT_EQ(hex.size(), 68u * 2);

    // Stop, two plays at the strength set (effect 0 holds 7 bytes of data: 58 ms), stop.
    const std::vector<std::pair<int, int>> motor = {{0, 0}, {6000, 58}, {6000, 58}, {0, 0}};
    EXPECT_EQ(host_.motor(), motor);
}

// Opening device 0 twice gives two handles with a strength each. Only the second is set to 2000,
// so the first still plays at 10000.
TEST_F(VibeTest, StrengthDefaultsToFullAndIsPerDevice) {
    Open();
    VibeInt32 second = 0, effect = 0;
    ASSERT_EQ(ImmVibeOpenDevice(0, &second), VIBE_S_SUCCESS);
    EXPECT_EQ(second, 2);
    // The results of these calls are not checked; a refused one would show as a wrong or missing
    // motor entry.
    ImmVibeSetDevicePropertyInt32(second, 3, 2000);
    ImmVibePlayIVTEffect(device_, kPressEffect, 1, &effect); // effect 1: 9 bytes, 60 ms at most
    ImmVibePlayIVTEffect(second, kPressEffect, 0, &effect);
    const std::vector<std::pair<int, int>> motor = {{10000, 60}, {2000, 58}};
    EXPECT_EQ(host_.motor(), motor);
}

// Each case spoils one thing in a fresh copy of the block, and the refusal must leave the output
// alone, trace one line and never reach the motor.
TEST_F(VibeTest, BadHeadersAreRefusedAndShownByTheirHeader) {
    Open();
    struct Case {
        const char *what;
        int offset; // byte to change
        VibeUInt8 value;
        VibeInt32 index;
    };
    // Byte 7 set to 0x10 makes the names 0x1028 = 4136 bytes, so the header covers 8 + 20 + 4136 =
    // 4164. Byte 10 set to 0x40 moves effect 1 to offset 64, though the 20 bytes hold 4 of offsets
    // and only 16 of data. The last two cases write the 0x01 already there, so only the index is
    // bad.
    const Case kCases[] = {
        {"version 2", 0, 0x02, 0},
        {"no effects", 2, 0x00, 0},
        {"covered size over 4096", 7, 0x10, 0}, // names length 0x1028
        {"effect offsets outside the data", 10, 0x40, 0},
        {"effect index past the count", 0, 0x01, 2},
        {"negative effect index", 0, 0x01, -1},
    };
    for (const Case &c : kCases) {
        VibeUInt8 block[72];
        std::copy(kPressEffect, kPressEffect + 72, block);
        block[c.offset] = c.value;
        // A value no call here would hand out, so any write to the output shows.
        VibeInt32 effect = 1234;
        host_.clear();
        EXPECT_EQ(ImmVibePlayIVTEffect(device_, block, c.index, &effect), VIBE_E_INVALID_ARGUMENT)
            << c.what;
        EXPECT_EQ(effect, 1234) << c.what;
        // Fatal on purpose, since the next line reads element 0.
        ASSERT_EQ(host_.trace().size(), 1u);
        const std::string line = host_.trace()[0];
        // A rejected header shows as its 8 bytes; a good header with a bad index shows whole.
        std::string::size_type expected_hex = c.offset == 0 && c.value == 0x01 ? 136 : 16;
        std::string prefix = "vibe ImmVibePlayIVTEffect 1 ";
        // The search below starts where this prefix ends, so its result means nothing unless the
        // prefix matches. The hex runs from there to the next space.
        ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
        EXPECT_EQ(line.find(' ', prefix.size()) - prefix.size(), expected_hex) << c.what;
        // The arrow and handle are printed for a successful call only.
        EXPECT_EQ(line.find("->"), std::string::npos) << c.what;
    }
    EXPECT_TRUE(host_.motor().empty());
}

// Every refused call must leave its output variable as it was, and none may reach the motor.
TEST_F(VibeTest, NullPointersAndUnknownHandles) {
    Open();
    VibeInt32 effect = 77;
    EXPECT_EQ(ImmVibePlayIVTEffect(device_, nullptr, 0, &effect), VIBE_E_INVALID_ARGUMENT);
    EXPECT_EQ(host_.trace().back(), "vibe ImmVibePlayIVTEffect 1 null 0");
    EXPECT_EQ(ImmVibePlayIVTEffect(device_, kPressEffect, 0, nullptr), VIBE_E_INVALID_ARGUMENT);
    // Only handle 1 is open, so 5 was never given out.
    EXPECT_EQ(ImmVibePlayIVTEffect(5, kPressEffect, 0, &effect), VIBE_E_INVALID_ARGUMENT);
    EXPECT_EQ(ImmVibeOpenDevice(0, nullptr), VIBE_E_INVALID_ARGUMENT);
    EXPECT_EQ(host_.trace().back(), "vibe ImmVibeOpenDevice 0");
    VibeInt32 dev = 99;
    EXPECT_EQ(ImmVibeOpenDevice(1, &dev), VIBE_E_INVALID_ARGUMENT);
    EXPECT_EQ(dev, 99);
    EXPECT_EQ(ImmVibeSetDevicePropertyInt32(-1, 3, 1000), VIBE_E_INVALID_ARGUMENT);
    // One step above the full strength of 10000; the next line tries one step below zero.
    EXPECT_EQ(ImmVibeSetDevicePropertyInt32(device_, 3, 10001), VIBE_E_INVALID_ARGUMENT);
    EXPECT_EQ(ImmVibeSetDevicePropertyInt32(device_, 3, -1), VIBE_E_INVALID_ARGUMENT);
    EXPECT_EQ(ImmVibeSetDevicePropertyInt32(device_, 99, 0), VIBE_E_INVALID_ARGUMENT);
    EXPECT_EQ(ImmVibeStopAllPlayingEffects(-1), VIBE_E_INVALID_ARGUMENT);
    EXPECT_EQ(ImmVibeCloseDevice(-1), VIBE_E_INVALID_ARGUMENT);
    EXPECT_EQ(ImmVibeCloseDevice(device_), VIBE_S_SUCCESS);
    EXPECT_EQ(ImmVibeCloseDevice(device_), VIBE_E_INVALID_ARGUMENT); // closed already
    EXPECT_EQ(effect, 77);
    EXPECT_TRUE(host_.motor().empty());
}

// Needs a closed library at the start, which TearDown of the test before it provides.
TEST_F(VibeTest, InitialisationState) {
    VibeInt32 dev = 0;
    EXPECT_EQ(ImmVibeOpenDevice(0, &dev), VIBE_E_NOT_INITIALIZED);
    EXPECT_EQ(ImmVibeStopAllPlayingEffects(1), VIBE_E_NOT_INITIALIZED);
    EXPECT_EQ(ImmVibeTerminate(), VIBE_E_NOT_INITIALIZED);
    EXPECT_EQ(ImmVibeInitialize(0x02000044), VIBE_S_SUCCESS);
    // The second call is refused without disturbing the first session, as the open that follows
    // shows.
    EXPECT_EQ(ImmVibeInitialize(0x02000044), VIBE_E_ALREADY_INITIALIZED);
    EXPECT_EQ(ImmVibeOpenDevice(0, &dev), VIBE_S_SUCCESS);
    // The device is still open here; terminating does not require closing it first.
    EXPECT_EQ(ImmVibeTerminate(), VIBE_S_SUCCESS);
    // A new session counts handles from 1 again, so every run traces the same numbers.
    EXPECT_EQ(ImmVibeInitialize(0x02000044), VIBE_S_SUCCESS);
    EXPECT_EQ(ImmVibeOpenDevice(0, &dev), VIBE_S_SUCCESS);
    EXPECT_EQ(dev, 1);
    EXPECT_EQ(ImmVibeStopAllPlayingEffects(0), VIBE_E_INVALID_ARGUMENT); // 0 is never a handle
}

} // namespace
