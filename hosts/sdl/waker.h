// Wakes SDL's event wait for descriptors SDL does not know: a thread polls them (the
// device's event descriptor, the host's signal pipe) and, when one is readable, pushes one
// SDL event of its own type. It looks at them again only after rearm(), once the loop has
// dealt with what was ready, so a descriptor that stays readable costs one wakeup, not a
// spinning thread.
#pragma once

#include <SDL.h>

#include <poll.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tavorin_sdl {

class waker {
  public:
    waker() = default;
    ~waker() { stop(); }
    waker(const waker &) = delete;
    waker &operator=(const waker &) = delete;

    // Starts watching fds (negative entries are skipped). Call after SDL_Init; false when
    // the thread or its event type cannot be had.
    bool start(const std::vector<int> &fds);
    // The type of the events pushed; (Uint32)-1 before start.
    Uint32 event_type() const { return event_type_; }
    // The loop has handled a pushed event and what was ready: watch again.
    void rearm();
    // Watches these descriptors of another loop too (poll_guest.h), in place of the ones
    // given before; the thread hears of it only when they differ.
    void watch_also(const std::vector<pollfd> &fds);
    void stop();

  private:
    void run();

    std::vector<int> fds_;
    std::mutex also_mutex_;
    std::vector<pollfd> also_; // watch_also's, guarded by also_mutex_
    int control_ = -1;         // eventfd written by rearm() and stop()
    std::atomic<bool> stopping_{false};
    Uint32 event_type_ = (Uint32)-1;
    std::thread thread_;
};

} // namespace tavorin_sdl
