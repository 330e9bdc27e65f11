// printf-style formatting of UTF-16 text, shared by wsprintfW and the debug output.
// Internal to the platform.
#pragma once

#include <cstdarg>
#include <string>

namespace plat {

// Formats like wsprintfW (see windows.h) without a length limit.
std::u16string format_wide(const char16_t *format, va_list args);

} // namespace plat
