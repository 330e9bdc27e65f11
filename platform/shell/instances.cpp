// Single instance across processes. Each interactive device of a user listens on a Unix
// socket named by its process id in a directory only that user can reach
// ($XDG_RUNTIME_DIR/tavorin, else /tmp/tavorin-<uid>; created mode 0700 and refused when it
// is not a real directory of ours with that mode). FindWindowW, when no window of this
// device matches, asks the other sockets whether one of their top-level windows has the
// class and title, and returns a stand-in window for a match; SetForegroundWindow on the
// stand-in asks that device to bring its window to the front. Sockets nobody listens on
// (a program that died) are removed. Requests are length-prefixed and length-checked; only
// processes of the same user are answered (SO_PEERCRED); a peer that sends garbage, too
// much or nothing within 200 ms is dropped. No thread: the listening socket is polled,
// never blocking, from the taskbar's 200 ms timer on the device's own thread. Nothing is
// written outside the runtime directory.
#include "shell/shell.h"
#include "shell/instance_protocol.h"
#include "shell/shell_internal.h"

#include "device/device.h"
#include "user/hooks.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

using clock_type = std::chrono::steady_clock;
constexpr auto peer_timeout = std::chrono::milliseconds(200);
constexpr auto ask_timeout = std::chrono::milliseconds(750);
constexpr UINT poll_period_ms = 200;
constexpr size_t max_peers = 8;

struct peer {
    int fd;
    std::string buffer;
    clock_type::time_point deadline;
};

// The device's end: its directory, its listening socket and the peers being served. The
// socket file goes when the process ends normally; others remove it when it was left.
struct instance_link {
    std::string dir, path;
    int listen_fd = -1;
    std::vector<peer> peers;
    bool polling = false;
    std::map<std::string, HWND> stand_ins; // socket path + class + title -> stand-in

    ~instance_link() {
        for (peer &p : peers)
            close(p.fd);
        if (listen_fd >= 0) {
            close(listen_fd);
            unlink(path.c_str());
        }
    }
};
instance_link the_link;

bool is_private_dir(const std::string &path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0777) == 0700;
}

// Creates the directory when it is missing; true when it exists and is private to us.
bool make_private_dir(const std::string &path) {
    if (mkdir(path.c_str(), 0700) == 0) {
        struct stat st;
        // A umask cannot widen 0700, but one could narrow it; make it what it must be.
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0777) != 0700)
            chmod(path.c_str(), 0700);
    } else if (errno != EEXIST) {
        return false;
    }
    return is_private_dir(path);
}

std::string runtime_dir() {
    const char *xdg = std::getenv("XDG_RUNTIME_DIR");
    std::string dir;
    if (xdg && xdg[0] == '/')
        dir = std::string(xdg) + "/tavorin";
    else
        dir = "/tmp/tavorin-" + std::to_string((unsigned long)geteuid());
    if (!make_private_dir(dir)) {
        debug_output(
            to_utf16("single instance: " + dir + " is not a private directory; not sharing"));
        return std::string();
    }
    return dir;
}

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

// A top-level window of the program running on this device (the shell's own windows and
// stand-ins for other devices' windows are not offered).
HWND local_window(const std::u16string &class_name, const std::u16string &title) {
    for (HWND h : top_level_windows())
        if (owner_of(h) == window_owner::program && window_class_name(h) == class_name &&
            window_title(h) == title)
            return h;
    return nullptr;
}

std::string answer(const instance_request &r) {
    HWND match = local_window(to_utf16(r.class_name), to_utf16(r.title));
    if (r.verb == "find") return match ? "yes" : "no";
    if (!match) return "no";
    SetForegroundWindow(match);
    current_host().raise_window();
    return "ok";
}

