// Start-up as a user meets it: `tavorin-replay` from process start until the program's
// loop is idle after `start` (and, with a shot, until the first frame is written), in wall
// time and peak resident memory, beside Debian's `units` converting one value, run the same
// way in the same run. It prints figures and never asserts.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct Run
{
    double ms;
    long rss_kb;
};

// Runs argv with the script on standard input; returns wall time and the child's peak RSS.
static Run RunOnce(const std::vector<std::string> &args, const std::string &script)
{
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0)
    {
        dup2(fds[0], 0);
        close(fds[0]);
        close(fds[1]);
        int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[0]);
    ssize_t written = write(fds[1], script.data(), script.size());
    (void)written;
    close(fds[1]);
    int status = 0;
    struct rusage usage = {};
    wait4(pid, &status, 0, &usage);
    auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

static void Report(const char *label, const std::vector<std::string> &args,
                   const std::string &script)
{
    std::vector<Run> runs;
    for (int i = 0; i < 15; i++)
        runs.push_back(RunOnce(args, script));
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.ms < b.ms; });
    long rss = 0;
    for (const Run &r : runs)
        rss = std::max(rss, r.rss_kb);
    std::printf("%-44s median %7.2f ms  min %7.2f ms  peak RSS %6.1f MB\n", label,
                runs[runs.size() / 2].ms, runs[0].ms, rss / 1024.0);
}

int main()
{
    std::string shot = "/tmp/tavorin-startup-bench-" + std::to_string(getpid()) + ".png";
    Report("units -t '1 km' mile (reference)", {"units", "-t", "1 km", "mile"}, "");
    Report("tavorin-replay: start, idle", {TAVORIN_REPLAY, "-"}, "start\n");
    Report("tavorin-replay: start, first frame written", {TAVORIN_REPLAY, "-"},
           "start\nshot " + shot + "\n");
    unlink(shot.c_str());
    return 0;
}
