// Single instance across processes. Each interactive device of a user listens on a Unix
// socket named by its process id in a directory only that user can reach
// ($XDG_RUNTIME_DIR/tavorin, else /tmp/tavorin-<uid>; created mode 0700 and refused when it
// is not a real directory of ours with that mode). FindWindowW, when no window of this
// device matches, asks the other sockets (all at once, see instance_ask.h) whether one of
// their top-level windows has the class and title, and returns a stand-in window for a
// match; SetForegroundWindow on the stand-in asks that device to bring its window to the
// front. Sockets nobody listens on (a program that died) are removed. Requests are
// length-prefixed and length-checked; only processes of the same user are answered
// (SO_PEERCRED). No thread: the listening socket and the peers being served are among the
// device's watched descriptors, so the device's own wait wakes for them. Every queued
// asker is accepted and a whole request is answered at once; a peer that has not sent a
// whole request within peer_timeout is dropped (a timer runs only while such peers wait),
// and past max_peers the longest-waiting one makes room for the newest. Nothing is written
// outside the runtime directory.
#include "shell/shell.h"
#include "shell/instance_ask.h"
#include "shell/instance_protocol.h"
#include "shell/shell_internal.h"

#include "device/device.h"
#include "user/hooks.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

using clock_type = std::chrono::steady_clock;
constexpr auto peer_timeout = std::chrono::milliseconds(200);
// Peers served at once: a bound on the descriptors same-user processes can make the device
// hold, far above what a few starting programs need.
constexpr size_t max_peers = 256;
// After running out of descriptors, how long before accepting is tried again.
constexpr auto accept_pause = std::chrono::milliseconds(100);

struct peer {
    int fd;
    std::string buffer;
    clock_type::time_point deadline;
};

// The device's end: its directory, its listening socket and the peers being served, oldest
// first. The socket file goes when the process ends normally; others remove it when it was
// left.
struct instance_link {
    std::string dir, path;
    int listen_fd = -1;
    std::vector<peer> peers;
    bool accept_paused = false;
    clock_type::time_point resume_at;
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

void serve_peer(int fd);

// The timer runs while a peer is waiting for its request or accepting is paused.
void arm_timer() {
    HWND taskbar = taskbar_window();
    if (!taskbar) return;
    if (the_link.peers.empty() && !the_link.accept_paused) {
        KillTimer(taskbar, taskbar_instances_timer);
        return;
    }
    auto next = the_link.accept_paused ? the_link.resume_at : clock_type::time_point::max();
    for (const peer &p : the_link.peers)
        next = std::min(next, p.deadline);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - clock_type::now())
                  .count() +
              1;
    SetTimer(taskbar, taskbar_instances_timer, (UINT)std::clamp<long long>(ms, 1, 1000),
             nullptr);
}

void drop_peer(size_t i) {
    unwatch_fd(the_link.peers[i].fd);
    close(the_link.peers[i].fd);
    the_link.peers.erase(the_link.peers.begin() + (ptrdiff_t)i);
}

void accept_peers() {
    for (;;) {
        int fd = accept4(the_link.listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE) {
                if (!the_link.peers.empty()) {
                    drop_peer(0);
                    continue;
                }
                // Nothing of ours to let go: stop watching the socket (it would stay ready)
                // and try again shortly.
                unwatch_fd(the_link.listen_fd);
                the_link.accept_paused = true;
                the_link.resume_at = clock_type::now() + accept_pause;
            }
            break;
        }
        if (!same_user(fd)) {
            close(fd);
            continue;
        }
        peer p{fd, std::string(), clock_type::now() + peer_timeout};
        // An asker sends its whole request with its connect: answered here, it never waits.
        if (serve(p)) {
            close(fd);
            continue;
        }
        if (the_link.peers.size() >= max_peers) drop_peer(0);
        if (!watch_fd(fd, [fd]() { serve_peer(fd); })) {
            close(fd);
            continue;
        }
        the_link.peers.push_back(std::move(p));
    }
    arm_timer();
}

void serve_peer(int fd) {
    auto it = std::find_if(the_link.peers.begin(), the_link.peers.end(),
                           [fd](const peer &p) { return p.fd == fd; });
    if (it == the_link.peers.end()) return;
    // Serving may run window procedures (SetForegroundWindow): work on the peer taken out.
    peer p = std::move(*it);
    the_link.peers.erase(it);
    if (serve(p)) {
        unwatch_fd(p.fd);
        close(p.fd);
    } else {
        // Back in its place among the others, oldest first.
        auto at = std::upper_bound(
            the_link.peers.begin(), the_link.peers.end(), p.deadline,
            [](clock_type::time_point d, const struct peer &q) { return d < q.deadline; });
        the_link.peers.insert(at, std::move(p));
    }
    arm_timer();
}

} // namespace

void instances_on_timer() {
    auto now = clock_type::now();
    for (size_t i = 0; i < the_link.peers.size();) {
        if (now >= the_link.peers[i].deadline)
            drop_peer(i);
        else
            ++i;
    }
    if (the_link.accept_paused && now >= the_link.resume_at) {
        the_link.accept_paused = false;
        watch_fd(the_link.listen_fd, accept_peers);
        accept_peers();
    }
    arm_timer();
}

namespace {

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
        ask_sockets({path}, r, "ok");
    });
    the_link.stand_ins[key] = h;
    return h;
}

HWND find_elsewhere(const std::u16string &class_name, const std::u16string &title) {
    instance_request r = {"find", to_utf8(class_name), to_utf8(title)};
    std::vector<std::string> paths = other_sockets();
    ask_outcome outcome = ask_sockets(paths, r, "yes");
    for (size_t i : outcome.stale)
        unlink(paths[i].c_str());
    if (outcome.answered < 0) return nullptr;
    return stand_in(paths[(size_t)outcome.answered], class_name, title);
}

} // namespace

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
        listen(fd, SOMAXCONN) != 0) {
        debug_output(
            to_utf16("single instance: cannot listen on " + path + ": " + std::strerror(errno)));
        close(fd);
        unlink(path.c_str());
        return;
    }
    the_link.listen_fd = fd;
    the_link.path = path;
    if (!watch_fd(fd, accept_peers))
        debug_output(to_utf16("single instance: cannot watch " + path));
}

} // namespace plat