// Reads what a peer sent; true when the peer is finished with (answered or dropped).
bool serve(peer &p) {
    bool ended = false;
    char chunk[256];
    for (;;) {
        ssize_t n = recv(p.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            p.buffer.append(chunk, (size_t)n);
            if (p.buffer.size() > 4 + (size_t)instance_max_request)
                return true; // too much: dropped unanswered
            continue;
        }
        if (n == 0)
            ended = true;
        else if (errno == EINTR)
            continue;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            return true;
        break;
    }
    switch (check_frame(p.buffer, instance_max_request)) {
    case frame_state::bad:
        return true;
    case frame_state::incomplete:
        return ended || clock_type::now() > p.deadline;
    case frame_state::complete:
        break;
    }
    instance_request r;
    if (!decode_instance_request(p.buffer, &r)) return true;
    std::string reply = encode_instance_reply(answer(r));
    send(p.fd, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    return true;
}

void accept_peers() {
    for (;;) {
        int fd = accept4(the_link.listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (!same_user(fd) || the_link.peers.size() >= max_peers) {
            close(fd);
            continue;
        }
        the_link.peers.push_back({fd, std::string(), clock_type::now() + peer_timeout});
    }
}

enum class ask_result { answered, stale, unavailable };

bool wait_for(int fd, short events, clock_type::time_point deadline) {
    for (;;) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now())
                .count();
        if (left <= 0) return false;
        pollfd pfd = {fd, events, 0};
        int n = poll(&pfd, 1, (int)left);
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

// Sends one request to another device's socket and reads its reply.
ask_result ask(const std::string &path, const instance_request &r, std::string *reply) {
    std::string request = encode_instance_request(r);
    sockaddr_un addr;
    if (request.empty() || !make_address(path, &addr)) return ask_result::unavailable;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return ask_result::unavailable;
    if (connect(fd, (const sockaddr *)&addr, sizeof addr) != 0) {
        int error = errno;
        close(fd);
        return error == ECONNREFUSED || error == ENOENT ? ask_result::stale
                                                        : ask_result::unavailable;
    }
    ask_result result = ask_result::unavailable;
    auto deadline = clock_type::now() + ask_timeout;
    size_t sent = 0;
    std::string buffer;
    if (!same_user(fd)) goto done;
    while (sent < request.size()) {
        ssize_t n =
            send(fd, request.data() + sent, request.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0)
            sent += (size_t)n;
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            goto done;
        else if (!wait_for(fd, POLLOUT, deadline))
            goto done;
    }
    for (;;) {
        if (!wait_for(fd, POLLIN, deadline)) goto done;
        char chunk[64];
        ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n == 0) goto done;
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            goto done;
        }
        buffer.append(chunk, (size_t)n);
        frame_state state = check_frame(buffer, instance_max_reply);
        if (state == frame_state::bad) goto done;
        if (state == frame_state::complete) {
            *reply = frame_payload(buffer);
            result = ask_result::answered;
            goto done;
        }
    }
done:
    close(fd);
    return result;
}

// The sockets of the user's other devices: files named <pid>.sock that are sockets of ours.
std::vector<std::string> other_sockets() {
    std::vector<std::string> out;
    DIR *d = opendir(the_link.dir.c_str());
    if (!d) return out;
    std::string own = std::to_string((long)getpid()) + ".sock";
    while (dirent *entry = readdir(d)) {
        std::string name = entry->d_name;
        size_t dot = name.find('.');
        if (dot == 0 || dot == std::string::npos || name.substr(dot) != ".sock" || name == own ||
            name.find_first_not_of("0123456789") != dot)
            continue;
        std::string path = the_link.dir + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid())
            out.push_back(path);
    }
    closedir(d);
    return out;
}

HWND stand_in(const std::string &path, const std::u16string &class_name,
              const std::u16string &title) {
    std::string key = path + '\0' + to_utf8(class_name) + '\0' + to_utf8(title);
    auto it = the_link.stand_ins.find(key);
    if (it != the_link.stand_ins.end() && IsWindow(it->second)) return it->second;
    instance_request r = {"foreground", to_utf8(class_name), to_utf8(title)};
    HWND h = create_foreign_window(class_name, title, [path, r]() {
        trace("foreground " + quoted(r.class_name) + " " + quoted(r.title));
        std::string reply;
        ask(path, r, &reply);
    });
    the_link.stand_ins[key] = h;
    return h;
}

HWND find_elsewhere(const std::u16string &class_name, const std::u16string &title) {
    instance_request r = {"find", to_utf8(class_name), to_utf8(title)};
    for (const std::string &path : other_sockets()) {
        std::string reply;
        switch (ask(path, r, &reply)) {
        case ask_result::stale:
            unlink(path.c_str());
            break;
        case ask_result::answered:
            if (reply == "yes") return stand_in(path, class_name, title);
            break;
        case ask_result::unavailable:
            break;
        }
    }
    return nullptr;
}

} // namespace

void instances_poll() {
    if (the_link.listen_fd < 0 || the_link.polling) return;
    the_link.polling = true;
    accept_peers();
    // Serving may run window procedures (SetForegroundWindow); work on a copy of the list.
    std::vector<peer> current;
    current.swap(the_link.peers);
    std::vector<peer> kept;
    for (peer &p : current) {
        if (serve(p))
            close(p.fd);
        else
            kept.push_back(std::move(p));
    }
    for (peer &p : the_link.peers)
        kept.push_back(std::move(p));
    the_link.peers.swap(kept);
    the_link.polling = false;
}

void shell_share_instances() {
    if (!the_link.dir.empty()) return;
    std::string dir = runtime_dir();
    if (dir.empty()) return;
    the_link.dir = dir;
    set_find_window_fallback(find_elsewhere);

    std::string path = dir + "/" + std::to_string((long)getpid()) + ".sock";
    sockaddr_un addr;
    if (!make_address(path, &addr)) {
        debug_output(to_utf16("single instance: socket path too long: " + path));
        return;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // A file of that name is a leftover of an earlier process that had our id.
    unlink(path.c_str());
    if (bind(fd, (const sockaddr *)&addr, sizeof addr) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, 16) != 0) {
        debug_output(
            to_utf16("single instance: cannot listen on " + path + ": " + std::strerror(errno)));
        close(fd);
        unlink(path.c_str());
        return;
    }
    the_link.listen_fd = fd;
    the_link.path = path;
    if (HWND taskbar = taskbar_window())
        SetTimer(taskbar, taskbar_instances_timer, poll_period_ms, nullptr);
}

} // namespace plat
