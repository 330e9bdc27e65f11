// Fuzz target: the .reg hive loader. A hive is a file anyone may drop on the device, so any
// bytes must load what they can and report the rest, never crash. Each input starts from an
// empty registry; the checks: every report names the source and a line of the input, and
// the reads a program makes afterwards answer with S_OK or one of the documented errors.
#include "fuzz_check.h"
#include "registry/registry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The keys and names the program and the shell read, so the reads meet loaded values.
const char16_t *const kReadKeys[] = {
    u"HKEY_CURRENT_USER\\ControlPanel\\VibeTonz",
    u"HKEY_LOCAL_MACHINE\\System\\State\\Dastrel\\Phone",
    u"HKEY_CURRENT_USER\\A",
    u"HKEY_LOCAL_MACHINE",
};
const char16_t *const kReadNames[] = {u"TouchVibeOn", u"TouchVibeStrength", u"IMEICountry", u"",
                                      u"A"};

size_t count_lines(const std::string &bytes) {
    size_t lines = 1;
    for (char c : bytes)
        lines += c == '\n';
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(size ? reinterpret_cast<const char *>(data) : "", size);
    plat::registry_clear();
    const std::vector<std::string> problems = plat::registry_load_text(bytes, "fuzz.reg");

    // A UTF-16 hive has its line ends in every other byte; either way no report can name a
    // line past the number of line feeds plus one.
    const size_t lines = count_lines(bytes);
    const std::string prefix = "registry: fuzz.reg:";
    // The first few bad lines are named one by one, the rest counted in one last line.
    const size_t named = plat::registry_reported_bad_lines;
    FUZZ_CHECK(problems.size() <= named + 1);
    std::vector<std::string> each = problems;
    if (problems.size() == named + 1) {
        const std::string &last = problems.back();
        const std::string more = " more bad lines";
        FUZZ_CHECK(last.compare(0, prefix.size() + 1, prefix + " ") == 0);
        FUZZ_CHECK(last.size() > prefix.size() + 1 + more.size() &&
                   last.compare(last.size() - more.size(), more.size(), more) == 0);
        size_t count = std::stoul(last.substr(prefix.size() + 1));
        FUZZ_CHECK(count >= 1 && count + named <= lines);
        each.pop_back();
    }
    for (const std::string &p : each) {
        FUZZ_CHECK(p.compare(0, prefix.size(), prefix) == 0);
        size_t pos = prefix.size();
        size_t line = 0;
        while (pos < p.size() && p[pos] >= '0' && p[pos] <= '9')
            line = line * 10 + (size_t)(p[pos++] - '0');
        FUZZ_CHECK(line >= 1 && line <= lines);
        FUZZ_CHECK(p.compare(pos, 2, ": ") == 0 && p.size() > pos + 2);
    }

    for (const char16_t *key : kReadKeys) {
        for (const char16_t *name : kReadNames) {
            uint32_t value = 0x5EED;
            int32_t hr = plat::registry_get_dword(key, name, &value);
            FUZZ_CHECK(hr == 0 || hr == (int32_t)0x80070002 || hr == (int32_t)0x8007000D);
            if (hr != 0) FUZZ_CHECK(value == 0x5EED);
        }
    }
    plat::registry_clear();
    return 0;
}
