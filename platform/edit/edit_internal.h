// The edit control's record and the helpers its two files share: the message handling in
// edit_control.cpp and the painting and measuring in edit_paint.cpp. Internal to
// platform/edit.
#pragma once

#include "windows.h"

#include <string>
#include <vector>

namespace plat {

// What the user may enter when no EM_LIMITTEXT asked for less.
constexpr int edit_default_limit = 30000;

// Pixels between the window's edge and the text: the 1-pixel border and a 1-pixel gap inside
// it. The margins beyond that are 0: the control does not widen them for its font.
constexpr int edit_border = 1;
constexpr int edit_padding = 1;

struct edit_state {
    HWND hwnd = nullptr;
    std::u16string text;
    // The selection as a range, start <= end; the caret is at its end.
    int sel_start = 0;
    int sel_end = 0;
    int limit = edit_default_limit;
    HFONT font = nullptr;
    bool focused = false; // and so owns the system caret
    // Index of the first character shown: the text scrolls by whole characters so that the
    // caret stays visible. Kept up to date by painting.
    int first_visible = 0;
    // The bitmap the field is drawn into before it is copied to the window, kept at the
    // client area's size (see edit_paint).
    HDC buffer_dc = nullptr;
    HBITMAP buffer = nullptr;
    HGDIOBJ buffer_previous = nullptr;
    int buffer_w = 0, buffer_h = 0;
};

// Whether index i of text lies between the two halves of a surrogate pair: a character
// outside the basic plane is one character to the caret, which never stands inside it.
inline bool edit_inside_pair(const std::u16string &text, int i) {
    return i > 0 && i < (int)text.size() && text[(size_t)i] >= 0xDC00 &&
           text[(size_t)i] <= 0xDFFF && text[(size_t)i - 1] >= 0xD800 &&
           text[(size_t)i - 1] <= 0xDBFF;
}

// The record of a window of the edit class (null once it is destroyed).
edit_state *edit_of(HWND hwnd);

// Painting (WM_PAINT) and the tap hit test: the character boundary nearest to client x.
void edit_paint(edit_state &e);
// Makes the paint bitmap the client area's size, when the control is sized, and lets go
// of it when the control is destroyed. A paint makes none: it draws straight into the
// window until the control was sized.
void edit_size_buffer(edit_state &e);
void edit_release_buffer(edit_state &e);
int edit_index_at(edit_state &e, int client_x);

// The system caret of a focused control: created the height of a line of its font, and put
// in front of the character at the selection's end (scrolling the text to show it).
void edit_create_caret(edit_state &e);
void edit_place_caret(edit_state &e);

// Left edges of every character boundary of text drawn with the control's font, from 0 at
// index 0 to the full width at index text.size().
std::vector<int> edit_boundaries(HDC dc, const std::u16string &text);

// Moves first_visible so that the caret lies inside the visible width of the text.
void edit_scroll_to_caret(edit_state &e, const std::vector<int> &bounds, int visible_width);

} // namespace plat
