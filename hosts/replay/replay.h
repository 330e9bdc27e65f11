// The replay host: runs a script on a headless device with a virtual clock (see the replay
// contract in docs). The library form lets tests run scripts in-process; a process can run
// one script, since the device is started once per process.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace replay {

struct options {
    // The device's standard files; empty: where plat::standard_files_dir finds them.
    std::string files_dir;
};

// Runs a script. Output lines go to out, messages about a wrong script to err. Returns the
// exit status: the program's exit code, 0 when it did not end, 2 for a wrong script, 1
// when the device's fonts are missing or unreadable.
int run(std::istream &script, std::ostream &out, std::ostream &err, const options &opts = {});

// The command line: tavorin-replay SCRIPT (a file, or - for standard input).
int main(int argc, char **argv);

} // namespace replay
