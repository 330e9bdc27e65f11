// See glib_guest.h: one iteration of the context split around the host's poll, as
// g_main_context_iteration does it around its own (prepare, query, poll, check, dispatch).
#include "glib_guest.h"

namespace tavorin_sdl {

glib_guest::~glib_guest() {
    // Pairs only with an acquire that succeeded; GLib wants both from the same thread.
    if (owner_) g_main_context_release(g_main_context_default());
}

void glib_guest::before_poll(std::vector<pollfd> *fds, int *timeout_ms) {
    GMainContext *context = g_main_context_default();
    // Ownership is kept between rounds; a failed acquire is tried again at the next poll.
    if (!owner_) owner_ = g_main_context_acquire(context);
    g_main_context_prepare(context, &priority_);
    gint timeout = -1;
    if (polled_.empty()) polled_.resize(8);
    for (;;) {
        gint n = g_main_context_query(context, priority_, &timeout, polled_.data(),
                                      (gint)polled_.size());
        // The query returns how many entries it needs, even beyond the room given: 11 against 8
        // grows the array and asks again.
        if ((size_t)n <= polled_.size()) {
            count_ = (size_t)n;
            break;
        }
        polled_.resize((size_t)n);
    }
    for (size_t i = 0; i < count_; ++i)
        fds->push_back({polled_[i].fd, (short)polled_[i].events, 0});
    // With -1 as no deadline, 40 from GLib replaces -1 but leaves 20 alone.
    if (timeout >= 0 && (*timeout_ms < 0 || timeout < *timeout_ms)) *timeout_ms = timeout;
}

void glib_guest::after_poll(const pollfd *fds, size_t n) {
    // Results return by position, so this relies on the order before_poll appended in.
    for (size_t i = 0; i < count_; ++i)
        polled_[i].revents = i < n ? (gushort)fds[i].revents : 0;
    GMainContext *context = g_main_context_default();
    if (g_main_context_check(context, priority_, polled_.data(), (gint)count_))
        g_main_context_dispatch(context);
}

} // namespace tavorin_sdl
