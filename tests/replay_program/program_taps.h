// Script lines that reach the program's controls, in device screen coordinates: the main
// window's client area starts 26 pixels down, below the taskbar.
#pragma once

#include <string>

enum
{
    kLength = 0,
    kWeight = 1,
    kArea = 2,
    kVolume = 3,
    kTemperature = 4
};

// Portrait: opens the category dropdown and taps row i (all five rows show).
inline std::string ChooseCategory(int i)
{
    return "tap 120 52\ntap 120 " + std::to_string(91 + 42 * i) + "\n";
}

// Portrait: opens the unit dropdown and taps visible row i (unit i while it is unscrolled).
inline std::string ChooseUnit(int i)
{
    return "tap 190 102\ntap 161 " + std::to_string(141 + 42 * i) + "\n";
}

// Landscape: opens the category dropdown and taps visible row i (0..3).
inline std::string ChooseCategoryLandscape(int i)
{
    return "tap 47 49\ntap 100 " + std::to_string(83 + 35 * i) + "\n";
}

// The input panel's button in the middle of the menu bar.
inline const char kKeyboardButtonPortrait[] = "tap 120 387\n";
inline const char kKeyboardButtonLandscape[] = "tap 200 227\n";
