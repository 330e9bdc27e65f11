// GLib's default main context as a guest of the window host's poll (poll_guest.h): the
// sources of the libraries that run on it (the accessibility bridge's D-Bus connections)
// are dispatched from the host's own wait, on the device's thread.
#pragma once

#include "poll_guest.h"

#include <glib.h>

#include <vector>

namespace tavorin_sdl {

class glib_guest final : public poll_guest {
  public:
    ~glib_guest() override;
    void before_poll(std::vector<pollfd> *fds, int *timeout_ms) override;
    void after_poll(const pollfd *fds, size_t n) override;

  private:
    bool owner_ = false; // the context is acquired by this thread
    gint priority_ = 0;  // of the last prepare
    std::vector<GPollFD> polled_;
    size_t count_ = 0; // of polled_'s entries in use
};

} // namespace tavorin_sdl
