// Scripts that ask for much, run by the replay binary: each is refused, naming the line that
// asks, before anything runs; input at the limits arrives whole and in order. Each run's
// time and largest resident size are printed, as figures, not as checks.
#include "../replay_program/replay_run.h"
#include "script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct run_result {
    int status = -1; // the exit status; -1 when a signal ended it (a hang is ended after 10 s)
    std::string out, err;
};

std::string work_path(const std::string &name) {
    mkdir(REPLAY_WORK_DIR, 0755);
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string owner = std::string(info->test_suite_name()) + "." + info->name();
    for (char &c : owner)
        if (!isalnum((unsigned char)c)) c = '_';
    return std::string(REPLAY_WORK_DIR) + "/" + owner + "_" + name;
}

// A FIFO that nothing writes to: reading it would wait for ever.
std::string make_fifo() {
    std::string path = work_path("fifo");
    unlink(path.c_str());
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}

// Runs the replay binary on the script at path and prints what the run cost.
run_result run_script(const std::string &label, const std::string &path) {
    const std::string out = path + ".out", err = path + ".err";
    auto started = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        alarm(10); // outlives exec: a run that hangs is ended
        execl(TAVORIN_REPLAY, TAVORIN_REPLAY, path.c_str(), (char *)nullptr);
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    wait4(pid, &status, 0, &usage);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("  %-40s exit %d after %.2f s, at most %.1f MB resident\n", label.c_str(),
                WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds, usage.ru_maxrss / 1024.0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(out), ReadFileBytes(err)};
}

run_result run_text(const std::string &label, std::string script) {
    std::string path = work_path("script.txt");
    std::ofstream(path, std::ios::binary) << script;
    std::string().swap(script); // so that the forked run does not count its pages
    run_result r = run_script(label, path);
    unlink(path.c_str());
    return r;
}

struct refused_case {
    const char *name;
    std::string (*script)();
    int line;
    const char *problem;
};

const refused_case kRefused[] = {
    {"a drag of a hundred million moves",
     [] { return std::string("start\ndrag 10 100 200 300 100000000\n"); }, 2,
     "\"100000000\" is not a count"},
    {"a type line of ten million characters",
     [] { return "start\ntype " + std::string(10000000, '1') + "\n"; }, 2,
     "the line is longer than 4096 bytes"},
    {"start after the program ended", [] { return std::string("start\ntype q\nstart\ndump\n"); }, 3,
     "the program starts once a script; line 1 started it"},
};

TEST(ReplayLimits, WhatAsksTooMuchIsRefusedByItsLineBeforeAnythingRuns) {
    for (const refused_case &c : kRefused) {
        run_result r = run_text(c.name, c.script());
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        const std::string start = "tavorin-replay: line " + std::to_string(c.line) + ": ";
        EXPECT_EQ(r.err.rfind(start, 0), 0u) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << c.name << ": " << r.err;
    }
}

// A FIFO that nothing reads or writes, named where a file is expected, is an error naming
// the line, not a wait.
TEST(ReplayLimits, AFifoIsRefusedNotWaitedOn) {
    const std::string fifo = make_fifo();
    run_result script = run_script("a FIFO as the script", fifo);
    EXPECT_EQ(script.status, 2);
    EXPECT_EQ(script.err, "tavorin-replay: the script \"" + fifo + "\" is not a regular file\n");

    run_result file =
        run_text("a FIFO as a device file", "file \\Windows\\unit_area.png " + fifo + "\nstart\n");
    EXPECT_EQ(file.status, 2);
    EXPECT_EQ(file.err, "tavorin-replay: line 1: \"" + fifo + "\" is not a regular file\n");

    run_result shot = run_text("a FIFO as a screenshot", "start\nshot " + fifo + "\ndump\n");
    EXPECT_EQ(shot.status, 2);
    EXPECT_EQ(shot.err, "tavorin-replay: line 2: \"" + fifo + "\" is not a regular file\n");
}

