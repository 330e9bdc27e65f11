// The edit control's entry points for the rest of the platform: the boot piece registers
// the window class "edit"; the off-screen model reads a control's text and selection.
#pragma once

#include "windows.h"

#include <string>

namespace plat {
void edit_register_class();

// Whether a window is a live control of the edit class.
bool is_edit_window(HWND hwnd);

// The text and selection (UTF-16 units, start <= end) of a window of the edit class, read
// without sending it a message; false for any other window.
bool edit_contents(HWND hwnd, std::u16string *text, int *sel_start, int *sel_end);
} // namespace plat
