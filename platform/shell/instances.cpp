// Single instance across processes. Each interactive device of a user listens on a Unix
// socket named by its process id in a directory only that user can reach: $XDG_RUNTIME_DIR/
// tavorin, or, when that is unset or unusable (missing, read-only, of another owner or mode,
// full, or too long a path for a socket), $TMPDIR/tavorin-<uid> (/tmp when TMPDIR is unset).
// A directory is created mode 0700 and refused when it is not a real directory of ours with
// that mode; when neither can be used, one line on standard error says single instance is
// off. FindWindowW, when no window of this device matches, asks the other sockets (all at
// once, see instance_ask.h) whether one of their top-level windows has the class and title,
// and returns a stand-in window for a match; SetForegroundWindow on the stand-in asks that
// device to bring its window to the front. Sockets nobody listens on (a program that died)
// are removed. Requests are length-prefixed and length-checked; only processes of the same
// user are answered (SO_PEERCRED). No thread: the listening socket and the peers being
// served are among the device's watched descriptors, so the device's own wait wakes for
// them. Every queued asker is accepted and a whole request is answered at once; a peer that
// has not sent a whole request within peer_timeout is dropped (a timer runs only while such
// peers wait), and past max_peers the longest-waiting one makes room for the newest.
//
// Starts are taken one at a time: a device holds an flock on start.lock in its directory
// from its start until its program has made its main window and waits for input (or ends,
// or the process does), so a program that looks for its other copy and then makes its
// window sees the window of a copy started at the same moment. A start waits at most
// start_lock_wait for the lock, so a copy that hangs in its start delays others, never
// stops them. Nothing is written outside the directory.
#include "shell/shell.h"
#include "shell/instance_ask.h"
#include "shell/instance_protocol.h"
#include "shell/shell_internal.h"

#include "device/device.h"
#include "user/hooks.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <map>
#include <thread>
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
// How long a start waits for the starts before it, and how often it looks.
constexpr auto start_lock_wait = std::chrono::seconds(3);
constexpr auto start_lock_poll = std::chrono::milliseconds(2);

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
    int start_lock_fd = -1;
    std::vector<peer> peers;
    bool accept_paused = false;
    clock_type::time_point resume_at;
    std::map<std::string, HWND> stand_ins; // socket path + class + title -> stand-in

    ~instance_link() {
        if (start_lock_fd >= 0) close(start_lock_fd);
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

// The directories to try, in order: the runtime directory's, then the private fallback.
std::vector<std::string> candidate_dirs() {
    std::vector<std::string> dirs;
    const char *xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/') dirs.push_back(std::string(xdg) + "/tavorin");
    const char *tmp = std::getenv("TMPDIR");
    std::string tmp_dir = tmp && tmp[0] == '/' ? tmp : "/tmp";
    while (tmp_dir.size() > 1 && tmp_dir.back() == '/')
        tmp_dir.pop_back();
    dirs.push_back(tmp_dir + "/tavorin-" + std::to_string((unsigned long)geteuid()));
    return dirs;
}

// Listens on this process's socket at path; the socket, or -1 with the reason in *why.
int listen_in(const std::string &path, std::string *why) {
    sockaddr_un addr;
    if (!make_address(path, &addr)) {
        *why = "the socket path is too long";
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *why = std::strerror(errno);
        return -1;
    }
    // A file of that name is a leftover of an earlier process that had our id.
    unlink(path.c_str());
    if (bind(fd, (const sockaddr *)&addr, sizeof addr) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, SOMAXCONN) != 0) {
        *why = std::strerror(errno);
        close(fd);
        unlink(path.c_str());
        return -1;
    }
    return fd;
}

// Takes the start lock in dir, waiting at most start_lock_wait; the lock's descriptor, or -1
// when the file cannot be made (the directory is unusable) or the wait ran out (-2).
int take_start_lock(const std::string &dir) {
    int fd = open((dir + "/start.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    auto give_up = clock_type::now() + start_lock_wait;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || clock_type::now() >= give_up) {
            close(fd);
            return -2;
        }
        std::this_thread::sleep_for(start_lock_poll);
    }
    return fd;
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
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(next - clock_type::now()).count() + 1;
    SetTimer(taskbar, taskbar_instances_timer, (UINT)std::clamp<long long>(ms, 1, 1000), nullptr);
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
    std::string tried;
    for (const std::string &dir : candidate_dirs()) {
        std::string why = "not a private directory";
        if (make_private_dir(dir)) {
            std::string path = dir + "/" + std::to_string((long)getpid()) + ".sock";
            int lock = take_start_lock(dir);
            if (lock == -1) {
                why = std::string("cannot make its lock: ") + std::strerror(errno);
            } else {
                int fd = listen_in(path, &why);
                if (fd >= 0) {
                    the_link.dir = dir;
                    the_link.path = path;
                    the_link.listen_fd = fd;
                    the_link.start_lock_fd = lock; // -2: waited long enough, going on
                    break;
                }
                if (lock >= 0) close(lock);
            }
        }
        debug_output(to_utf16("single instance: " + dir + ": " + why));
        tried += (tried.empty() ? "" : "; ") + dir + ": " + why;
    }
    if (the_link.dir.empty()) {
        std::fprintf(stderr, "%s: single instance is off (%s)\n", program_invocation_short_name,
                     tried.c_str());
        return;
    }
    set_find_window_fallback(find_elsewhere);
    if (!watch_fd(the_link.listen_fd, accept_peers))
        debug_output(to_utf16("single instance: cannot watch " + the_link.path));
}

void shell_start_finished() {
    if (the_link.start_lock_fd >= 0) close(the_link.start_lock_fd);
    the_link.start_lock_fd = -1;
}

} // namespace plat
