// Probe lines in client coordinates of the main window and the screen pixels a run probed,
// read back in the same coordinates; taps come from the shared ones, in screen coordinates.
// The main window's client area starts at screen (0, 26) in either orientation, right under
// the taskbar.
#pragma once

#include "replay_run.h"
#include "taps.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

constexpr int kClientTop = 26;

// Orientation of a case: 0 portrait, 1 landscape (the program's column of its tables).
inline const char *RotateLine(int nOrient)
{
    return nOrient == 0 ? "" : "rotate 90\n";
}

// Runs the script and then the "Exit" soft key, so that every run also shows the program
// ending normally after what it painted (a failure is added when it does not).
ReplayRun RunAndExit(const std::string &script, const std::string &suffix = "");

// One probe line for every pixel of the rectangle [left, right) x [top, bottom).
std::string ProbeRect(int left, int top, int right, int bottom);
std::string ProbeAt(int x, int y);

inline test::orientation Orient(int nOrient)
{
    return nOrient == 0 ? test::portrait : test::landscape;
}

using test::choose_category;
using test::down;
using test::drag;
using test::script;
using test::scroll_unit_list_to_end;
using test::tap;
using test::tap_category_button;
using test::tap_category_row;
using test::tap_entry_field;
using test::tap_unit_button;
using test::tap_unit_row;
using test::up;

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};

std::ostream &operator<<(std::ostream &os, const Rgb &c);

// Looks of the skin's pictures: the closed buttons and the category rows are dark grey, the
// open buttons and pressed rows blue, the portrait unit rows light, the landscape rows a
// mid grey.
bool IsDarkGrey(Rgb c);
bool IsBlue(Rgb c);
bool IsWhite(Rgb c);
bool IsLight(Rgb c);
bool IsMidGrey(Rgb c);

// The pixels of every `probe` line of a run, by client coordinates; a point probed twice
// keeps its last value.
class ProbedScreen
{
  public:
    explicit ProbedScreen(const ReplayRun &run);
    // The pixel at client (x, y); fails the test when the run did not probe it.
    Rgb At(int x, int y) const;

  private:
    std::map<std::pair<int, int>, Rgb> m_pixels;
};

// The first and last y of a column whose pixels have colour c, and how many there are;
// top is -1 when none has.
struct ColumnSpan
{
    int nTop = -1;
    int nBottom = -1;
    int nCount = 0;
};
ColumnSpan SpanOf(const ProbedScreen &screen, int x, int yFrom, int yTo, Rgb c);
