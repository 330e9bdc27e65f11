// The shim's output: lines in the replay host's format, written to the file the run names
// as it goes, so a run that stops early still leaves what it saw.
#include "shim.h"

#include <cstdio>

namespace shim {

namespace {
FILE *out = nullptr;
}

void open_output(const std::wstring &path) {
    out = path.empty() ? stdout : _wfopen(path.c_str(), L"wb");
    if (!out) out = stdout;
}

void emit(const std::string &line) {
    if (!out) out = stdout;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

void close_output() {
    if (out && out != stdout) std::fclose(out);
    out = nullptr;
}

std::string to_utf8(const std::wstring &text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr,
                                nullptr);
    std::string s((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &s[0], n, nullptr, nullptr);
    return s;
}

std::wstring to_wide(const std::string &utf8) {
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
    std::wstring s((size_t)n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &s[0], n);
    return s;
}

} // namespace shim
