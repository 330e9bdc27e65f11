// Another event loop that shares the window host's sleep: before the host polls, the guest
// adds its descriptors and its next deadline; after the poll, it is told what they showed
// and does its work. The host stays the only one that sleeps, so a guest costs nothing
// while idle and needs no thread of its own.
#pragma once

#include <poll.h>

#include <cstddef>
#include <vector>

namespace tavorin_sdl {

class poll_guest {
  public:
    virtual ~poll_guest() = default;
    // Appends the guest's descriptors to fds and lowers *timeout_ms (-1: none) to the
    // guest's own next deadline.
    virtual void before_poll(std::vector<pollfd> *fds, int *timeout_ms) = 0;
    // What the poll found for the n descriptors the guest appended, in the same order.
    // Called once after every before_poll, also when the poll was interrupted.
    virtual void after_poll(const pollfd *fds, size_t n) = 0;
};

} // namespace tavorin_sdl
