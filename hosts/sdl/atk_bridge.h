// The window's accessibility: when the desktop's accessibility switch is on (a11y_switch.h),
// the device's off-screen model is kept and shown to AT-SPI as ATK objects (atk_tree.h)
// through Debian's atk-bridge. Until then nothing of it runs and the model is not kept, so
// a desktop without assistive technology pays nothing per frame. The bridge's D-Bus
// connections are served by GLib's main context, which sleeps in the window host's own
// wait as a guest of its poll.
#pragma once

#include "a11y_switch.h"
#include "glib_guest.h"
#include "plat/access.h"

#include <SDL.h>

#include <cstdint>

namespace tavorin_sdl {

class atk_bridge {
  public:
    atk_bridge() = default;
    ~atk_bridge() { stop(); }
    atk_bridge(const atk_bridge &) = delete;
    atk_bridge &operator=(const atk_bridge &) = delete;

    // Starts following the switch for the window (whose device screen is enlarged by
    // scale). False when there is nothing to follow (no session bus, or NO_AT_BRIDGE=1):
    // then the guest need not be polled.
    bool start(SDL_Window *window, int scale);
    // Brings the accessible objects in line with the model when it changed, and starts
    // the bridge once the switch was seen on. Call from the host's wait.
    void refresh() {
        if (wanted_ && !on_) turn_on();
        if (on_) catch_up(plat::access_serial());
    }
    poll_guest *guest() { return &glib_; }
    void stop();

  private:
    // Updates the objects when the model's serial differs from the one last shown.
    void catch_up(uint64_t serial);
    void turn_on();

    a11y_switch switch_;
    glib_guest glib_;
    SDL_Window *window_ = nullptr;
    int scale_ = 1;
    bool wanted_ = false; // the switch was seen on and the bridge is yet to start
    bool on_ = false;     // the bridge runs and the model is kept
    uint64_t serial_ = 0;
};

} // namespace tavorin_sdl
