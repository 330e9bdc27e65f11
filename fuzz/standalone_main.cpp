// Runs a fuzz target without libFuzzer: every file named on the command line, and every
// regular file inside each directory named there, is read and handed to
// LLVMFuzzerTestOneInput once, in name order. This is how the normal build replays the
// committed corpus under CTest, so an input that once crashed keeps being checked. A crash
// or a failed check inside the target ends the process abnormally; finding no input at all
// is reported as a failure too, so a corpus that went missing cannot pass silently.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fs = std::filesystem;

namespace {

bool read_whole(const fs::path &path, std::vector<uint8_t> &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The inputs an argument names: the file itself, or the regular files of a directory.
bool collect(const fs::path &arg, std::vector<fs::path> &inputs) {
    std::error_code ec;
    if (fs::is_directory(arg, ec)) {
        std::vector<fs::path> found;
        for (const auto &entry : fs::directory_iterator(arg, ec))
            if (entry.is_regular_file(ec)) found.push_back(entry.path());
        if (ec) return false;
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
        return true;
    }
    if (fs::is_regular_file(arg, ec)) {
        inputs.push_back(arg);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!collect(argv[i], inputs)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "%s: no inputs (give seed files or corpus directories)\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> bytes;
    for (const fs::path &p : inputs) {
        if (!read_whole(p, bytes)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], p.c_str());
            return 2;
        }
        std::fprintf(stderr, "running %s (%zu bytes)\n", p.c_str(), bytes.size());
        // A copy of exactly the input's size, so a read past its end is caught by the
        // address sanitizer as it would be under libFuzzer.
        std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
    }
    std::fprintf(stderr, "%zu inputs ran\n", inputs.size());
    return 0;
}
