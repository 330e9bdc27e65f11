// Runs the real tavorin-replay binary on a script and reads back what it printed.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ReplayRun
{
    int status = -1;                // exit status of the replay process (-1: killed by a signal)
    std::vector<std::string> lines; // standard output, one entry a line
    std::string err;                // standard error
    std::string dir;                // the test's work folder, where relative `shot` files land

    bool Has(const std::string &line) const;
    std::vector<std::string> Starting(const std::string &prefix) const;
    // The output of each `dump`, from its `screen` line up to the next `screen` line.
    std::vector<std::vector<std::string>> Dumps() const;
    std::vector<std::string> LastDump() const;
    // Everything printed, for failure messages.
    std::string Text() const;
};

// Writes the script into a file named after the current test (plus suffix) in a work folder
// of that test's own, and runs the binary there. Tests may therefore run side by side.
ReplayRun RunReplay(const std::string &script, const std::string &suffix = "");

// Lines of one dump that start with prefix.
std::vector<std::string> Starting(const std::vector<std::string> &lines, const std::string &prefix);

// The value text drawn in the result row of the named unit in one dump: the `text` line
// that follows the unit name's line. Empty when the unit is not shown at all; the quotes
// of a shown value are kept off, so an empty value is "" as well, told apart by HasUnit.
std::string ValueOf(const std::vector<std::string> &dump, const std::string &unit);
bool HasUnit(const std::vector<std::string> &dump, const std::string &unit);

// Every unit of the values is shown in the dump with its result.
void ExpectShown(const ReplayRun &run, const std::vector<std::string> &dump,
                 const std::vector<std::pair<std::string, std::string>> &values);

// The top of the first `text` rectangle of a dump: the result list's first row.
int FirstTextTop(const std::vector<std::string> &dump);

std::string ReadFileBytes(const std::string &path);
