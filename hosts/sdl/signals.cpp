// The self-pipe of the ending signals (see signals.h). The handler only writes one byte
// (async-signal-safe, errno kept); a full pipe already says enough.
#include "signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tavorin_sdl {

namespace {

int pipe_fds[2] = {-1, -1};
const int end_signals[] = {SIGTERM, SIGINT, SIGHUP};

void on_signal(int) {
    int saved = errno;
    char byte = 1;
    (void)!write(pipe_fds[1], &byte, 1);
    errno = saved;
}

} // namespace

int catch_end_signals() {
    if (pipe_fds[0] >= 0) return pipe_fds[0];
    if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        pipe_fds[0] = pipe_fds[1] = -1;
        return -1;
    }
    struct sigaction sa = {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : end_signals)
        sigaction(s, &sa, nullptr);
    return pipe_fds[0];
}

bool take_end_signals() {
    if (pipe_fds[0] < 0) return false;
    bool any = false;
    char buf[64];
    ssize_t n;
    while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0)
        any = true;
    return any;
}

} // namespace tavorin_sdl
