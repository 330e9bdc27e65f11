// Single instance across processes: a second real process found and brought forward
// through the private socket (also past silent sockets and many waiting connections),
// starts at the same moment giving one window, stale sockets removed, silent ones bounded
// by one deadline, bad peers dropped, the private directory checked and its fallback, and
// the framing of the requests.
#include "shell_fixture.h"

#include "device/device.h"
#include "shell/instance_ask.h"
#include "shell/instance_protocol.h"
#include "user/hooks.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <ostream>

namespace {

// Tests how devices in separate processes find and raise each other's windows through sockets, one
// for each process, in a private directory. The fixture gives a test its own runtime and temporary
// folders through the environment, which must be set before a device starts and before a helper is
// forked, because helpers inherit it. A helper is this same binary run again; it reports by lines
// on a pipe, and the tests read those to know when its window is up or was raised. The protocol
// tests at the end need no device and check the framing of requests directly.
std::string ReadText(const std::string &path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Owns at most one helper: its pid in m_child and the read end of its output in m_childOut, both
// released by TearDown. A test that reaps the helper itself must set m_child back to -1, or
// TearDown would signal a pid that is no longer its child.
class InstancesTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array.
        char szTemplate[] = "/tmp/tavorin-shell-test-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_runtime = szTemplate;
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
        // The fallback's temporary folder is private to the test too.
        mkdir((m_runtime + "/tmp").c_str(), 0755);
        setenv("TMPDIR", (m_runtime + "/tmp").c_str(), 1);
        g_host.real_time = true;
    }

