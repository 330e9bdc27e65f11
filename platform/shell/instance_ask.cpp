// Asking the other devices' single-instance sockets (see instance_ask.h). Every socket is
// asked at once over non-blocking connections watched by one poll, so a start costs at
// most one deadline however many sockets are silent, and a connection refused (nobody
// listens) is known at once. A Unix socket whose listen queue is full refuses a
// non-blocking connect with EAGAIN: that device lives but is busy, so it is asked again
// after a pause that doubles up to max_backoff_ms, as is one that hangs up unanswered.
#include "shell/instance_ask.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {

namespace {

using clock_type = std::chrono::steady_clock;
constexpr int first_backoff_ms = 1;
constexpr int max_backoff_ms = 32;

struct attempt {
    sockaddr_un addr;
    int fd = -1;
    bool done = false;
    size_t sent = 0;
    std::string received;
    clock_type::time_point retry_at;
    int backoff_ms = first_backoff_ms;
};

void give_up(attempt &a) {
    if (a.fd >= 0) close(a.fd);
    a.fd = -1;
    a.done = true;
}

// The device at the other end is busy or hung up before answering: try again later.
void retry_later(attempt &a, clock_type::time_point now) {
    if (a.fd >= 0) close(a.fd);
    a.fd = -1;
    a.sent = 0;
    a.received.clear();
    a.retry_at = now + std::chrono::milliseconds(a.backoff_ms);
    a.backoff_ms = std::min(a.backoff_ms * 2, max_backoff_ms);
}

// Connects an attempt whose time has come; true when it is stale (nobody listens).
bool connect_attempt(attempt &a, clock_type::time_point now) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        give_up(a);
        return false;
    }
    if (connect(fd, (const sockaddr *)&a.addr, sizeof a.addr) == 0) {
        a.fd = fd;
        if (!same_user(fd)) give_up(a);
        return false;
    }
    int error = errno;
    close(fd);
    if (error == ECONNREFUSED || error == ENOENT) {
        give_up(a);
        return true;
    }
    if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR)
        retry_later(a, now);
    else
        give_up(a);
    return false;
}

} // namespace

bool make_address(const std::string &path, sockaddr_un *addr) {
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    if (path.size() >= sizeof addr->sun_path) return false;
    std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool same_user(int fd) {
    struct ucred cred;
    socklen_t length = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && length == sizeof cred &&
           cred.uid == geteuid();
}

ask_outcome ask_sockets(const std::vector<std::string> &paths, const instance_request &r,
                        const std::string &wanted) {
    ask_outcome outcome;
    std::string request = encode_instance_request(r);
    if (request.empty()) return outcome;
    auto start = clock_type::now();
    auto deadline = start + std::chrono::milliseconds(ask_deadline_ms);
    std::vector<attempt> attempts(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        attempts[i].retry_at = start;
        if (!make_address(paths[i], &attempts[i].addr)) attempts[i].done = true;
    }
    std::vector<pollfd> polled;
    std::vector<size_t> polled_index;
    for (;;) {
        auto now = clock_type::now();
        if (now >= deadline) break;
        auto wake = deadline;
        polled.clear();
        polled_index.clear();
        for (size_t i = 0; i < attempts.size(); ++i) {
            attempt &a = attempts[i];
            if (a.done) continue;
            if (a.fd < 0 && a.retry_at <= now && connect_attempt(a, now))
                outcome.stale.push_back(i);
            if (a.done) continue;
            if (a.fd < 0) {
                wake = std::min(wake, a.retry_at);
                continue;
            }
            short events = a.sent < request.size() ? POLLOUT : POLLIN;
            polled.push_back({a.fd, events, 0});
            polled_index.push_back(i);
        }
        if (polled.empty() && wake == deadline) break; // every socket answered or given up
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count() + 1;
        int n = poll(polled.data(), polled.size(), (int)left);
        if (n < 0 && errno != EINTR) break;
        now = clock_type::now();
        for (size_t k = 0; n > 0 && k < polled.size(); ++k) {
            if (!polled[k].revents) continue;
            attempt &a = attempts[polled_index[k]];
            if (polled[k].events == POLLOUT) {
                ssize_t sent = send(a.fd, request.data() + a.sent, request.size() - a.sent,
                                    MSG_DONTWAIT | MSG_NOSIGNAL);
                if (sent > 0)
                    a.sent += (size_t)sent;
                else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                    retry_later(a, now);
                continue;
            }
            char chunk[64];
            ssize_t got = recv(a.fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
            if (got <= 0) {
                retry_later(a, now);
                continue;
            }
            a.received.append(chunk, (size_t)got);
            switch (check_frame(a.received, instance_max_reply)) {
            case frame_state::incomplete:
                continue;
            case frame_state::bad:
                give_up(a);
                continue;
            case frame_state::complete:
                break;
            }
            bool is_wanted = frame_payload(a.received) == wanted;
            give_up(a);
            if (is_wanted) {
                outcome.answered = (int)polled_index[k];
                for (attempt &other : attempts)
                    give_up(other);
                return outcome;
            }
        }
    }
    for (attempt &a : attempts)
        give_up(a);
    return outcome;
}

} // namespace plat
