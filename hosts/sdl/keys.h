// What a key of the host keyboard means to the device: a key press for the focus window,
// a paste, a soft key or a turn of the device. Characters arrive as SDL text input and are
// mapped by vk_for_char; keys that type nothing are mapped by map_keydown.
#pragma once

#include "plat/host.h"

#include <SDL.h>

namespace tavorin_sdl {

// The virtual-key numbers the host sends.
namespace vk = plat::vk;

enum class key_kind { none, key, paste, softkey, rotate };

struct key_action {
    key_kind kind = key_kind::none;
    unsigned vk = 0; // key_kind::key
    char16_t ch = 0; // key_kind::key: the character it types, 0 for none
    int arg = 0;     // softkey: 0 left, 1 right; rotate: +90 or -90 degrees
};

// A key going down. Repeats of a held key repeat editing keys only.
key_action map_keydown(SDL_Keycode sym, Uint16 mod, bool repeat);

// The virtual key of a typed character the device accepts (digits, '.', '-', ' '); 0 for
// any other character.
unsigned vk_for_char(char32_t c);

} // namespace tavorin_sdl