// Every screenshot and host file is looked at when the script is read: a script with one
// that cannot be written or read runs nothing, not even the lines before it.
TEST(ReplayLimits, ShotAndFileTargetsAreCheckedBeforeAnythingRuns) {
    const std::string fifo = make_fifo();
    const std::string folder = work_path("folder");
    mkdir(folder.c_str(), 0755);
    const std::string plain = work_path("plain");
    std::ofstream(plain) << "x";
    const std::string unreadable = work_path("unreadable");
    std::ofstream(unreadable) << "x";
    chmod(unreadable.c_str(), 0);
    const struct {
        const char *name;
        std::string line, problem;
        bool root_may; // root reads what the mode forbids
    } kTargets[] = {
        {"a shot into a FIFO", "shot " + fifo, "\"" + fifo + "\" is not a regular file", false},
        {"a shot onto a folder", "shot " + folder, "\"" + folder + "\" is not a regular file",
         false},
        {"a shot into a missing folder", "shot " + folder + "/gone/a.png",
         "cannot write \"" + folder + "/gone/a.png\": \"" + folder + "/gone\" is not a folder",
         false},
        {"a shot under a plain file", "shot " + plain + "/a.png",
         "cannot write \"" + plain + "/a.png\"", false},
        {"a missing file", "file \\Windows\\unit_area.png " + folder + "/gone",
         "cannot read the file \"" + folder + "/gone\"", false},
        {"a folder as a file", "file \\Windows\\unit_area.png " + folder,
         "\"" + folder + "\" is not a regular file", false},
        {"an unreadable file", "file \\Windows\\unit_area.png " + unreadable,
         "cannot read the file \"" + unreadable + "\"", true},
    };
    for (const auto &t : kTargets) {
        if (t.root_may && geteuid() == 0) continue;
        run_result r = run_text(t.name, "start\ndump\n" + t.line + "\ndump\n");
        EXPECT_EQ(r.status, 2) << t.name;
        EXPECT_EQ(r.out, "") << t.name << ": the lines before it ran";
        EXPECT_EQ(r.err.rfind("tavorin-replay: line 3: " + t.problem, 0), 0u)
            << t.name << ": " << r.err;
    }
    // A new file in a folder that exists, and an existing regular file, are written.
    const std::string shot = folder + "/new.png";
    unlink(shot.c_str());
    run_result ok =
        run_text("shots that can be written", "start\nshot " + shot + "\nshot " + shot + "\n");
    EXPECT_EQ(ok.status, 0) << ok.err;
    struct stat st;
    EXPECT_EQ(stat(shot.c_str(), &st), 0);
}

int count_lines_starting(const std::string &text, const std::string &prefix) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        n += line.rfind(prefix, 0) == 0;
    return n;
}

TEST(ReplayLimits, InputAtTheLimitsArrivesWholeAndInOrder) {
    // The longest type line: every character reaches the program, in order.
    std::string digits;
    for (size_t i = 0; i + 5 < replay::kMaxLineBytes; ++i)
        digits += (char)('0' + i % 10);
    run_result typed = run_text("the longest type line", "start\ntype " + digits + "\n");
    EXPECT_EQ(typed.status, 0) << typed.err;
    std::string seen;
    std::istringstream in(typed.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("debug char ", 0) == 0) seen += line.substr(11);
    EXPECT_EQ(seen, digits);

    // The longest drag: every move arrives, the last at the end point, and then the program
    // still takes what follows.
    run_result dragged =
        run_text("the longest drag",
                 "start\ndrag 10 100 200 300 " + std::to_string(replay::kMaxMoves) + "\ntype 7\n");
    EXPECT_EQ(dragged.status, 0) << dragged.err;
    EXPECT_EQ(count_lines_starting(dragged.out, "debug move "), replay::kMaxMoves);
    EXPECT_NE(dragged.out.find("debug char 7"), std::string::npos);
    size_t last_move = dragged.out.rfind("debug move ");
    ASSERT_NE(last_move, std::string::npos);
    size_t down = dragged.out.find("debug down ");
    ASSERT_NE(down, std::string::npos);
    // The window's client origin is where the down at (10, 100) landed, less that point.
    int dx = 0, dy = 0, mx = 0, my = 0;
    ASSERT_EQ(std::sscanf(dragged.out.c_str() + down, "debug down %d %d", &dx, &dy), 2);
    ASSERT_EQ(std::sscanf(dragged.out.c_str() + last_move, "debug move %d %d", &mx, &my), 2);
    EXPECT_EQ(mx - dx, 190);
    EXPECT_EQ(my - dy, 200);
}

} // namespace
