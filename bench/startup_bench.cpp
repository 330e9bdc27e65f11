// Start-up as a user meets it, beside Debian's `units` converting one value, run the same
// way and interleaved with it in the same run, so a busy machine slows both alike:
//  - `tavorin-replay` from exec until the program has started, gone idle and exited on the
//    right soft key (`start`, `softkey right`), and until its first frame is written;
//  - with --window TAVORIN and a DISPLAY, the window from exec until its first frame is
//    presented and until the program's first screen is (settled: the host reports both
//    moments on standard error when TAVORIN_REPORT_FIRST_FRAME is set), and on to exit at
//    SIGTERM. --window may be given more than once (before and after a change).
// Each figure is the median of the rounds in wall time, with the CPU time (user + system)
// and the peak resident memory; "ratio" divides the median by the reference's, "cpu ratio"
// is the median of each round's CPU time over the reference's in that round. Extra
// replay binaries given as arguments are measured beside the built one (before and after a
// change, in the same run). It prints figures and never asserts.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

using steady = std::chrono::steady_clock;

struct run_figures
{
    double wall_ms;
    double cpu_ms;
    long rss_kb;
};

struct command
{
    command(std::string l, std::vector<std::string> a, std::string s, bool w = false)
        : label(std::move(l)), args(std::move(a)), script(std::move(s)), window(w)
    {
    }
    std::string label;
    std::vector<std::string> args;
    std::string script; // written to standard input
    bool window;        // measure to the first presented frame reported on stderr
    std::vector<run_figures> runs;
    std::vector<double> first_frame_ms;
    std::vector<double> settled_ms; // to the program's first screen
};

