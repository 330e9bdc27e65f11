// The device's own fonts: font files among the device files under \Windows\Fonts, and the
// table that maps the face names programs ask for to them. Internal to the GDI piece.
#pragma once

#include <string>
#include <vector>

namespace plat::gdi {

// The device paths of the font files that draw a face name (lower case) in a weight: the
// best match first, then every other device font, for characters the ones before lack.
std::vector<const char16_t *> device_font_files(const std::u16string &face_name, bool bold);

// Every font file the device carries, in table order.
std::vector<const char16_t *> all_device_font_files();

} // namespace plat::gdi
