// The replay contract end to end: a replay binary around a tiny program of the tests' own,
// run on small scripts, checked line by line.
#include "../replay_program/replay_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The runner the program's replay tests use, here around the tiny program's binary.
using result = ReplayRun;

// Gives back the exit status, the output lines, the error text and the run's folder. The name in
// run tells apart two runs made by one test, as "first" and "second" below; the other tests leave
// it empty.
result replay(const std::string &script, const std::string &run = "") {
    return RunReplay(script, run);
}

bool has_line(const result &r, const std::string &line) {
    return r.Has(line);
}

// Keeps the order of the output, so callers can take the first match as the earlier one; an empty
// result means that no such line was printed.
std::vector<std::string> with_prefix(const result &r, const std::string &prefix) {
    return r.Starting(prefix);
}

TEST(ReplayContract, OutputComesInTheOrderThingsHappen) {
    // The tiny program ends with status 7 on q. The wait of 10 ms before it leaves room for the 5
    // ms timer to fire between the tap and the q.
    result r = replay("start\ntype ab\ntap 100 200\nwait 10\ntype q\nprobe 0 0\n");
    EXPECT_EQ(r.status, 7) << r.err;
    std::vector<std::string> events;
    // Settings messages are left out, and a down loses its coordinates, because those depend on
    // where the window lies and are checked in the next test.
    for (const std::string &l : r.lines)
        if ((l.rfind("debug ", 0) == 0 && l.rfind("debug setting", 0) != 0) ||
            l.rfind("exit", 0) == 0 || l.rfind("probe", 0) == 0)
            events.push_back(l.rfind("debug down", 0) == 0 ? "debug down" : l);
    // The checks below index up to events[6], so a wrong count has to stop the test here.
    ASSERT_EQ(events.size(), 7u) << r.err;
    EXPECT_EQ(events[0], "debug char a");
    EXPECT_EQ(events[1], "debug char b");
    EXPECT_EQ(events[2], "debug down");
    EXPECT_EQ(events[3], "debug tick 5"); // the 5 ms timer on the virtual clock, from 0
    EXPECT_EQ(events[4], "debug char q");
    EXPECT_EQ(events[5], "exit 7");
    EXPECT_EQ(events[6].rfind("probe 0 0 #", 0), 0u); // commands after exit still run
}

TEST(ReplayContract, StylusPointsArriveInClientCoordinates) {
    // The dump comes before the tap to give the window's position at the time of the tap.
    result r = replay("start\ndump\ntap 100 200\n");
    std::vector<std::string> windows = with_prefix(r, "window \"TINY\" \"Tiny\" ");
    ASSERT_EQ(windows.size(), 1u);
    int left, top;
    // The first two numbers after the title are the window's left and top. For a window at 0 26,
    // the tap at 100 200 would have to arrive as 100 174.
    ASSERT_EQ(std::sscanf(windows[0].c_str(), "window \"TINY\" \"Tiny\" %d %d", &left, &top), 2);
    EXPECT_TRUE(
        has_line(r, "debug down " + std::to_string(100 - left) + " " + std::to_string(200 - top)));
}

TEST(ReplayContract, TheEndOfTheScriptStopsARunningProgramWithStatusZero) {
    result r = replay("start\ntype a\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has_line(r, "debug char a"));
    EXPECT_TRUE(with_prefix(r, "exit").empty());
}

TEST(ReplayContract, ADecoyOfTheProgramIsBroughtForward) {
    // The whole output is compared: the program brings the decoy forward and ends with 0, without
    // a window or debug line of its own.
    result r = replay("decoy TAVORIN Tavorin\nstart\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"foreground \"TAVORIN\" \"Tavorin\"", "exit 0"}));
}

TEST(ReplayContract, AnotherDecoyDoesNotCount) {
    // The class is the program's but the title is not, so a match on the class alone would wrongly
    // bring this window forward.
    result r = replay("decoy TAVORIN Other\nstart\ndump\n");
    EXPECT_TRUE(with_prefix(r, "foreground").empty());
    EXPECT_TRUE(has_line(r, "window \"TAVORIN\" \"Other\" 0 26 240 374 hidden") ||
                !with_prefix(r, "window \"TAVORIN\" \"Other\"").empty());
}

TEST(ReplayContract, ProbePrintsTheScreenPixel) {
    result r = replay("start\nprobe 120 200\n");
    EXPECT_TRUE(has_line(r, "probe 120 200 #0a141e")) << r.err;
}

TEST(ReplayContract, AProbeOutsideTheScreenIsAWrongScript) {
    // Each point is one step over one edge. The screen is 240 by 400, so x ends at 239 and y at
    // 399.
    for (const char *point : {"240 10", "10 400", "-1 0", "0 -1"}) {
        result r = replay(std::string("start\nprobe ") + point + "\ndump\n");
        EXPECT_EQ(r.status, 2) << point;
        EXPECT_NE(r.err.find("line 2:"), std::string::npos) << r.err;
        EXPECT_TRUE(with_prefix(r, "screen").empty()); // nothing after the bad line ran
    }
}

