// The screen places of the program's controls in each orientation.
#include "taps.h"

#include "names.h"

namespace test {

point category_button(orientation o) {
    return o == portrait ? point{120, 52} : point{47, 49};
}

point unit_button(orientation o) {
    return o == portrait ? point{190, 102} : point{340, 49};
}

// n counts from the topmost row on show, not from the start of the list, so callers must allow for
// scrolling. Row 2 is at y 91 + 84 = 175 in portrait and 83 + 70 = 153 in landscape.
point category_row(int n, orientation o) {
    return o == portrait ? point{120, 91 + 42 * n} : point{100, 83 + 35 * n};
}

point unit_row(int n, orientation o) {
    return o == portrait ? point{161, 141 + 42 * n} : point{300, 83 + 35 * n};
}

point keyboard_button(orientation o) {
    return o == portrait ? point{120, 387} : point{200, 227};
}

point entry_field(orientation o) {
    return o == portrait ? point{130, 101} : point{270, 48};
}

int visible_rows(orientation o) {
    return o == portrait ? 5 : 4;
}

steps tap(point p) {
    return tap(p.x, p.y);
}
steps down(point p) {
    return down(p.x, p.y);
}
steps up(point p) {
    return up(p.x, p.y);
}
steps tap_category_button(orientation o) {
    return tap(category_button(o));
}
steps tap_unit_button(orientation o) {
    return tap(unit_button(o));
}
steps tap_category_row(int n, orientation o) {
    return tap(category_row(n, o));
}
steps tap_unit_row(int n, orientation o) {
    return tap(unit_row(n, o));
}
steps tap_keyboard_button(orientation o) {
    return tap(keyboard_button(o));
}
steps tap_entry_field(orientation o) {
    return tap(entry_field(o));
}

steps choose_category(int c, orientation o) {
    // temperature is index 4, but landscape shows only rows 0 to 3. Once the drag has moved the
    // list up, it sits in row 3, hence c - 1.
    if (o == landscape && c == temperature)
        return tap_category_button(o) + drag(300, 176, 300, 126, 5) + tap_category_row(c - 1, o);
    return tap_category_button(o) + tap_category_row(c, o);
}

steps choose_unit(int n, int count, orientation o) {
    int rows = visible_rows(o);
    if (n < rows) return tap_unit_button(o) + tap_unit_row(n, o);
    // At the end of the list the top row holds slot count - rows. With 8 units in portrait, slot 6
    // is tapped at row 6 - (8 - 5) = 3.
    return tap_unit_button(o) + scroll_unit_list_to_end(o) + tap_unit_row(n - (count - rows), o);
}

// The unit dropdown must already be open, which is why choose_unit taps its button first.
steps scroll_unit_list_to_end(orientation o) {
    // Each stroke starts and ends inside the open list and the client area; three of them
    // carry every list past its end, where the offset stops.
    steps stroke = o == portrait ? drag(161, 326, 161, 126, 10) : drag(300, 196, 300, 71, 10);
    return stroke + stroke + stroke;
}

steps lower_input_panel(orientation o) {
    return tap_category_button(o) + tap_category_button(o);
}

// c indexes the table directly, so it must be one of the category values.
int unit_count(int c) {
    return (int)unit_names()[c].size();
}

} // namespace test
