// Input of the interactive host: SDL events turned into the device's input calls. The
// left mouse button or the first finger on a touch screen is the stylus (the mouse is
// captured while the button is held, so a drag beyond the window goes on, with points
// outside the screen passed as they are); SDL's mouse events made up from touches are
// ignored, since the touches themselves arrive. Text input gives the characters, key
// events the editing keys, soft keys, paste and rotation. Closing the window, like an
// ending signal, asks the program to close.
#include "keys.h"
#include "sdl_host.h"
#include "signals.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavorin_sdl {

namespace {

enum { stylus_down = 0, stylus_move = 1, stylus_up = 2 };

// Decodes one UTF-8 sequence at *p, moving *p past it; U+FFFD for a broken one.
char32_t next_utf8(const char **p) {
    const unsigned char *s = (const unsigned char *)*p;
    char32_t c = *s++;
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        *p = (const char *)s;
        return 0xFFFD;
    }
    c &= extra == 0 ? 0x7F : (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((*s & 0xC0) != 0x80) {
            *p = (const char *)s;
            return 0xFFFD;
        }
        c = (c << 6) | (*s++ & 0x3F);
    }
    *p = (const char *)s;
    return c;
}

} // namespace

void sdl_host::stylus(int kind, int x, int y) {
    if (kind == stylus_move && x == last_x_ && y == last_y_)
        return; // the same device pixel: nothing moved for the device
    last_x_ = x;
    last_y_ = y;
    switch (kind) {
    case stylus_down:
        plat::input_stylus_down(x, y);
        break;
    case stylus_move:
        plat::input_stylus_move(x, y);
        break;
    default:
        plat::input_stylus_up(x, y);
        break;
    }
}

void sdl_host::release_stylus() {
    if (holder_ == holder::none) return;
    if (holder_ == holder::mouse) SDL_CaptureMouse(SDL_FALSE);
    holder_ = holder::none;
    stylus(stylus_up, last_x_, last_y_);
}

void sdl_host::woken() {
    // The device serves its own descriptors once this wait returns; watch again after that.
    rearm_waker_ = true;
    if (take_end_signals()) plat::input_close();
}

void sdl_host::handle_event(const SDL_Event &e) {
    if (e.type == waker_.event_type()) {
        woken();
        return;
    }
    switch (e.type) {
    case SDL_QUIT:
        // The window was closed: the program ends as through its own Exit.
        plat::input_close();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The window surface may be new or its contents lost: draw everything again.
            mark_all();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A stylus held when the window loses the focus would never come up.
            release_stylus();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            holder_ != holder::none)
            break;
        holder_ = holder::mouse;
        SDL_CaptureMouse(SDL_TRUE);
        stylus(stylus_down, window_to_screen(e.button.x, scale_),
               window_to_screen(e.button.y, scale_));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || holder_ != holder::mouse) break;
        stylus(stylus_move, window_to_screen(e.motion.x, scale_),
               window_to_screen(e.motion.y, scale_));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            holder_ != holder::mouse)
            break;
        holder_ = holder::none;
        SDL_CaptureMouse(SDL_FALSE);
        stylus(stylus_up, window_to_screen(e.button.x, scale_),
               window_to_screen(e.button.y, scale_));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent &f = e.tfinger;
        if (e.type == SDL_FINGERDOWN) {
            if (holder_ != holder::none) break; // a second finger
            holder_ = holder::finger;
            touch_id_ = f.touchId;
            finger_id_ = f.fingerId;
        } else if (holder_ != holder::finger || f.touchId != touch_id_ ||
                   f.fingerId != finger_id_) {
            break;
        }
        // Finger positions are fractions of the window.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        int x = window_to_screen((int)SDL_floorf(f.x * ww), scale_);
        int y = window_to_screen((int)SDL_floorf(f.y * wh), scale_);
        if (e.type == SDL_FINGERUP) holder_ = holder::none;
        stylus(e.type == SDL_FINGERDOWN ? stylus_down
               : e.type == SDL_FINGERUP ? stylus_up
                                        : stylus_move,
               x, y);
        break;
    }
    case SDL_TEXTINPUT:
        handle_text(e.text.text);
        break;
    case SDL_KEYDOWN:
        handle_key(e.key);
        break;
    default:
        break;
    }
}

void sdl_host::handle_text(const char *utf8) {
    SDL_Keymod mod = SDL_GetModState();
    bool ctrl = (mod & KMOD_CTRL) != 0, shift = (mod & KMOD_SHIFT) != 0;
    const char *p = utf8;
    while (*p) {
        char32_t c = next_utf8(&p);
        if (unsigned code = vk_for_char(c)) plat::input_key(code, (char16_t)c, ctrl, shift);
    }
}

void sdl_host::handle_key(const SDL_KeyboardEvent &k) {
    key_action a = map_keydown(k.keysym.sym, k.keysym.mod, k.repeat != 0);
    switch (a.kind) {
    case key_kind::key:
        plat::input_key(a.vk, a.ch, (k.keysym.mod & KMOD_CTRL) != 0,
                        (k.keysym.mod & KMOD_SHIFT) != 0);
        break;
    case key_kind::softkey:
        plat::input_softkey(a.arg);
        break;
    case key_kind::paste:
        if (SDL_HasClipboardText()) {
            char *text = SDL_GetClipboardText();
            if (text) {
                // Only the start of a huge clipboard is looked at: the device keeps at most
                // paste_limit_bytes of it.
                plat::input_paste(
                    std::string_view(text, strnlen(text, plat::paste_limit_bytes + 4)));
                SDL_free(text);
            }
        }
        break;
    case key_kind::rotate:
        plat::input_rotate((plat::screen_rotation() + 360 + a.arg) % 360);
        must_yield_ = true;
        break;
    case key_kind::none:
        break;
    }
}

} // namespace tavorin_sdl
