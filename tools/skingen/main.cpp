// skingen: draws the converter's skin pictures and writes them as PNG files.
//
//   skingen DEVICE_DIR APP_DIR          write all pictures
//   skingen --check DEVICE_DIR APP_DIR  verify every file exists with its size
//   skingen --sheet OUT.png             write a preview sheet for review
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "png_io.h"
#include "sheet.h"
#include "skin.h"

namespace {

namespace fs = std::filesystem;
using skin::Asset;
using skin::Folder;

void usage() {
    std::fprintf(stderr, "usage: skingen DEVICE_DIR APP_DIR\n"
                         "       skingen --check DEVICE_DIR APP_DIR\n"
                         "       skingen --sheet OUT.png\n"
                         "       skingen --icon SIZE OUT.png   (the program's icon at any size)\n");
}

std::string path_of(const Asset &a, const std::string &device, const std::string &app) {
    return (fs::path(a.folder == Folder::Device ? device : app) / a.name).string();
}

int generate(const std::string &device, const std::string &app) {
    for (const std::string &dir : {device, app}) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "skingen: cannot create %s: %s\n", dir.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    for (const Asset &a : skin::all_assets()) {
        skin::Canvas c = a.draw();
        if (c.width() != a.width || c.height() != a.height) {
            std::fprintf(stderr, "skingen: %s drawn %dx%d, expected %dx%d\n", a.name.c_str(),
                         c.width(), c.height(), a.width, a.height);
            return 1;
        }
        std::string error;
        if (!skin::write_png(path_of(a, device, app), c, a.with_alpha, error)) {
            std::fprintf(stderr, "skingen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

int check(const std::string &device, const std::string &app) {
    int bad = 0;
    for (const Asset &a : skin::all_assets()) {
        const std::string path = path_of(a, device, app);
        skin::PngHeader h;
        std::string error;
        if (!skin::read_png_header(path, h, error)) {
            std::fprintf(stderr, "skingen: %s\n", error.c_str());
            ++bad;
        } else if (h.width != a.width || h.height != a.height || !h.rgb8 ||
                   h.has_alpha != a.with_alpha) {
            std::fprintf(stderr, "skingen: %s is %dx%d %s, expected %dx%d %s\n", path.c_str(),
                         h.width, h.height,
                         !h.rgb8       ? "(not 8-bit RGB/RGBA)"
                         : h.has_alpha ? "RGBA"
                                       : "RGB",
                         a.width, a.height, a.with_alpha ? "RGBA" : "RGB");
            ++bad;
        }
    }
    if (bad) {
        std::fprintf(stderr, "skingen: %d of %zu pictures missing or wrong\n", bad,
                     skin::all_assets().size());
        return 1;
    }
    std::printf("skingen: all %zu pictures present with their sizes\n", skin::all_assets().size());
    return 0;
}

int sheet(const std::string &out) {
    std::string error;
    if (!skin::write_png(out, skin::draw_sheet(skin::all_assets()), false, error)) {
        std::fprintf(stderr, "skingen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// The program's icon at a size of the caller's, for installers and the web page's manifest.
int icon(const std::string &size_text, const std::string &out) {
    int size = std::atoi(size_text.c_str());
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "skingen: icon size %s is not between 16 and 1024\n", size_text.c_str());
        return 2;
    }
    std::string error;
    if (!skin::write_png(out, skin::draw_app_icon(size), false, error)) {
        std::fprintf(stderr, "skingen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--check") return check(args[1], args[2]);
    if (args.size() == 2 && args[0] == "--sheet") return sheet(args[1]);
    if (args.size() == 3 && args[0] == "--icon") return icon(args[1], args[2]);
    if (args.size() == 2 && args[0].rfind("--", 0) != 0) return generate(args[0], args[1]);
    usage();
    return 2;
}
