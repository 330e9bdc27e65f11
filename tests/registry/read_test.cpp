// RegistryGetDWORD: S_OK and the value, or a negative HRESULT with the output untouched.
#include "registry/registry.h"

#include "aygshell.h"

#include <gtest/gtest.h>

namespace {

// Checks RegistryGetDWORD against a store that the tests fill through the plat::registry_
// functions. The fixture clears that shared store and puts in three values before each of its
// tests, so a test may change or remove them without affecting the next. The store's own functions
// take the root as part of the key text, while RegistryGetDWORD takes a root handle and a subkey
// without it. The last test does without the fixture because it starts from a cleared store filled
// by registry_set_defaults.
const char16_t kVibeKey[] = u"HKEY_CURRENT_USER\\ControlPanel\\VibeTonz";

class RegistryGetDwordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::registry_clear();
        // 7 differs from the default of 1, so a read that finds 7 got this value.
        plat::registry_set_dword(kVibeKey, u"TouchVibeOn", 7);
        plat::registry_set_string(kVibeKey, u"Name", u"text");
        plat::registry_set_dword(u"HKEY_LOCAL_MACHINE\\System\\State\\Dastrel\\Phone",
                                 u"IMEICountry", 31);
    }
};

TEST_F(RegistryGetDwordTest, ReadsAndFails) {
    struct Case {
        const char *what;
        HKEY root;
        const WCHAR *subkey;
        const WCHAR *name;
        HRESULT hr;
        DWORD value;
    };
    // Differs from the stored values, so finding it in v after a failed call shows that the call
    // wrote nothing.
    const DWORD kUntouched = 0x12345678;
    // The failures are Win32 errors in HRESULT form, 0x80070000 plus the code: 2 for not found, 6
    // for a bad handle, 0xD (13) for data of the wrong type.
    const Case kCases[] = {
        {"present", HKEY_CURRENT_USER, u"ControlPanel\\VibeTonz", u"TouchVibeOn", S_OK, 7},
        {"other case", HKEY_CURRENT_USER, u"controlpanel\\vibetonz", u"TOUCHVIBEON", S_OK, 7},
        {"other root", HKEY_LOCAL_MACHINE, u"System\\State\\Dastrel\\Phone", u"IMEICountry", S_OK,
         31},
        {"missing value", HKEY_CURRENT_USER, u"ControlPanel\\VibeTonz", u"TouchVibeStrength",
         (HRESULT)0x80070002, kUntouched},
        {"missing key", HKEY_CURRENT_USER, u"ControlPanel\\Nothing", u"TouchVibeOn",
         (HRESULT)0x80070002, kUntouched},
        {"key under the wrong root", HKEY_LOCAL_MACHINE, u"ControlPanel\\VibeTonz", u"TouchVibeOn",
         (HRESULT)0x80070002, kUntouched},
        {"string value", HKEY_CURRENT_USER, u"ControlPanel\\VibeTonz", u"Name", (HRESULT)0x8007000D,
         kUntouched},
        {"unknown root handle", (HKEY)(ULONG_PTR)0x1234, u"ControlPanel\\VibeTonz", u"TouchVibeOn",
         (HRESULT)0x80070006, kUntouched},
    };
    for (const Case &c : kCases) {
        DWORD v = kUntouched;
        EXPECT_EQ(RegistryGetDWORD(c.root, c.subkey, c.name, &v), c.hr) << c.what;
        EXPECT_EQ(v, c.value) << c.what;
        if (c.hr != S_OK) {
            EXPECT_LT(c.hr, 0) << c.what;
        }
    }
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kVibeKey, u"TouchVibeOn", nullptr), E_INVALIDARG);
}

TEST_F(RegistryGetDwordTest, ChangesApplyAtOnce) {
    DWORD v = 0;
    plat::registry_set_dword(kVibeKey, u"TouchVibeOn", 0);
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\VibeTonz", u"TouchVibeOn", &v),
              S_OK);
    EXPECT_EQ(v, 0u);
    // The name is spelt in another case than it was stored in, so removal has to ignore case as
    // reading does, or the next read would still succeed.
    plat::registry_remove(kVibeKey, u"touchvibeon");
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\VibeTonz", u"TouchVibeOn", &v),
              (HRESULT)0x80070002);
    plat::registry_remove(u"HKEY_CURRENT_USER\\No\\Such", u"X"); // removing nothing is harmless
}

TEST_F(RegistryGetDwordTest, KeysNeedOneOfTheFourRoots) {
    EXPECT_TRUE(plat::registry_is_valid_key(u"HKEY_USERS\\A"));
    EXPECT_TRUE(plat::registry_is_valid_key(u"hklm"));
    EXPECT_FALSE(plat::registry_is_valid_key(u"HKEY_ELSEWHERE\\A"));
    EXPECT_FALSE(plat::registry_is_valid_key(u""));
    // If a key without a root were taken to lie under HKEY_CURRENT_USER, the read below would give
    // 1 instead of 7.
    plat::registry_set_dword(u"ControlPanel\\VibeTonz", u"TouchVibeOn", 1); // no root: ignored
    DWORD v = 5;
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\VibeTonz", u"TouchVibeOn", &v),
              S_OK);
    EXPECT_EQ(v, 7u);
}

TEST(RegistryDefaults, VibrationOnAtStrengthTwoAndNoRegionalSetting) {
    plat::registry_clear();
    plat::registry_set_defaults();
    // The start values differ from the expected results: 0 is neither 1 nor 2, and 0xAB must
    // survive the failed read.
    DWORD on = 0, strength = 0, country = 0xAB;
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\VibeTonz", u"TouchVibeOn", &on),
              S_OK);
    EXPECT_EQ(on, 1u);
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\VibeTonz", u"TouchVibeStrength",
                               &strength),
              S_OK);
    EXPECT_EQ(strength, 2u);
    EXPECT_LT(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"System\\State\\Dastrel\\Phone", u"IMEICountry",
                               &country),
              0);
    EXPECT_EQ(country, 0xABu);
}

} // namespace
