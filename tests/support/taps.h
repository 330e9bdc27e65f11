// Where the program's controls sit on the device screen, and the taps that reach them, named
// after what they touch. Every point is in device screen pixels: the main window's client
// area starts 26 pixels down, under the taskbar, in either orientation.
#pragma once

#include "steps.h"

namespace test {

enum orientation { portrait, landscape };
enum category : int { length, weight, area, volume, temperature };

struct point {
    int x, y;
};

// The centres of the two dropdown buttons and of visible dropdown row n.
point category_button(orientation o = portrait);
point unit_button(orientation o = portrait);
point category_row(int n, orientation o = portrait);
point unit_row(int n, orientation o = portrait);
// The button in the middle of the menu bar that raises and lowers the input panel.
point keyboard_button(orientation o = portrait);
// Inside the entry field near its right end, past the end of any short text.
point entry_field(orientation o = portrait);
// How many rows a dropdown shows.
int visible_rows(orientation o);

steps tap(point p);
steps down(point p);
steps up(point p);
steps tap_category_button(orientation o = portrait);
steps tap_unit_button(orientation o = portrait);
steps tap_category_row(int n, orientation o = portrait);
steps tap_unit_row(int n, orientation o = portrait);
steps tap_keyboard_button(orientation o = portrait);
// Taps the entry field: it takes the focus back (after a category was chosen in portrait,
// which hid it), raising the input panel, with the caret at the end of a short text.
steps tap_entry_field(orientation o = portrait);

// Opens the category dropdown and taps the category's row; in landscape the last category
// is reached by first scrolling the list a row, away from every row.
steps choose_category(int c, orientation o = portrait);
// Opens the unit dropdown and taps the unit in slot n of a category of count units,
// scrolling the list to its end first when the slot lies below the rows it shows.
steps choose_unit(int n, int count, orientation o = portrait);
// Strokes upwards inside the open unit dropdown until its offset stops at the end.
steps scroll_unit_list_to_end(orientation o = portrait);
// Opens and closes the category dropdown: the input panel goes down and the main window
// takes the full height (348 pixels of client area in portrait, 188 in landscape).
steps lower_input_panel(orientation o = portrait);

// How many units each category holds.
int unit_count(int c);

} // namespace test
