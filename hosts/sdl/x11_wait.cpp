// See x11_wait.h.
#include "x11_wait.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <cerrno>
#include <poll.h>

namespace tavorin_sdl {

bool x11_wait::attach(SDL_Window *window, const std::vector<int> &fds) {
    detach();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display_ = info.info.x11.display;
    fds_.clear();
    for (int fd : fds)
        if (fd >= 0) fds_.push_back(fd);
    return true;
}

bool x11_wait::wait(int timeout_ms) {
    if (!display_) return false;
    Display *display = (Display *)display_;
    // Requests SDL left in the buffer go out before the sleep, and events Xlib has read
    // already (during a round trip) would not make the connection readable.
    XFlush(display);
    if (XEventsQueued(display, QueuedAlready) > 0) return false;
    polled_.clear();
    polled_.push_back({ConnectionNumber(display), POLLIN, 0});
    for (int fd : fds_)
        polled_.push_back({fd, POLLIN, 0});
    size_t own = polled_.size();
    if (guest_) guest_->before_poll(&polled_, &timeout_ms);
    int ready = poll(polled_.data(), polled_.size(), timeout_ms);
    int error = errno;
    if (ready < 0)
        for (pollfd &p : polled_)
            p.revents = 0;
    if (guest_) guest_->after_poll(polled_.data() + own, polled_.size() - own);
    // A signal's interruption ends the sleep as a readable descriptor does.
    if (ready < 0) return error == EINTR;
    for (size_t i = 1; i < own; ++i)
        if (polled_[i].revents) return true;
    return false;
}

} // namespace tavorin_sdl
