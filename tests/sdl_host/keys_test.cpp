// The interactive host's keyboard: what each key and typed character becomes for the device.
#include "keys.h"

#include <gtest/gtest.h>

namespace tavorin_sdl {
namespace {

// Runs two key mappings against tables of expected results. map_keydown turns a key, its modifiers
// and the repeat flag into an action, while vk_for_char gives the virtual key code for a typed
// character. Between them they divide the keyboard: a digit key yields nothing on key down and
// gets its code from its character, so that one press does not type twice.
TEST(MapKeydown, EditingSoftAndDeviceKeys) {
    const struct {
        const char *what;
        SDL_Keycode sym;
        Uint16 mod;
        // Repeat matters by kind: held Backspace still gives a key, while a held F2 or Ctrl+R
        // gives none.
        bool repeat;
        key_kind kind;
        unsigned vk;
        char16_t ch;
        // Read according to kind: 0 or 1 for the left or right soft key, 90 or -90 degrees for a
        // turn.
        int arg;
    } kCases[] = {
        {"backspace types its control character", SDLK_BACKSPACE, 0, false, key_kind::key, 0x08,
         u'\b', 0},
        {"held backspace repeats", SDLK_BACKSPACE, 0, true, key_kind::key, 0x08, u'\b', 0},
        {"left", SDLK_LEFT, 0, false, key_kind::key, 0x25, 0, 0},
        {"right", SDLK_RIGHT, 0, false, key_kind::key, 0x27, 0, 0},
        {"home", SDLK_HOME, 0, false, key_kind::key, 0x24, 0, 0},
        {"end with shift is still end", SDLK_END, KMOD_LSHIFT, false, key_kind::key, 0x23, 0, 0},
        {"F1 is the left soft key", SDLK_F1, 0, false, key_kind::softkey, 0, 0, 0},
        {"F2 is the right soft key", SDLK_F2, 0, false, key_kind::softkey, 0, 0, 1},
        {"a held soft key taps once", SDLK_F2, 0, true, key_kind::none, 0, 0, 0},
        {"ctrl+v pastes", SDLK_v, KMOD_LCTRL, false, key_kind::paste, 0, 0, 0},
        {"v alone does nothing here", SDLK_v, 0, false, key_kind::none, 0, 0, 0},
        {"ctrl+r turns forwards", SDLK_r, KMOD_RCTRL, false, key_kind::rotate, 0, 0, 90},
        {"ctrl+shift+r turns back", SDLK_r, KMOD_LCTRL | KMOD_LSHIFT, false, key_kind::rotate, 0, 0,
         -90},
        {"a held ctrl+r turns once", SDLK_r, KMOD_LCTRL, true, key_kind::none, 0, 0, 0},
        {"escape does nothing", SDLK_ESCAPE, 0, false, key_kind::none, 0, 0, 0},
        {"a digit key types through text input", SDLK_5, 0, false, key_kind::none, 0, 0, 0},
    };
    // All four fields are compared, so those a kind does not use have to be zero.
    for (const auto &c : kCases) {
        key_action a = map_keydown(c.sym, c.mod, c.repeat);
        EXPECT_EQ(a.kind, c.kind) << c.what;
        EXPECT_EQ(a.vk, c.vk) << c.what;
        EXPECT_EQ(a.ch, c.ch) << c.what;
        EXPECT_EQ(a.arg, c.arg) << c.what;
    }
}

// Zero means the character has no key. Digits must be tested as '0' to '9', since the Arabic-Indic
// three is a digit in Unicode too and is refused.
TEST(VkForChar, TheCharactersTheDeviceTakes) {
    const struct {
        char32_t c;
        unsigned vk;
    } kCases[] = {
        {U'0', 0x30}, {U'7', 0x37}, {U'9', 0x39}, {U'.', 0xBE},   {U'-', 0xBD},   {U' ', 0x20},
        {U'a', 0},    {U',', 0},    {U'+', 0},    {U'\u00e9', 0}, {U'\u0663', 0}, // an Arabic-Indic
                                                                                  // three
    };
    for (const auto &c : kCases)
        EXPECT_EQ(vk_for_char(c.c), c.vk) << (unsigned)c.c;
}

} // namespace
} // namespace tavorin_sdl
