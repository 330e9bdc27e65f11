// The window's pixels shown on an X11 display through a shared-memory image of the host's
// own, where SDL's window surface would wait for the X server after every frame (its
// update ends with a round trip): here a frame is sent and the host goes back to sleep, so
// a caret blink costs one wakeup, not two. The server copies each rectangle from the
// shared image when it gets to it; the host only ever writes newer pixels there, so a copy
// that overlaps the next frame's writing shows that newer frame, which its own copy then
// completes. Used only for a local X11 display with MIT-SHM and a 24-bit true-colour visual
// laid out as the device screen (xRGB); anywhere else the host uses SDL's window surface.
#pragma once

#include "frame.h"

#include <SDL.h>

#include <memory>

namespace tavorin_sdl {

class x11_present {
  public:
    x11_present();
    ~x11_present();
    x11_present(const x11_present &) = delete;
    x11_present &operator=(const x11_present &) = delete;

    // Binds to an SDL window; false (and nothing bound) where it cannot be used.
    bool attach(SDL_Window *window);
    bool attached() const;
    // The image of the window's size, made anew when the size changed; data null when it
    // cannot be had.
    pixels32 image(int w, int h);
    // Sends the rectangles of the image to the window, without waiting for the server.
    void show(const SDL_Rect *rects, int count);
    void detach();

    struct state; // the display, window and shared image

  private:
    std::unique_ptr<state> s_;
};

} // namespace tavorin_sdl