double cpu_ms(const struct rusage &u)
{
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double since_ms(steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(steady::now() - start).count();
}

// Reads the child's standard error until the host's line for the program's first screen;
// the milliseconds from start to the moments the first-frame line and that line give (the
// host reads the same monotonic clock), each negative when the child ends or stays silent
// for 10 s without it.
std::pair<double, double> wait_for_frames(int fd, steady::time_point start)
{
    const std::string first = "first frame presented at ";
    const std::string settled = "program's first screen presented at ";
    double start_ms = std::chrono::duration<double, std::milli>(start.time_since_epoch()).count();
    auto moment = [&](const std::string &seen, const std::string &what)
    {
        size_t at = seen.find(what);
        if (at == std::string::npos || seen.find('\n', at) == std::string::npos) return -1.0;
        return std::atof(seen.c_str() + at + what.size()) - start_ms;
    };
    std::string seen;
    char buf[512];
    for (;;)
    {
        double settled_at = moment(seen, settled);
        if (settled_at >= 0) return {moment(seen, first), settled_at};
        struct pollfd p = {fd, POLLIN, 0};
        ssize_t n = poll(&p, 1, 10000) > 0 ? read(fd, buf, sizeof buf) : 0;
        if (n <= 0) return {moment(seen, first), -1};
        seen.append(buf, (size_t)n);
    }
}

void run_once(command &c)
{
    int in[2], err[2];
    if (pipe(in) != 0 || pipe(err) != 0) std::exit(1);
    auto start = steady::now();
    pid_t pid = fork();
    if (pid == 0)
    {
        dup2(in[0], 0);
        int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        if (c.window)
        {
            dup2(err[1], 2);
            setenv("TAVORIN_REPORT_FIRST_FRAME", "1", 1);
        }
        close(in[0]);
        close(in[1]);
        close(err[0]);
        close(err[1]);
        std::vector<char *> argv;
        for (const std::string &a : c.args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(err[1]);
    ssize_t written = write(in[1], c.script.data(), c.script.size());
    (void)written;
    if (c.window)
    {
        std::pair<double, double> frames = wait_for_frames(err[0], start);
        c.first_frame_ms.push_back(frames.first);
        c.settled_ms.push_back(frames.second);
        kill(pid, SIGTERM);
    }
    close(in[1]);
    int status = 0;
    struct rusage usage = {};
    wait4(pid, &status, 0, &usage);
    c.runs.push_back({since_ms(start), cpu_ms(usage), usage.ru_maxrss});
    close(err[0]);
    // A window started at once after another has gone starts some 30 ms later, while the
    // display server is still done with the last; the next run waits until it is.
    if (c.window) usleep(250 * 1000);
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const command &c, const command &reference)
{
    std::vector<double> wall, cpu, cpu_ratio, reference_wall;
    long rss = 0;
    for (size_t i = 0; i < c.runs.size(); i++)
    {
        const run_figures &r = c.runs[i];
        wall.push_back(r.wall_ms);
        cpu.push_back(r.cpu_ms);
        cpu_ratio.push_back(r.cpu_ms / reference.runs[i].cpu_ms);
        reference_wall.push_back(reference.runs[i].wall_ms);
        rss = std::max(rss, r.rss_kb);
    }
    double w = median(wall), reference_ms = median(reference_wall);
    std::printf("%-44s %8.2f %8.2f %8.2f %6.2fx %6.2fx %7.1f\n", c.label.c_str(), w,
                *std::min_element(wall.begin(), wall.end()), median(cpu), w / reference_ms,
                median(cpu_ratio), rss / 1024.0);
    if (c.window)
    {
        const std::pair<const char *, const std::vector<double> *> moments[] = {
            {"  exec to first presented frame", &c.first_frame_ms},
            {"  exec to the program's first screen", &c.settled_ms},
        };
        for (const auto &[label, values] : moments)
        {
            std::vector<double> ok;
            for (double f : *values)
                if (f >= 0) ok.push_back(f);
            if (ok.empty())
                std::printf("%-44s (not reported: was tavorin built with the hook?)\n", label);
            else
                std::printf("%-44s %8.2f %8.2f %8s %6.2fx\n", label, median(ok),
                            *std::min_element(ok.begin(), ok.end()), "", median(ok) / reference_ms);
        }
    }
}

int usage()
{
    std::fprintf(stderr, "usage: tavorin-startup-bench [--rounds N] [--window TAVORIN]... "
                         "[REPLAY...]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int rounds = 31;
    std::vector<std::string> windows;
    std::vector<std::string> replays;
    for (int i = 1; i < argc; i++)
    {
        std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--window" && i + 1 < argc)
            windows.push_back(argv[++i]);
        else if (!a.empty() && a[0] == '-')
            return usage();
        else
            replays.push_back(a);
    }
    if (replays.empty()) replays.push_back(TAVORIN_REPLAY);

    std::string shot = "/tmp/tavorin-startup-bench-" + std::to_string(getpid()) + ".png";
    std::vector<command> commands;
    commands.push_back({"units -t '1 km' mile (reference)", {"units", "-t", "1 km", "mile"}, ""});
    for (const std::string &r : replays)
    {
        std::string name = replays.size() > 1 ? " [" + r + "]" : "";
        commands.push_back(
            {"replay: start, idle, exit" + name, {r, "-"}, "start\nsoftkey right\n"});
        commands.push_back(
            {"replay: start, first frame written" + name, {r, "-"}, "start\nshot " + shot + "\n"});
    }
    if (!windows.empty() && !std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "--window needs a DISPLAY\n");
        return 2;
    }
    for (const std::string &w : windows)
    {
        std::string name = windows.size() > 1 ? " [" + w + "]" : "";
        commands.push_back({"window: exec to exit at SIGTERM" + name, {w}, "", true});
    }

    // One run of each first, unmeasured, so every binary and file is in the page cache.
    for (command &c : commands)
    {
        run_once(c);
        c.runs.clear();
        c.first_frame_ms.clear();
        c.settled_ms.clear();
    }
    for (int round = 0; round < rounds; round++)
        for (command &c : commands)
            run_once(c);
    unlink(shot.c_str());

    std::printf("%d rounds; medians in ms, beside the reference run in the same rounds\n", rounds);
    std::printf("%-44s %8s %8s %8s %7s %7s %7s\n", "", "wall", "min", "cpu", "ratio", "cpu",
                "RSS MB");
    std::printf("%-44s %8s %8s %8s %7s %7s\n", "", "", "", "", "", "ratio");
    for (const command &c : commands)
        report(c, commands[0]);
    return 0;
}
