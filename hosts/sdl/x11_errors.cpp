// See x11_errors.h.
#include "x11_errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstring>

namespace tavorin_sdl {

namespace {

XErrorHandler previous_handler = nullptr;

int on_x_error(Display *display, XErrorEvent *error) {
    if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
    return previous_handler ? previous_handler(display, error) : 0;
}

} // namespace

void ignore_lost_wakeups() {
    // Null until SDL's video is initialised, so an earlier call installs nothing.
    const char *driver = SDL_GetCurrentVideoDriver();
    // A set previous_handler also marks the handler as installed: a second call would save
    // on_x_error as its own predecessor, and forwarding an error would recurse endlessly.
    if (!driver || std::strcmp(driver, "x11") != 0 || previous_handler) return;
    previous_handler = XSetErrorHandler(on_x_error);
}

} // namespace tavorin_sdl
