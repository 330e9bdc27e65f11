// Draws the characters of the device fonts' character list as the device draws text, and
// prints one line a picture, so that two runs with different font files can be compared
// (fonts_draw_the_same.sh):
//   row FIRST WEIGHT HEIGHT HASH      sixteen characters of the list from FIRST on, in a row
//   missing WEIGHT HEIGHT HASH        the missing-glyph box
//   outside CP WEIGHT HEIGHT missing  a character the list leaves out, drawn as the
//                                     missing-glyph box ("drawn" when it is not)
// Usage: font_pictures LIST [FONT_DIR]
// With FONT_DIR, each of the device's font files is replaced by the file of the same name
// in that folder.
#include "canvas.h"
#include "device/device.h"
#include "gdi/device_fonts.h"
#include "test_host.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Characters the whole DejaVu fonts have and the list leaves out: Hebrew, Arabic, Armenian
// and Georgian letters, a symbol, a dingbat and a braille pattern.
constexpr uint32_t kOutside[] = {0x05D0, 0x0627, 0x0531, 0x10D0, 0x2600, 0x2702, 0x2801};
// Unassigned, so no font has it: it draws the missing-glyph box.
constexpr uint32_t kMissing = 0x0378;
// Cell heights: those the program and the shell draw with, and smaller and larger ones
// (the program shrinks a text until it fits). Each is hinted on its own.
constexpr LONG kHeights[] = {8, 12, 16, 17, 20, 23, 25, 32};
constexpr LONG kWeights[] = {FW_NORMAL, FW_BOLD};
constexpr size_t kRow = 16;

// The list's code points, in its order. Empty when it cannot be read.
std::vector<uint32_t> read_list(const char *path) {
    std::vector<uint32_t> cps;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string range;
        while (words >> range) {
            size_t dash = range.find('-');
            uint32_t first = (uint32_t)std::stoul(range.substr(0, dash), nullptr, 16);
            uint32_t last = dash == std::string::npos
                                ? first
                                : (uint32_t)std::stoul(range.substr(dash + 1), nullptr, 16);
            for (uint32_t cp = first; cp <= last; ++cp)
                cps.push_back(cp);
        }
    }
    return cps;
}

void append_utf16(std::u16string &s, uint32_t cp) {
    if (cp < 0x10000) {
        s.push_back((char16_t)cp);
    } else {
        cp -= 0x10000;
        s.push_back((char16_t)(0xD800 + (cp >> 10)));
        s.push_back((char16_t)(0xDC00 + (cp & 0x3FF)));
    }
}

// The pixels of a text drawn white on black with room around it on every side, after the
// width it measures.
std::vector<COLORREF> picture(const std::u16string &text, LONG height, LONG weight) {
    HFONT font = MakeFont(height, "Tahoma", weight);
    SIZE extent = {};
    {
        Canvas measure(1, 1);
        HGDIOBJ old = SelectObject(measure.dc, font);
        GetTextExtentPoint32W(measure.dc, text.c_str(), (int)text.size(), &extent);
        SelectObject(measure.dc, old);
    }
    Canvas c(extent.cx + 2 * height, 2 * height);
    HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(255, 255, 255));
    RECT rc = {height, height / 2, c.width, c.height};
    DrawTextW(c.dc, text.c_str(), (int)text.size(), &rc, DT_SINGLELINE | DT_NOCLIP);
    std::vector<COLORREF> pixels = {(COLORREF)extent.cx};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            pixels.push_back(c.at(x, y));
    SelectObject(c.dc, old);
    DeleteObject(font);
    return pixels;
}

uint64_t fnv1a(const std::vector<COLORREF> &pixels) {
    uint64_t hash = 1469598103934665603ull;
    for (COLORREF c : pixels)
        for (int i = 0; i < 4; ++i) {
            hash ^= (c >> (8 * i)) & 0xff;
            hash *= 1099511628211ull;
        }
    return hash;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: font_pictures LIST [FONT_DIR]\n");
        return 2;
    }
    std::vector<uint32_t> cps = read_list(argv[1]);
    if (cps.empty()) {
        std::fprintf(stderr, "%s lists no characters\n", argv[1]);
        return 2;
    }
    test::host host;
    plat::device_options options;
    options.files_dir = TAVORIN_DEVICE_FILES_DIR;
    plat::device_init(host, options);
    if (argc == 3) {
        for (const char16_t *file : plat::gdi::all_device_font_files()) {
            std::u16string path = file;
            std::string name = plat::to_utf8(path.substr(path.rfind(u'\\') + 1));
            plat::set_device_file(path, std::string(argv[2]) + "/" + name);
        }
    }
    for (LONG weight : kWeights) {
        const char *w = weight == FW_BOLD ? "bold" : "regular";
        for (LONG height : kHeights) {
            for (size_t i = 0; i < cps.size(); i += kRow) {
                std::u16string text;
                for (size_t j = i; j < cps.size() && j < i + kRow; ++j)
                    append_utf16(text, cps[j]);
                std::printf("row %04X %s %ld %016llx\n", cps[i], w, (long)height,
                            (unsigned long long)fnv1a(picture(text, height, weight)));
            }
            std::u16string missing;
            append_utf16(missing, kMissing);
            std::vector<COLORREF> box = picture(missing, height, weight);
            std::printf("missing %s %ld %016llx\n", w, (long)height,
                        (unsigned long long)fnv1a(box));
            for (uint32_t cp : kOutside) {
                std::u16string text;
                append_utf16(text, cp);
                std::printf("outside %04X %s %ld %s\n", cp, w, (long)height,
                            picture(text, height, weight) == box ? "missing" : "drawn");
            }
        }
    }
    return 0;
}
