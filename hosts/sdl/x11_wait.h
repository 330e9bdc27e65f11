// The window host's sleep on an X11 display: one poll() on the display connection and the
// host's other descriptors (the device's event descriptor, the ending signals' pipe), with a
// guest loop's (poll_guest.h: the accessibility bridge's GLib context) when there is one. SDL's
// own event wait reads the connection again and again around its sleep (about a dozen
// empty reads a frame) and needs a thread of its own to hear descriptors it does not know;
// here a frame costs the poll that sleeps, the read that takes the events and the write
// that sends the frame. Used only with SDL's X11 video driver; elsewhere the host waits in
// SDL with its waker thread (waker.h).
#pragma once

#include "poll_guest.h"

#include <SDL.h>

#include <vector>

namespace tavorin_sdl {

class x11_wait {
  public:
    // Binds to the display of an SDL window and the other descriptors to watch (negative
    // entries are skipped); false (nothing bound) when the window is not on X11.
    bool attach(SDL_Window *window, const std::vector<int> &fds);
    bool attached() const { return display_ != nullptr; }
    void detach() { display_ = nullptr; }
    // Sends what the display connection holds and sleeps until it or one of the other
    // descriptors is readable, or timeout_ms (-1: no limit) has passed; returns at once
    // when events were read already. True when one of the other descriptors is readable.
    // The caller then pumps SDL's events, which reads the display's.
    bool wait(int timeout_ms);
    // Another loop whose descriptors share the sleep (nullptr: none).
    void set_guest(poll_guest *guest) { guest_ = guest; }

  private:
    void *display_ = nullptr; // Xlib's Display
    std::vector<int> fds_;
    poll_guest *guest_ = nullptr;
    std::vector<pollfd> polled_;
};

} // namespace tavorin_sdl
