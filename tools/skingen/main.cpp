// skingen: draws the converter's skin pictures and writes them as PNG files.
//
//   skingen DEVICE_DIR APP_DIR          write all pictures
//   skingen --check DEVICE_DIR APP_DIR  verify every file exists with its size
//   skingen --sheet OUT.png             write a preview sheet for review
//   skingen --app-icons DIR SIZE...     write the application icon for the desktop:
//                                       DIR/app_icon_SIZE.png for each size, DIR/app_icon.svg
//   skingen --maskable-icons DIR SIZE...  the icon filled to its edges for a web app's
//                                       launcher: DIR/app_icon_maskable_SIZE.png
//
// Each mode first checks that the drawing table has one drawing for every picture of the
// lists, each icon image at the size its row gives, and refuses to run otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "png_io.h"
#include "sheet.h"
#include "skin.h"

namespace {

namespace fs = std::filesystem;
using skin::Asset;
using skin::file_name_of;
using skin::Folder;
using skin::kPictureCount;
using skin::Picture;

void usage() {
    std::fprintf(stderr, "usage: skingen DEVICE_DIR APP_DIR\n"
                         "       skingen --check DEVICE_DIR APP_DIR\n"
                         "       skingen --sheet OUT.png\n"
                         "       skingen --app-icons DIR SIZE...\n"
                         "       skingen --maskable-icons DIR SIZE...\n");
}

std::string path_of(const Asset &a, const std::string &device, const std::string &app) {
    return (fs::path(a.folder() == Folder::Device ? device : app) / a.name()).string();
}

// False, having said which, when a picture of the lists has no drawing or more than one,
// or an icon image is drawn at another size than its row gives.
bool drawings_match_the_lists(const std::vector<Asset> &assets) {
    std::vector<int> drawings(kPictureCount, 0);
    bool ok = true;
    for (const Asset &a : assets) {
        ++drawings[static_cast<int>(a.picture)];
        int size = skin::listed_size_of(a.picture);
        if (size && (a.width != size || a.height != size)) {
            std::fprintf(stderr, "skingen: %s is drawn %dx%d, its row says %d\n", a.name().c_str(),
                         a.width, a.height, size);
            ok = false;
        }
    }
    for (int i = 0; i < kPictureCount; ++i) {
        if (drawings[i] == 1) continue;
        std::fprintf(stderr, "skingen: %s has %s\n", file_name_of(static_cast<Picture>(i)).c_str(),
                     drawings[i] ? "more than one drawing" : "no drawing");
        ok = false;
    }
    return ok;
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
            std::fprintf(stderr, "skingen: %s drawn %dx%d, expected %dx%d\n", a.name().c_str(),
                         c.width(), c.height(), a.width, a.height);
            return 1;
        }
        std::string error;
        // The program's bitmaps are decoded as it loads them, at every start; the device's
        // pictures are checked at start and decoded when first drawn, and stay smallest.
        skin::RowFilter filter =
            a.folder() == skin::Folder::App ? skin::RowFilter::None : skin::RowFilter::Adaptive;
        if (!skin::write_png(path_of(a, device, app), c, a.with_alpha(), error, filter)) {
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
                   h.has_alpha != a.with_alpha()) {
            std::fprintf(stderr, "skingen: %s is %dx%d %s, expected %dx%d %s\n", path.c_str(),
                         h.width, h.height,
                         !h.rgb8       ? "(not 8-bit RGB/RGBA)"
                         : h.has_alpha ? "RGBA"
                                       : "RGB",
                         a.width, a.height, a.with_alpha() ? "RGBA" : "RGB");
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

// Writes DIR/NAME_SIZE.png for each size (1 to 1024 pixels), drawn by draw(size).
int icon_files(const std::string &dir, const std::string &name,
               const std::vector<std::string> &sizes, skin::Canvas (*draw)(int size)) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "skingen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const std::string &text : sizes) {
        char *end = nullptr;
        long size = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end || size < 1 || size > 1024) {
            std::fprintf(stderr, "skingen: not an icon size: '%s'\n", text.c_str());
            return 2;
        }
        std::string error;
        const std::string path = (fs::path(dir) / (name + "_" + text + ".png")).string();
        if (!skin::write_png(path, draw((int)size), true, error)) {
            std::fprintf(stderr, "skingen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

// The application icon on transparency at each size, and as SVG.
int app_icons(const std::string &dir, const std::vector<std::string> &sizes) {
    if (int rc = icon_files(dir, "app_icon", sizes,
                            [](int size) { return skin::draw_app_icon(size, false); }))
        return rc;
    const std::string svg_path = (fs::path(dir) / "app_icon.svg").string();
    std::ofstream svg(svg_path, std::ios::binary);
    svg << skin::app_icon_svg();
    if (!svg.flush()) {
        std::fprintf(stderr, "skingen: cannot write %s\n", svg_path.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!drawings_match_the_lists(skin::all_assets())) return 1;
    if (args.size() == 3 && args[0] == "--check") return check(args[1], args[2]);
    if (args.size() == 2 && args[0] == "--sheet") return sheet(args[1]);
    if (args.size() >= 3 && args[0] == "--app-icons")
        return app_icons(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    if (args.size() >= 3 && args[0] == "--maskable-icons")
        return icon_files(args[1], "app_icon_maskable",
                          std::vector<std::string>(args.begin() + 2, args.end()),
                          skin::draw_maskable_icon);
    if (args.size() == 2 && args[0].rfind("--", 0) != 0) return generate(args[0], args[1]);
    usage();
    return 2;
}
