// Loading .reg hives (the registry editor's export format) into the device's registry.
// Supported: the optional "REGEDIT4" / "Windows Registry Editor Version 5.00" header,
// [KEY] and [-KEY] (delete with subkeys) lines, "Name"= and @= values of the forms
// dword:XXXXXXXX, "string" (with \\ and \" escapes), hex:.. and hex(N):.. (continued on the
// next line after a trailing backslash; hex(4) is a DWORD, hex(1) and hex(2) are strings),
// and - (delete the value); ; comments and blank lines; LF or CRLF line ends; UTF-8 with or
// without a byte order mark, or UTF-16 LE with its byte order mark. A bad line is reported
// once and skipped (the first few one by one, the rest as one count), values under a key
// that could not be read are skipped, and the rest of the file still loads: a broken hive
// never stops the device. A file larger than the cap is refused whole, before it is read.
#include "registry/registry.h"
#include "registry/store.h"

#include "device/device.h"

#include <fstream>
#include <sys/stat.h>

namespace plat {
namespace {

std::u16string decode(const std::string &bytes) {
    if (bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE) {
        std::u16string r;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            r += (char16_t)((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8));
        return r;
    }
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return to_utf16(bytes.substr(3));
    return to_utf16(bytes);
}

bool is_space(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string trim(const std::u16string &s) {
    size_t b = 0, e = s.size();
    while (b < e && is_space(s[b]))
        b++;
    while (e > b && is_space(s[e - 1]))
        e--;
    return s.substr(b, e - b);
}

bool starts_with_nocase(const std::u16string &s, size_t pos, const char *word) {
    for (size_t i = 0; word[i]; i++) {
        if (pos + i >= s.size()) return false;
        char16_t c = s[pos + i];
        if (c >= u'A' && c <= u'Z') c += 0x20;
        if (c != (char16_t)word[i]) return false;
    }
    return true;
}

int hex_digit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
bool read_quoted(const std::u16string &s, size_t &pos, std::u16string &out) {
    pos++;
    while (pos < s.size()) {
        char16_t c = s[pos++];
        if (c == u'"') return true;
        if (c == u'\\' && pos < s.size() && (s[pos] == u'\\' || s[pos] == u'"')) c = s[pos++];
        out += c;
    }
    return false;
}

bool only_blanks_from(const std::u16string &s, size_t pos) {
    for (; pos < s.size(); pos++)
        if (!is_space(s[pos])) return false;
    return true;
}

// Parses "hh,hh,..." into bytes; false on anything else.
bool parse_hex_bytes(const std::u16string &s, std::vector<uint8_t> &out) {
    std::u16string t = trim(s);
    if (t.empty()) return true;
    size_t pos = 0;
    for (;;) {
        while (pos < t.size() && is_space(t[pos]))
            pos++;
        if (pos >= t.size()) return false;
        int hi = hex_digit(t[pos]);
        int lo = pos + 1 < t.size() ? hex_digit(t[pos + 1]) : -1;
        if (hi < 0) return false;
        if (lo < 0) { // a single digit byte
            out.push_back((uint8_t)hi);
            pos += 1;
        } else {
            out.push_back((uint8_t)(hi * 16 + lo));
            pos += 2;
        }
        while (pos < t.size() && is_space(t[pos]))
            pos++;
        if (pos == t.size()) return true;
        if (t[pos] != u',') return false;
        pos++;
    }
}

// The next line of text from pos on, without its line end; false once pos is past the end.
bool next_line(const std::u16string &text, size_t &pos, std::u16string &line) {
    if (pos > text.size()) return false;
    size_t end = text.find(u'\n', pos);
    if (end == std::u16string::npos) end = text.size();
    line.assign(text, pos, end - pos);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    pos = end + 1;
    return true;
}

class loader {
  public:
    explicit loader(const std::string &source) : source_(source) {}

    void load(const std::u16string &text) {
        size_t pos = 0;
        int number = 0;
        std::u16string raw;
        while (next_line(text, pos, raw)) {
            int first = ++number;
            std::u16string line = trim(raw);
            // A hex value goes on over the following lines while a line ends in a backslash.
            if (!line.empty() && line.back() == u'\\' && is_hex_value(line)) {
                while (!line.empty() && line.back() == u'\\' && next_line(text, pos, raw)) {
                    number++;
                    line.pop_back();
                    line += trim(raw);
                }
            }
            handle(line, first);
        }
        if (unreported_ > 0)
            problems.push_back("registry: " + source_ + ": " + std::to_string(unreported_) +
                               " more bad lines");
    }

    std::vector<std::string> problems;

  private:
    // Whether a value line holds hex data (the only kind that may go on over lines).
    static bool is_hex_value(const std::u16string &line) {
        if (line[0] != u'"' && line[0] != u'@') return false;
        size_t pos = 0;
        std::u16string name;
        if (line[0] == u'@')
            pos = 1;
        else if (!read_quoted(line, pos, name))
            return false;
        while (pos < line.size() && is_space(line[pos]))
            pos++;
        if (pos >= line.size() || line[pos] != u'=') return false;
        pos++;
        while (pos < line.size() && is_space(line[pos]))
            pos++;
        return starts_with_nocase(line, pos, "hex");
    }

    void report(int line, const char *what) {
        if (problems.size() >= (size_t)registry_reported_bad_lines) {
            unreported_++;
            return;
        }
        problems.push_back("registry: " + source_ + ":" + std::to_string(line) + ": " + what);
    }

    void handle(const std::u16string &line, int number) {
        if (line.empty() || line[0] == u';') return;
        if (line == u"REGEDIT4" || line == u"Windows Registry Editor Version 5.00") return;
        if (line[0] == u'[') {
            handle_key(line, number);
            return;
        }
        if (line[0] == u'"' || line[0] == u'@') {
            if (state_ == key_state::none)
                report(number, "value outside a key");
            else if (state_ == key_state::good)
                handle_value(line, number);
            return;
        }
        report(number, "bad line");
    }

    void handle_key(const std::u16string &line, int number) {
        if (line.size() < 3 || line.back() != u']') {
            state_ = key_state::bad;
            report(number, "bad key line");
            return;
        }
        std::u16string path = line.substr(1, line.size() - 2);
        bool remove = !path.empty() && path[0] == u'-';
        if (remove) path.erase(0, 1);
        std::u16string canonical = registry_canonical_key(path);
        if (canonical.empty()) {
            state_ = key_state::bad;
            report(number, "unknown root key");
            return;
        }
        if (remove) {
            registry_remove_key(canonical);
            // Values after a deleted key belong nowhere until the next key line.
            state_ = key_state::bad;
            return;
        }
        registry_create_key(canonical);
        key_ = canonical;
        state_ = key_state::good;
    }

    void handle_value(const std::u16string &line, int number) {
        size_t pos = 0;
        std::u16string name;
        if (line[0] == u'@') {
            pos = 1;
        } else if (!read_quoted(line, pos, name)) {
            report(number, "bad value name");
            return;
        }
        while (pos < line.size() && is_space(line[pos]))
            pos++;
        if (pos >= line.size() || line[pos] != u'=') {
            report(number, "bad value line");
            return;
        }
        pos++;
        while (pos < line.size() && is_space(line[pos]))
            pos++;

        reg_value v;
        if (pos < line.size() && line[pos] == u'-' && only_blanks_from(line, pos + 1)) {
            registry_remove(key_, name);
            return;
        }
        if (pos < line.size() && line[pos] == u'"') {
            v.type = reg_type::string;
            if (!read_quoted(line, pos, v.text) || !only_blanks_from(line, pos)) {
                report(number, "bad string value");
                return;
            }
        } else if (starts_with_nocase(line, pos, "dword:")) {
            pos += 6;
            uint32_t d = 0;
            int digits = 0;
            while (pos < line.size() && hex_digit(line[pos]) >= 0 && digits < 9) {
                d = d * 16 + (uint32_t)hex_digit(line[pos++]);
                digits++;
            }
            if (digits == 0 || digits > 8 || !only_blanks_from(line, pos)) {
                report(number, "bad dword value");
                return;
            }
            v.type = reg_type::dword;
            v.dword = d;
        } else if (starts_with_nocase(line, pos, "hex")) {
            if (!parse_hex(line, pos + 3, v)) {
                report(number, "bad hex value");
                return;
            }
        } else {
            report(number, "bad value line");
            return;
        }
        registry_put(key_, name, v);
    }

    // hex:bytes or hex(N):bytes, from just after "hex".
    static bool parse_hex(const std::u16string &line, size_t pos, reg_value &v) {
        uint32_t type = 3; // REG_BINARY
        if (pos < line.size() && line[pos] == u'(') {
            pos++;
            type = 0;
            int digits = 0;
            while (pos < line.size() && hex_digit(line[pos]) >= 0 && digits < 8) {
                type = type * 16 + (uint32_t)hex_digit(line[pos++]);
                digits++;
            }
            if (digits == 0 || pos >= line.size() || line[pos] != u')') return false;
            pos++;
        }
        if (pos >= line.size() || line[pos] != u':') return false;
        std::vector<uint8_t> bytes;
        if (!parse_hex_bytes(line.substr(pos + 1), bytes)) return false;
        if (type == 4 && bytes.size() == 4) {
            v.type = reg_type::dword;
            v.dword = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | ((uint32_t)bytes[3] << 24);
        } else if ((type == 1 || type == 2) && bytes.size() % 2 == 0) {
            v.type = reg_type::string;
            for (size_t i = 0; i + 1 < bytes.size(); i += 2)
                v.text += (char16_t)(bytes[i] | (bytes[i + 1] << 8));
            while (!v.text.empty() && v.text.back() == 0)
                v.text.pop_back();
        } else {
            v.type = reg_type::binary;
            v.raw_type = type;
            v.bytes = bytes;
        }
        return true;
    }

    enum class key_state { none, good, bad };
    std::string source_;
    key_state state_ = key_state::none;
    std::u16string key_;
    long unreported_ = 0;
};

std::string too_large(const std::string &source) {
    return "registry: " + source + ": larger than " +
           std::to_string(registry_max_hive_bytes / 1024) + " KB, not loaded";
}

} // namespace

std::vector<std::string> registry_load_text(const std::string &bytes, const std::string &source) {
    if (bytes.size() > registry_max_hive_bytes) return {too_large(source)};
    loader l(source);
    l.load(decode(bytes));
    return l.problems;
}

void registry_load_file(const std::string &path) {
    struct stat st;
    std::ifstream in;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // The size is looked at before anything is read: a huge file costs nothing.
        if ((uint64_t)st.st_size > registry_max_hive_bytes) {
            debug_output(to_utf16(too_large(path)));
            return;
        }
        in.open(path, std::ios::binary);
    }
    std::string content;
    if (in.is_open()) {
        // Read at most one byte past the cap, in case the file grew since it was looked at.
        content.resize(registry_max_hive_bytes + 1);
        in.read(&content[0], (std::streamsize)content.size());
        content.resize((size_t)in.gcount());
    }
    if (!in.is_open() || in.bad()) {
        debug_output(u"registry: " + to_utf16(path) + u": cannot read the file");
        return;
    }
    for (const std::string &problem : registry_load_text(content, path))
        debug_output(to_utf16(problem));
}

} // namespace plat