TEST(ReplayContract, DumpListsTheScreenWindowsAndTheMainWindowsTexts) {
    result r = replay("start\ndump\n");
    ASSERT_FALSE(r.lines.empty());
    // Width, height and rotation in degrees.
    EXPECT_EQ(r.lines[0], "screen 240 400 0");
    EXPECT_EQ(with_prefix(r, "window \"TINY\" \"Tiny\" ").size(), 1u);
    EXPECT_NE(with_prefix(r, "window \"TINY\" \"Tiny\" ")[0].find(" visible"), std::string::npos);
    // Quotes inside a text are printed with a backslash before them, so the quoted field still
    // ends at its last quote.
    EXPECT_EQ(with_prefix(r, "text "),
              std::vector<std::string>{"text 0 0 100 30 #010203 20 \"he said \\\"hi\\\"\""});
}

TEST(ReplayContract, DumpShowsTheFocusEditControlsTextAndSelection) {
    // After e the program has an edit control with the focus, which receives the paste. The
    // selection 2 2 is empty and lies behind the two characters of 42.
    result r = replay("start\ntype e\npaste 42\ndump\n");
    EXPECT_EQ(with_prefix(r, "edit "), std::vector<std::string>{"edit \"42\" 2 2"}) << r.err;
    std::vector<std::string> edits = with_prefix(r, "window \"edit\" ");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_NE(edits[0].find(" visible focus"), std::string::npos) << edits[0];
}

TEST(ReplayContract, RotateBeforeStartIsTheStartOrientation) {
    // A turn by 90 swaps width and height, and 180 swaps them back. The first dump already shows
    // 90, so the turn made before start was kept.
    result r = replay("rotate 90\nstart\ndump\nrotate 180\ndump\n");
    std::vector<std::string> screens = with_prefix(r, "screen ");
    EXPECT_EQ(screens, (std::vector<std::string>{"screen 400 240 90", "screen 240 400 180"}));
}

TEST(ReplayContract, TurningTheScreenFitsFullWidthWindowsAndTellsEveryTopLevelWindow) {
    result r = replay("start\ndump\nrotate 90\ndump\n");
    std::vector<std::string> windows = with_prefix(r, "window \"TINY\" \"Tiny\" ");
    ASSERT_EQ(windows.size(), 2u);
    int l, t, right, b;
    // windows[0] is the dump before the turn and windows[1] the one after it. The last two numbers
    // are the right and bottom edges, not a size.
    ASSERT_EQ(
        std::sscanf(windows[1].c_str(), "window \"TINY\" \"Tiny\" %d %d %d %d", &l, &t, &right, &b),
        4);
    EXPECT_EQ(right - l, 400); // the full width of the turned screen
    std::vector<std::string> settings = with_prefix(r, "debug setting 3002 ");
    ASSERT_EQ(settings.size(), 1u) << r.err;
    char expected[80];
    std::snprintf(expected, sizeof expected, "debug setting 3002 %d %d %d %d", l, t, right, b);
    EXPECT_EQ(settings[0], expected); // already fitted when the message arrives
}

TEST(ReplayContract, TheSameScriptGivesTheSameOutputAndTheSameScreenshotBytes) {
    const std::string script = "start\ntype 1\nshot same.png\ndump\n";
    result a = replay(script, "first");
    std::string png_a = ReadFileBytes(a.dir + "/same.png");
    result b = replay(script, "second");
    std::string png_b = ReadFileBytes(b.dir + "/same.png");
    EXPECT_EQ(a.lines, b.lines);
    // A PNG has 8 signature bytes and a 25-byte IHDR chunk, 33 in all, so the reads up to byte 23
    // are in range. Two empty results would also compare equal, and this check stops them.
    ASSERT_GT(png_a.size(), 33u);
    EXPECT_EQ(png_a, png_b);
    // The name starts at byte 1, behind the signature's leading 0x89.
    EXPECT_EQ(png_a.substr(1, 3), "PNG");
    // IHDR: width and height big-endian at bytes 16 and 20.
    auto be32 = [&](size_t at) {
        // The casts keep bytes from 0x80 up from turning negative where char is signed. 240 is
        // stored as 00 00 00 F0, and F0 would otherwise count as -16; 400 is 00 00 01 90, which is
        // 256 + 144.
        return (unsigned char)png_a[at] << 24 | (unsigned char)png_a[at + 1] << 16 |
               (unsigned char)png_a[at + 2] << 8 | (unsigned char)png_a[at + 3];
    };
    EXPECT_EQ(be32(16), 240);
    EXPECT_EQ(be32(20), 400);
}

TEST(ReplayContract, AShotThatCannotBeWrittenIsAWrongScript) {
    // The folder does not exist, so the write fails, and this counts like a bad command: status 2
    // and the number of the line.
    result r = replay("start\nshot /no/such/folder/x.png\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2:"), std::string::npos) << r.err;
}

TEST(ReplayContract, UsageForNoArgumentsOrHelp) {
    // popen hands the text to a shell; the single quotes keep a path with blanks in one piece.
    FILE *p = popen("'" TAVORIN_REPLAY "' --help", "r");
    char buf[256] = {};
    size_t n = fread(buf, 1, sizeof buf - 1, p);
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 0);
    EXPECT_EQ(std::string(buf, n).rfind("usage: tavorin-replay SCRIPT", 0), 0u);
    // Without a script the call is an error, unlike --help. Its message is dropped, as the status
    // alone is checked.
    p = popen("'" TAVORIN_REPLAY "' 2>/dev/null", "r");
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 2);
}

} // namespace
