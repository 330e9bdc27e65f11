// What a user does on the program's screen, in client coordinates of the main window.
#pragma once

#include "device_session.h"

// Centre of the category button and of the unit button.
POINT CategoryButtonPoint(int nOrient);
POINT UnitButtonPoint(int nOrient);
// Centre of visible row i of the category or unit dropdown.
POINT CategoryRowPoint(int nOrient, int i);
POINT UnitRowPoint(int nOrient, int i);

// Opens the category dropdown and taps the category's row (portrait: all five rows show;
// landscape: the list is scrolled one row first for the last category).
void SelectCategory(DeviceSession &session, int nCategory);

// Lowers the input panel so that the main window has its full height (348 pixels in
// portrait, 188 in landscape), by opening and closing the category dropdown.
void LowerInputPanel(DeviceSession &session);

// Empties the entry field and forgets a pending swallowed backspace.
void ResetEntry(DeviceSession &session);
