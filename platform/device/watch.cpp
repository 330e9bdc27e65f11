// The device's own file descriptors (the single-instance socket and the peers it is
// serving) in one epoll set. A host waits on the set's one descriptor together with its
// display, so an idle device sleeps until a descriptor is ready instead of looking at them
// on a timer; the message loop then runs the callbacks of those that are ready. Readiness
// is level-triggered: a callback that leaves data unread is called again. Where epoll does
// not exist (a WebAssembly build) nothing can be watched and the device has no descriptor.
#include "device/device.h"

#include <map>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/epoll.h>
#include <unistd.h>
#define TAVORIN_HAVE_EPOLL 1
#endif

namespace plat {

namespace {

struct watch_set {
    int epoll_fd = -1;
    std::map<int, std::function<void()>> callbacks;
    bool running = false;
    ~watch_set() {
#ifdef TAVORIN_HAVE_EPOLL
        if (epoll_fd >= 0) close(epoll_fd);
#endif
    }
};
watch_set the_set;

} // namespace

bool watch_fd(int fd, std::function<void()> on_ready) {
#ifdef TAVORIN_HAVE_EPOLL
    if (the_set.epoll_fd < 0) the_set.epoll_fd = epoll_create1(EPOLL_CLOEXEC);
    if (the_set.epoll_fd < 0 || fd < 0) return false;
    epoll_event ev = {};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    bool known = the_set.callbacks.count(fd) != 0;
    if (epoll_ctl(the_set.epoll_fd, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &ev) != 0)
        return false;
    the_set.callbacks[fd] = std::move(on_ready);
    return true;
#else
    (void)fd;
    (void)on_ready;
    return false;
#endif
}

void unwatch_fd(int fd) {
    if (!the_set.callbacks.erase(fd)) return;
#ifdef TAVORIN_HAVE_EPOLL
    epoll_ctl(the_set.epoll_fd, EPOLL_CTL_DEL, fd, nullptr);
#endif
}

void run_ready_fds() {
#ifdef TAVORIN_HAVE_EPOLL
    if (the_set.epoll_fd < 0 || the_set.callbacks.empty() || the_set.running) return;
    the_set.running = true;
    epoll_event ready[32];
    int n = epoll_wait(the_set.epoll_fd, ready, 32, 0);
    for (int i = 0; i < n; ++i) {
        // A callback may unwatch other descriptors (and close them); look each one up anew.
        auto it = the_set.callbacks.find(ready[i].data.fd);
        if (it == the_set.callbacks.end()) continue;
        std::function<void()> fn = it->second;
        fn();
    }
    the_set.running = false;
#endif
}

int device_event_fd() {
    return the_set.epoll_fd;
}

} // namespace plat