    void TearDown() override {
        if (m_child > 0) {
            // The helper is killed and reaped before the folder is removed, so it leaves no zombie
            // and can't write into the folder during the removal.
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        if (m_childOut >= 0) close(m_childOut);
        ShellTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(m_runtime, ec);
    }

    std::string Dir() const { return m_runtime + "/tavorin"; }
    std::string FallbackDir() const {
        return m_runtime + "/tmp/tavorin-" + std::to_string((unsigned long)geteuid());
    }
    // With runtime folder /r and process id 4321 this is /r/tavorin/4321.sock, the name under
    // which the device is expected to listen.
    std::string OwnSocket() const { return Dir() + "/" + std::to_string(getpid()) + ".sock"; }

    // Runs the device for a while in real time.
    void Pump(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Starts the helper process; its pid, and its standard output's read end in *out.
    static pid_t StartHelper(const char *cls, const char *title, bool look, int *out) {
        // Only the write end goes to the child, as its standard output; the read end goes to the
        // caller, who must close it.
        int fds[2];
        if (pipe(fds) != 0) return -1;
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            // /proc/self/exe is the running test binary, and main hands it to InstanceHelperMain
            // on seeing the first argument. "20" is the helper's lifetime in seconds. Without look
            // the null pointer in that place ends the list early, so the helper sees five
            // arguments and not six.
            execl("/proc/self/exe", "test_shell", "--instance-helper", cls, title, "20",
                  look ? "look" : nullptr, (char *)nullptr);
            // Reached only when the exec fails. _exit skips the exit handlers and stdio buffers
            // copied from the parent, which would otherwise run or be written twice.
            _exit(127);
        }
        // The parent must drop its copy of the write end, or a reader would never see end of file
        // after the helper has ended.
        close(fds[1]);
        *out = fds[0];
        return pid;
    }

    void SpawnHelper(const char *cls, const char *title) {
        m_child = StartHelper(cls, title, false, &m_childOut);
        ASSERT_GE(m_child, 0);
    }

    // The helper's next line of output; empty when none comes within the time.
    std::string HelperLine(int ms) { return LineOf(m_childOut, ms); }

    // Reads one byte at a time, so whatever follows the newline stays in the pipe for the next
    // call. The poll waits at most 50 ms, so the deadline is checked again even when nothing
    // arrives. At end of file or when time runs out, the characters read so far are returned.
    static std::string LineOf(int fd, int ms) {
        std::string line;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            pollfd pfd = {fd, POLLIN, 0};
            if (poll(&pfd, 1, 50) <= 0) continue;
            char c;
            if (read(fd, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }

    // Returns a connected descriptor that the caller closes, or -1 when nobody accepts connections
    // at the path.
    static int Connect(const std::string &path) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        if (connect(fd, (sockaddr *)&addr, sizeof addr) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    std::string m_runtime;
    pid_t m_child = -1;
    int m_childOut = -1;
};

TEST_F(InstancesTest, AnotherProcessIsFoundAndBroughtForward) {
    StartDevice(0, true);
    SpawnHelper("TAVORIN", "Tavorin");
    ASSERT_EQ(HelperLine(10000), "ready");

    HWND hwnd = FindWindowW(u"TAVORIN", u"Tavorin");
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(plat::owner_of(hwnd), plat::window_owner::other);
    EXPECT_EQ(FindWindowW(u"TAVORIN", u"Other"), nullptr) << "the title must match too";
    EXPECT_EQ(FindWindowW(u"OTHER", u"Tavorin"), nullptr) << "the class must match too";

    EXPECT_TRUE(SetForegroundWindow((HWND)((uintptr_t)hwnd | 1)));
    EXPECT_EQ(HelperLine(10000), "raised");
    int status = -1;
    // The helper exits with 0 after it was raised and with 3 when its time runs out, so the status
    // must agree with the line just read.
    ASSERT_EQ(waitpid(m_child, &status, 0), m_child);
    m_child = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> traces = g_host.trace();
    EXPECT_NE(std::find(traces.begin(), traces.end(), "foreground \"TAVORIN\" \"Tavorin\""),
              traces.end());
}

// Copies started at the same moment, each looking for the others before it makes its
// window, give one window: the others find it, bring it forward and end with 0.
TEST_F(InstancesTest, StartsAtTheSameMomentGiveOneWindow) {
    // Two copies run four times, three copies three times and five copies once. This process
    // starts no device of its own, so only the copies compete.
    const struct { int copies, rounds; } kRaces[] = {{2, 4}, {3, 3}, {5, 1}};
    for (auto race : kRaces) {
        for (int round = 0; round < race.rounds; round++) {
            SCOPED_TRACE(std::to_string(race.copies) + " copies, round " + std::to_string(round));
            std::vector<pid_t> pids((size_t)race.copies);
            std::vector<int> outs((size_t)race.copies, -1);
            for (int i = 0; i < race.copies; i++)
                pids[(size_t)i] = StartHelper("TAVORIN", "Tavorin", true, &outs[(size_t)i]);
            int windows = 0, found = 0;
            pid_t owner = -1;
            for (int i = 0; i < race.copies; i++) {
                // Reading the copies in index order is fine whichever finishes first, since the
                // line of a faster one waits in its pipe.
                std::string line = LineOf(outs[(size_t)i], 10000);
                if (line == "ready") {
                    windows++;
                    owner = pids[(size_t)i];
                } else if (line == "found") {
                    int status = -1;
                    waitpid(pids[(size_t)i], &status, 0);
                    // A reaped copy is marked -1 so that the cleanup below skips it. The owner of
                    // the window keeps running, as does a copy that said nothing in time, and both
                    // are killed there.
                    pids[(size_t)i] = -1;
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                    found++;
                }
            }
            // For five copies this means one "ready" and four "found"; a copy that printed neither
            // makes one of the two counts fail.
            EXPECT_EQ(windows, 1);
            EXPECT_EQ(found, race.copies - 1);
            (void)owner;
            for (int i = 0; i < race.copies; i++) {
                if (pids[(size_t)i] > 0) {
                    kill(pids[(size_t)i], SIGKILL);
                    waitpid(pids[(size_t)i], nullptr, 0);
                }
                close(outs[(size_t)i]);
            }
            // The killed copy's socket is left: the next round's copies remove it.
        }
    }
}

TEST_F(InstancesTest, StaleSocketIsIgnoredAndRemoved) {
    StartDevice(0, true);
    // The device creates the directory when it starts, so the stale socket can be bound only after
    // StartDevice.
    std::string stale = Dir() + "/99999999.sock";
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", stale.c_str());
    ASSERT_EQ(bind(fd, (sockaddr *)&addr, sizeof addr), 0);
    close(fd); // bound but nobody listens: what a program that died leaves behind
    // This name has the same form as a socket's, so only the file's type tells the two apart.
    std::string plain = Dir() + "/12.sock";
    FILE *f = std::fopen(plain.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    // The search is what comes upon the dead socket: the file exists before this call and must be
    // gone after it.
    EXPECT_EQ(FindWindowW(u"TAVORIN", u"Tavorin"), nullptr);
    struct stat st;
    EXPECT_NE(lstat(stale.c_str(), &st), 0) << "the stale socket is removed";
    EXPECT_EQ(lstat(plain.c_str(), &st), 0) << "a file that is no socket is left alone";
    EXPECT_EQ(lstat(OwnSocket().c_str(), &st), 0) << "the device's own socket stays";
}

// A socket in the directory that takes connections into its queue and never answers: a
// hung program, or one of the same user's that only listens.
int SilentListener(const std::string &path) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    // Once a socket listens, the kernel completes connections into its queue without an accept, so
    // an asker connects and then waits for a reply that never comes. The caller owns the returned
    // descriptor.
    if (bind(fd, (sockaddr *)&addr, sizeof addr) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST_F(InstancesTest, SilentSocketsShareOneDeadline) {
    StartDevice(0, true);
    std::vector<int> silent;
    for (int i = 0; i < 6; ++i) {
        int fd = SilentListener(Dir() + "/" + std::to_string(99999000 + i) + ".sock");
        ASSERT_GE(fd, 0);
        silent.push_back(fd);
    }
    // The limit below is twice the deadline, which leaves room for a slow machine yet stays well
    // under the six deadlines that asking one socket after another would take.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FindWindowW(u"TAVORIN", u"Tavorin"), nullptr);
    auto took = std::chrono::steady_clock::now() - start;
    // One deadline for all of them, not one each (six would take three seconds).
    EXPECT_LT(took, std::chrono::milliseconds(2 * plat::ask_deadline_ms));
    for (int fd : silent)
        close(fd);
}

TEST_F(InstancesTest, FoundThroughSilentSocketsAndManyWaitingPeers) {
    StartDevice(0, true);
    std::vector<int> held;
    for (int i = 0; i < 4; ++i)
        held.push_back(SilentListener(Dir() + "/" + std::to_string(99998000 + i) + ".sock"));
    SpawnHelper("TAVORIN", "Tavorin");
    ASSERT_EQ(HelperLine(10000), "ready");
    // Far more same-user connections than a few starting programs make, all silent.
    std::string helper = Dir() + "/" + std::to_string(m_child) + ".sock";
    for (int i = 0; i < 60; ++i) {
        int fd = Connect(helper);
        ASSERT_GE(fd, 0);
        held.push_back(fd);
    }
    // The silent listeners and the 60 idle connections are all still open here, so the search and
    // the raise both have to get past them.
    auto start = std::chrono::steady_clock::now();
    HWND hwnd = FindWindowW(u"TAVORIN", u"Tavorin");
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(2 * plat::ask_deadline_ms));
    ASSERT_NE(hwnd, nullptr) << "the running device answers whatever others are doing";
    EXPECT_TRUE(SetForegroundWindow((HWND)((uintptr_t)hwnd | 1)));
    EXPECT_EQ(HelperLine(10000), "raised");
    // Entries can be -1 because the results of SilentListener were stored without a check.
    for (int fd : held)
        if (fd >= 0) close(fd);
}

// Puts a four-byte length, lowest byte first, before the payload: "abcde" becomes 05 00 00 00 and
// then the five letters, nine bytes in all. It has no size limit, unlike encode_instance_request,
// so the tests can build frames that must be refused.
std::string Frame(const std::string &payload) {
    uint32_t n = (uint32_t)payload.size();
    std::string out = {(char)(n & 0xFF), (char)(n >> 8 & 0xFF), (char)(n >> 16 & 0xFF),
                       (char)(n >> 24)};
    return out + payload;
}

struct PeerCase {
    const char *name;
    std::string bytes;
};

// A request is a verb, a class and a title separated by NUL bytes, so each such string is given
// its length; without it the text would end at the first NUL. "find", A and B take 8 bytes, 12
// with the length in front, and the half frame keeps the first 8 of these: the length and "find".
const PeerCase kBadPeers[] = {
    {"sends nothing", ""},
    {"length too large", std::string("\xff\xff\xff\xff", 4)},
    {"zero length", std::string(4, '\0')},
    {"half a frame", Frame(std::string("find\0A\0B", 8)).substr(0, 8)},
    {"unknown verb", Frame(std::string("hello\0A\0B", 9))},
    {"missing field", Frame(std::string("find\0A", 6))},
    {"extra field", Frame(std::string("find\0A\0B\0C", 10))},
    {"bytes past the frame", Frame(std::string("find\0A\0B", 8)) + "x"},
    {"over the limit", Frame(std::string(600, 'x'))},
};

TEST_F(InstancesTest, BadPeersAreDroppedUnanswered) {
    StartDevice(0, true);
    CreateProgramWindow(u"Main", 0, 26, 240, 348);
    for (const PeerCase &c : kBadPeers) {
        SCOPED_TRACE(c.name);
        int fd = Connect(OwnSocket());
        ASSERT_GE(fd, 0);
        // The device may already have closed its end; MSG_NOSIGNAL turns that into an error return
        // where SIGPIPE would end the whole test binary.
        if (!c.bytes.empty()) send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL);
        // The device drops the peer within a poll period of its socket plus its read
        // timeout; a loaded machine may take longer, so wait for the drop with room.
        char buf[16];
        ssize_t n = -1;
        // The device under test lives in this process, so it has to be run between the reads, and
        // the reads must not block. EAGAIN means the connection is still open with nothing to
        // read; any other result ends the wait.
        for (int waited = 0; waited < 5000; waited += 50) {
            Pump(50);
            n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (!(n < 0 && errno == EAGAIN)) break;
        }
        // Zero is an orderly close, and ECONNRESET is what a Unix socket reports when the other
        // end closes with unread bytes. A positive count would be an answer and fails, as does
        // EAGAIN after the full five seconds.
        EXPECT_TRUE(n == 0 || (n < 0 && errno == ECONNRESET)) << "n " << n << " errno " << errno;
        close(fd);
    }

    // The device still answers a proper request.
    struct {
        const char *title;
        const char *reply;
    } asks[] = {{"Main", "yes"}, {"Nothing", "no"}};
    for (auto a : asks) {
        int fd = Connect(OwnSocket());
        ASSERT_GE(fd, 0);
        std::string request = plat::encode_instance_request({"find", "ShellTestProgram", a.title});
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buf[32];
        ssize_t n = -1;
        for (int waited = 0; waited < 5000 && n < 0; waited += 50) {
            Pump(50);
            n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        }
        ASSERT_GT(n, 0);
        // Reading once is enough for these short replies: "yes" with its length is 7 bytes.
        // check_frame then confirms that the frame arrived whole with nothing after it.
        std::string reply(buf, (size_t)n);
        ASSERT_EQ(plat::check_frame(reply, plat::instance_max_reply), plat::frame_state::complete);
        EXPECT_EQ(plat::frame_payload(reply), a.reply);
        close(fd);
    }
}

struct DirCase {
    const char *name;
    // Makes the runtime directory unusable before the device starts.
    void (*prepare)(const std::string &runtime);
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DirCase &c, std::ostream *os) {
    *os << c.name;
}

// Each case spoils the runtime directory in one way and leaves TMPDIR as SetUp made it, so the
// fallback stays usable.
const DirCase kBadDirs[] = {
    {"open to the group",
     [](const std::string &r) {
         mkdir((r + "/tavorin").c_str(), 0700);
         // mkdir's mode is cut by the umask and chmod's is not, so the group bits are sure to be
         // set.
         chmod((r + "/tavorin").c_str(), 0750);
     }},
    {"a symbolic link",
     [](const std::string &r) {
         // The target has the right mode and owner, so the link itself is the only reason to
         // refuse it.
         mkdir((r + "/elsewhere").c_str(), 0700);
         symlink((r + "/elsewhere").c_str(), (r + "/tavorin").c_str());
     }},
    {"a plain file",
     [](const std::string &r) { std::fclose(std::fopen((r + "/tavorin").c_str(), "w")); }},
    {"of another owner",
     [](const std::string &r) {
         mkdir((r + "/tavorin").c_str(), 0700);
         // Only root can give it away; anyone else gets one open to all instead.
         if (chown((r + "/tavorin").c_str(), geteuid() == 0 ? 65534 : 0, (gid_t)-1) != 0)
             chmod((r + "/tavorin").c_str(), 0777);
     }},
    {"missing", [](const std::string &r) { setenv("XDG_RUNTIME_DIR", (r + "/gone").c_str(), 1); }},
    {"too long a path for a socket",
     [](const std::string &r) {
         // The 100 letters and the folder before them exceed the 108 bytes that Linux gives a
         // socket path.
         std::string deep = r + "/" + std::string(100, 'd');
         mkdir(deep.c_str(), 0700);
         setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
     }},
};

class PrivateDirTest : public InstancesTest, public ::testing::WithParamInterface<DirCase> {};

// A runtime directory others could reach, or one that cannot hold the socket, is not used;
// the private fallback under the temporary folder is, and single instance holds through it.
TEST_P(PrivateDirTest, AnUnusableRuntimeDirectoryFallsBackToAPrivateOne) {
    // This must come before StartDevice, because the device chooses its directory as it starts.
    GetParam().prepare(m_runtime);
    StartDevice(0, true);
    bool bSaid = false;
    for (const std::string &line : g_host.debug())
        bSaid = bSaid || line.find("single instance: ") != std::string::npos;
    EXPECT_TRUE(bSaid);
    struct stat st;
    EXPECT_NE(lstat(OwnSocket().c_str(), &st), 0) << "no socket in the runtime directory";
    EXPECT_NE(lstat((m_runtime + "/elsewhere/" + std::to_string(getpid()) + ".sock").c_str(), &st),
              0);
    ASSERT_EQ(lstat(FallbackDir().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits and leaves the permissions, which must give access to the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(lstat((FallbackDir() + "/" + std::to_string(getpid()) + ".sock").c_str(), &st), 0);

    // The helper inherits the changed environment and has to reach the same fallback by itself, or
    // the two would never meet.
    SpawnHelper("TAVORIN", "Tavorin");
    ASSERT_EQ(HelperLine(10000), "ready");
    EXPECT_NE(FindWindowW(u"TAVORIN", u"Tavorin"), nullptr) << "found through the fallback";
}

INSTANTIATE_TEST_SUITE_P(Directories, PrivateDirTest, ::testing::ValuesIn(kBadDirs),
                         [](const ::testing::TestParamInfo<DirCase> &info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "open
                             // to the group" becomes open_to_the_group. The cast is needed because
                             // isalnum is undefined for negative values.
                             for (const char *p = info.param.name; *p; ++p)
                                 name += isalnum((unsigned char)*p) ? *p : '_';
                             return name;
                         });

// With the fallback unusable too, single instance is off, and standard error says so in
// one line naming both directories.
TEST_F(InstancesTest, NoUsableDirectoryIsSaidOnStandardError) {
    mkdir(Dir().c_str(), 0755);
    // A plain file as the temporary folder makes the fallback impossible, since no directory can
    // be created beneath it.
    std::string tmp_file = m_runtime + "/not-a-folder";
    std::fclose(std::fopen(tmp_file.c_str(), "w"));
    setenv("TMPDIR", tmp_file.c_str(), 1);
    std::string err_path = m_runtime + "/stderr";
    // Standard error is pointed at a file only while the device starts; the saved descriptor puts
    // it back before the checks run.
    int saved = dup(2);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    StartDevice(0, true);
    dup2(saved, 2);
    close(saved);
    close(err);
    std::string said = ReadText(err_path);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("single instance is off"), std::string::npos) << said;
    EXPECT_NE(said.find(Dir()), std::string::npos) << said;
    EXPECT_NE(said.find(tmp_file + "/tavorin-"), std::string::npos) << said;
    EXPECT_EQ(FindWindowW(u"TAVORIN", u"Tavorin"), nullptr);
}

TEST_F(InstancesTest, DirectoryIsCreatedPrivate) {
    StartDevice(0, true);
    struct stat st;
    // SetUp leaves this directory out, so its mode is the device's own doing. lstat would show a
    // symbolic link as a link and not follow it.
    ASSERT_EQ(lstat(Dir().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(lstat(OwnSocket().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
}

struct FrameCase {
    const char *name;
    std::string bytes;
    plat::frame_state state;
};

// Incomplete means more bytes may still make a frame; bad means none can. The partial payload
// stops after 6 of 9 bytes, at "ab". A length of 512 is accepted and 513 is refused from its four
// length bytes alone, before any payload arrives.
const FrameCase kFrames[] = {
    {"empty", "", plat::frame_state::incomplete},
    {"part of the length", std::string("\x05\x00", 2), plat::frame_state::incomplete},
    {"part of the payload", Frame("abcde").substr(0, 6), plat::frame_state::incomplete},
    {"whole", Frame("abcde"), plat::frame_state::complete},
    {"one byte too many", Frame("abcde") + "f", plat::frame_state::bad},
    {"zero length", std::string(4, '\0'), plat::frame_state::bad},
    {"at the limit", Frame(std::string(512, 'a')), plat::frame_state::complete},
    {"over the limit", Frame(std::string(513, 'a')).substr(0, 4), plat::frame_state::bad},
};

TEST(InstanceProtocolTest, FramesAreLengthChecked) {
    for (const FrameCase &c : kFrames) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::check_frame(c.bytes, plat::instance_max_request), c.state);
    }
}

TEST(InstanceProtocolTest, RequestsRoundTrip) {
    // The title holds a two-byte UTF-8 letter, a space and quotes, all of which must come back
    // byte for byte.
    plat::instance_request in = {"foreground", "TAVORIN", "T\xc3\xa4vorin \"x\""};
    std::string bytes = plat::encode_instance_request(in);
    ASSERT_EQ(plat::check_frame(bytes, plat::instance_max_request), plat::frame_state::complete);
    plat::instance_request out;
    ASSERT_TRUE(plat::decode_instance_request(bytes, &out));
    EXPECT_EQ(out.verb, in.verb);
    EXPECT_EQ(out.class_name, in.class_name);
    EXPECT_EQ(out.title, in.title);
    EXPECT_TRUE(plat::encode_instance_request({"find", "A", std::string(600, 'x')}).empty())
        << "a request over the limit is not made";
}

} // namespace
