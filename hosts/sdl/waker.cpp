// The waker's thread (see waker.h): poll() on the watched descriptors and an eventfd of
// its own; SDL_PushEvent, which may be called from any thread, ends SDL's event wait.
#include "waker.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tavorin_sdl {

namespace {

// Blocks until fd is readable, then clears the eventfd's count.
void take_control(int fd) {
    pollfd pfd = {fd, POLLIN, 0};
    // A signal handled on this thread makes poll() fail with EINTR, which must not count as a
    // rearm.
    while (poll(&pfd, 1, -1) < 0 && errno == EINTR) {
    }
    uint64_t count;
    (void)!read(fd, &count, sizeof count);
}

} // namespace

bool waker::start(const std::vector<int> &fds) {
    // While the thread runs, a second call succeeds but ignores its fds.
    if (thread_.joinable()) return true;
    for (int fd : fds)
        if (fd >= 0) fds_.push_back(fd);
    event_type_ = SDL_RegisterEvents(1);
    if (event_type_ == (Uint32)-1) return false;
    control_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (control_ < 0) return false;
    stopping_ = false;
    thread_ = std::thread([this]() { run(); });
    return true;
}

void waker::rearm() {
    uint64_t one = 1;
    // Writes add up in the eventfd, so several rearms before the thread looks are cleared by one
    // read.
    if (control_ >= 0) (void)!write(control_, &one, sizeof one);
}

void waker::stop() {
    if (thread_.joinable()) {
        // Set before the wake-up, so the thread finds it in whichever of its two waits it was.
        stopping_ = true;
        rearm();
        thread_.join();
    }
    if (control_ >= 0) close(control_);
    control_ = -1;
}

void waker::watch_also(const std::vector<pollfd> &fds) {
    {
        std::lock_guard<std::mutex> lock(also_mutex_);
        // revents is left out of the comparison; an unchanged list in the same order doesn't wake
        // the thread.
        bool same =
            fds.size() == also_.size() &&
            std::equal(fds.begin(), fds.end(), also_.begin(), [](const pollfd &a, const pollfd &b) {
                return a.fd == b.fd && a.events == b.events;
            });
        if (same) return;
        also_ = fds;
    }
    rearm();
}

void waker::run() {
    std::vector<pollfd> polled;
    for (;;) {
        polled.clear();
        for (int fd : fds_)
            polled.push_back({fd, POLLIN, 0});
        {
            std::lock_guard<std::mutex> lock(also_mutex_);
            for (const pollfd &p : also_)
                polled.push_back({p.fd, p.events, 0});
        }
        // Kept last: with two fixed descriptors and one extra, indexes 0 to 2 are watched and 3 is
        // this one.
        polled.push_back({control_, POLLIN, 0});
        if (poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (polled.back().revents) {
            uint64_t count;
            (void)!read(control_, &count, sizeof count);
            if (stopping_) return;
        }
        bool ready = false;
        for (size_t i = 0; i + 1 < polled.size(); ++i)
            ready = ready || polled[i].revents != 0;
        // Only the control woke poll(): go round to pick up a changed list.
        if (!ready) continue;
        SDL_Event e = {};
        e.type = event_type_;
        SDL_PushEvent(&e);
        // A descriptor stays ready until it is served, so polling again at once would flood SDL's
        // queue; the thread rests here until rearm(), also called by watch_also() and stop().
        take_control(control_);
        if (stopping_) return;
    }
}

} // namespace tavorin_sdl
