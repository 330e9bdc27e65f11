// The device's font table. The device carries one sans family, regular and bold, as font
// files among its own files; a face name the table knows ("Tahoma", which the program and
// the shell ask for) is drawn by its family, and any other name by the default family, as a
// font mapper substitutes the nearest face it has. There is no italic face: italic requests
// draw upright. The files the build copies into \Windows\Fonts are checked against this
// table by the GDI tests.
#include "gdi/device_fonts.h"

#include <algorithm>

namespace plat::gdi {

namespace {

struct device_font {
    const char16_t *family; // lower case
    bool bold;
    const char16_t *file; // device path
};

constexpr device_font fonts[] = {
    {u"dejavu sans", false, u"\\Windows\\Fonts\\DejaVuSans.ttf"},
    {u"dejavu sans", true, u"\\Windows\\Fonts\\DejaVuSans-Bold.ttf"},
};

struct face_alias {
    const char16_t *name; // lower case, as programs write it
    const char16_t *family;
};

constexpr face_alias aliases[] = {
    {u"tahoma", u"dejavu sans"},
};

constexpr const char16_t *default_family = u"dejavu sans";

std::u16string family_of(const std::u16string &face_name) {
    for (const device_font &f : fonts)
        if (face_name == f.family) return face_name;
    for (const face_alias &a : aliases)
        if (face_name == a.name) return a.family;
    return default_family;
}

} // namespace

std::vector<const char16_t *> device_font_files(const std::u16string &face_name, bool bold) {
    std::u16string family = family_of(face_name);
    // Rank: the family's face in the weight, the family's other faces, then the rest.
    auto rank = [&](const device_font &f) {
        return (family == f.family ? 0 : 2) + (f.bold == bold ? 0 : 1);
    };
    std::vector<const device_font *> order;
    for (const device_font &f : fonts)
        order.push_back(&f);
    std::stable_sort(order.begin(), order.end(), [&](const device_font *a, const device_font *b) {
        return rank(*a) < rank(*b);
    });
    std::vector<const char16_t *> files;
    for (const device_font *f : order)
        files.push_back(f->file);
    return files;
}

std::vector<const char16_t *> all_device_font_files() {
    std::vector<const char16_t *> files;
    for (const device_font &f : fonts)
        files.push_back(f.file);
    return files;
}

} // namespace plat::gdi
