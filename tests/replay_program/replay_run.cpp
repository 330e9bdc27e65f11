// Runs tavorin-replay as a child process through the shell and collects its output.
#include "replay_run.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace
{

// Test names of parameterised tests hold "/", which must not reach a file name.
std::string FileSafe(const std::string &s)
{
    std::string out;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold. Quotes are replaced too, which the single-quoted paths in RunReplay's shell command
    // rely on.
    for (char c : s)
        out += (std::isalnum((unsigned char)c) || c == '-' || c == '_') ? c : '_';
    return out;
}

std::string QuotedText(const std::string &line)
{
    size_t first = line.find('"');
    size_t last = line.rfind('"');
    // No quote at all, or just one, gives an empty string, the same as an empty quoted text.
    if (first == std::string::npos || last <= first) return "";
    return line.substr(first + 1, last - first - 1);
}

bool IsUnitNameLine(const std::string &line, const std::string &unit)
{
    // The opening quote is part of the tail, so unit m does not match a line ending in "mm" or
    // "cm". The size check below must come before the subtraction, which would wrap on a shorter
    // line.
    std::string tail = " \"" + unit + "\"";
    return line.rfind("text ", 0) == 0 && line.find(" #646464 ") != std::string::npos &&
           line.size() >= tail.size() &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

bool ReplayRun::Has(const std::string &line) const
{
    for (const std::string &l : lines)
        if (l == line) return true;
    return false;
}

std::vector<std::string> ReplayRun::Starting(const std::string &prefix) const
{
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function.
    return ::Starting(lines, prefix);
}

std::vector<std::vector<std::string>> ReplayRun::Dumps() const
{
    std::vector<std::vector<std::string>> dumps;
    bool inside = false;
    for (const std::string &l : lines)
    {
        // A screen line opens a new dump even while one is being collected, so two dumps in a row
        // stay separate.
        if (l.rfind("screen ", 0) == 0)
        {
            dumps.emplace_back();
            inside = true;
        }
        else if (!(l.rfind("window ", 0) == 0 || l.rfind("edit ", 0) == 0 ||
                   l.rfind("text ", 0) == 0))
        {
            inside = false; // any other line ends the dump
        }
        // inside becomes true only after a dump was added, so back() never meets an empty vector.
        if (inside) dumps.back().push_back(l);
    }
    return dumps;
}

std::vector<std::string> ReplayRun::LastDump() const
{
    std::vector<std::vector<std::string>> dumps = Dumps();
    return dumps.empty() ? std::vector<std::string>() : dumps.back();
}

std::string ReplayRun::Text() const
{
    std::string out = "status " + std::to_string(status) + "\n";
    for (const std::string &l : lines)
        out += l + "\n";
    return out + "stderr: " + err;
}

ReplayRun RunReplay(const std::string &script, const std::string &suffix)
{
    // Null outside a running test, so RunReplay must be called from within one.
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = FileSafe(std::string(info->test_suite_name()) + "." + info->name());
    ReplayRun run;
    mkdir(REPLAY_WORK_DIR, 0755);
    run.dir = std::string(REPLAY_WORK_DIR) + "/" + name;
    mkdir(run.dir.c_str(), 0755);
    // The suffix separates the script and error files of several runs in one test. Their folder is
    // shared, so a later run overwrites a screenshot of the same name; read it first.
    std::string path = run.dir + "/" + name + suffix + ".txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the child opens it.
    std::ofstream(path) << script;

    // Every path is used after the cd, so the work folder and the binary must be given as absolute
    // paths. Standard error goes to a file because popen's pipe carries only standard output.
    std::string command =
        "cd '" + run.dir + "' && '" TAVORIN_REPLAY "' '" + path + "' 2>'" + path + ".err'";
    FILE *p = popen(command.c_str(), "r");
    if (!p)
    {
        run.err = "popen failed";
        return run;
    }
    std::string out;
    char buf[4096];
    size_t n;
    // Reads to the end before pclose, since a child with more output than the pipe holds would
    // otherwise be cut off or block.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int status = pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        run.lines.push_back(line);
    // Read only after pclose has waited for the child, when the messages are complete.
    run.err = ReadFileBytes(path + ".err");
    return run;
}

std::vector<std::string> Starting(const std::vector<std::string> &lines, const std::string &prefix)
{
    std::vector<std::string> out;
    for (const std::string &l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

bool HasUnit(const std::vector<std::string> &dump, const std::string &unit)
{
    for (const std::string &l : dump)
        if (IsUnitNameLine(l, unit)) return true;
    return false;
}

std::string ValueOf(const std::vector<std::string> &dump, const std::string &unit)
{
    // Stops one short of the end because the value is on the following line; written as i + 1 so
    // that an empty dump does not wrap the unsigned size.
    for (size_t i = 0; i + 1 < dump.size(); i++)
        if (IsUnitNameLine(dump[i], unit)) return QuotedText(dump[i + 1]);
    return "";
}

void ExpectShown(const ReplayRun &run, const std::vector<std::string> &dump,
                 const std::vector<std::pair<std::string, std::string>> &values)
{
    for (const auto &value : values)
    {
        // Without this check, an expected empty value would also pass for a missing unit.
        EXPECT_TRUE(HasUnit(dump, value.first)) << value.first << "\n" << run.Text();
        EXPECT_EQ(ValueOf(dump, value.first), value.second) << value.first << "\n" << run.Text();
    }
}

int FirstTextTop(const std::vector<std::string> &dump)
{
    for (const std::string &l : dump)
    {
        int left, top;
        if (std::sscanf(l.c_str(), "text %d %d", &left, &top) == 2) return top;
    }
    // Far from any screen coordinate, so a dump without text fails a comparison instead of looking
    // like a row at 0.
    return 1 << 30;
}

std::string ReadFileBytes(const std::string &path)
{
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
