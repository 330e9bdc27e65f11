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
    pollfd polled[8];
    nfds_t n = 0;
    polled[n++] = {ConnectionNumber(display), POLLIN, 0};
    for (int fd : fds_)
        if (n < sizeof polled / sizeof polled[0]) polled[n++] = {fd, POLLIN, 0};
    // A signal's interruption ends the sleep as a readable descriptor does.
    if (poll(polled, n, timeout_ms) < 0) return errno == EINTR;
    for (nfds_t i = 1; i < n; ++i)
        if (polled[i].revents) return true;
    return false;
}

} // namespace tavorin_sdl
