// Key mapping of the interactive host. Editing keys go to the focus window as the device's
// virtual keys (Backspace also types its control character, as on the device); F1 and F2
// are the soft keys; Ctrl+V pastes; Ctrl+R and Ctrl+Shift+R turn the device. Escape and
// every other key do nothing.
#include "keys.h"

namespace tavorin_sdl {

key_action map_keydown(SDL_Keycode sym, Uint16 mod, bool repeat) {
    key_action a;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    bool shift = (mod & KMOD_SHIFT) != 0;
    auto edit_key = [&](unsigned code, char16_t ch) {
        a.kind = key_kind::key;
        a.vk = code;
        a.ch = ch;
    };
    switch (sym) {
    case SDLK_BACKSPACE:
        edit_key(vk::back, u'\b');
        return a;
    case SDLK_LEFT:
        edit_key(vk::left, 0);
        return a;
    case SDLK_RIGHT:
        edit_key(vk::right, 0);
        return a;
    case SDLK_HOME:
        edit_key(vk::home, 0);
        return a;
    case SDLK_END:
        edit_key(vk::end, 0);
        return a;
    default:
        break;
    }
    if (repeat) return a;
    if (sym == SDLK_F1 || sym == SDLK_F2) {
        a.kind = key_kind::softkey;
        a.arg = sym == SDLK_F1 ? 0 : 1;
    } else if (ctrl && sym == SDLK_v) {
        a.kind = key_kind::paste;
    } else if (ctrl && sym == SDLK_r) {
        a.kind = key_kind::rotate;
        a.arg = shift ? -90 : 90;
    }
    return a;
}

unsigned vk_for_char(char32_t c) {
    if (c >= U'0' && c <= U'9') return (unsigned)c;
    switch (c) {
    case U'.':
        return vk::oem_period;
    case U'-':
        return vk::oem_minus;
    case U' ':
        return vk::space;
    default:
        return 0;
    }
}

} // namespace tavorin_sdl
