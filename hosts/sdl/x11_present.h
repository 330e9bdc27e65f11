// The window's pixels shown on an X11 display without SDL's window surface, whose update
// ends with a round trip to the server after every frame: here a frame is sent and the host
// goes back to sleep, so a caret blink costs one wakeup, not two.
//
// The host keeps the device screen as last shown, at the device's own size, in an image
// shared with the server (MIT-SHM). Each changed rectangle is copied from it into a pixmap
// of the same size on the server, and the server enlarges it from there into the window
// (RENDER, nearest neighbour, a whole scale), so the host writes each changed pixel once and
// sends a quarter of the pixels a window at scale 2 has; at scale 1 the image goes straight
// to the window. The server reads the shared image when it gets to a request; the host only
// ever writes newer pixels there, so a copy that overlaps the next frame's writing shows that
// newer frame, which its own copy then completes.
//
// Used only for a local X11 display with MIT-SHM (and RENDER above scale 1) and a 24-bit
// true-colour visual laid out as the device screen (xRGB); anywhere else the host uses SDL's
// window surface.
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

    // Binds to an SDL window that shows the device screen enlarged by scale; false (and
    // nothing bound) where it cannot be used.
    bool attach(SDL_Window *window, int scale);
    bool attached() const;
    // The shared image of the device screen's size, made anew when the size changed (a
    // turn); data null when it cannot be had.
    pixels32 image(int screen_w, int screen_h);
    // Shows the screen rectangles of the image in the window, without waiting for the
    // server, with a bar of bar_rows window rows in bar_colour (xRGB) over the window's top
    // edge when bar_rows > 0.
    void show(const screen_rect *rects, int count, int bar_rows, uint32_t bar_colour);
    void detach();

    struct state; // the display, window, shared image and the server's copy of it

  private:
    std::unique_ptr<state> s_;
};

} // namespace tavorin_sdl
