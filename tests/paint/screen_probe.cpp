// Client-coordinate script lines and the parsing of `probe` output.
#include "screen_probe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace
{

std::string Line(const char *command, int x, int y)
{
    return std::string(command) + " " + std::to_string(x) + " " + std::to_string(y + kClientTop) +
           "\n";
}

} // namespace

ReplayRun RunAndExit(const std::string &script, const std::string &suffix)
{
    ReplayRun run = RunReplay(script + "softkey right\n", suffix);
    if (run.lines.empty() || run.lines.back() != "exit 0")
        ADD_FAILURE() << "the program did not exit normally:\n" << run.Text();
    return run;
}

std::string TapAt(int x, int y)
{
    return Line("tap", x, y);
}

std::string DownAt(int x, int y)
{
    return Line("down", x, y);
}

std::string UpAt(int x, int y)
{
    return Line("up", x, y);
}

std::string DragAt(int x1, int y1, int x2, int y2, int nMoves)
{
    return "drag " + std::to_string(x1) + " " + std::to_string(y1 + kClientTop) + " " +
           std::to_string(x2) + " " + std::to_string(y2 + kClientTop) + " " +
           std::to_string(nMoves) + "\n";
}

std::string ProbeAt(int x, int y)
{
    return Line("probe", x, y);
}

std::string ProbeRect(int left, int top, int right, int bottom)
{
    std::string s;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            s += ProbeAt(x, y);
    return s;
}

std::string TapCategoryButton(int nOrient)
{
    return nOrient == 0 ? TapAt(120, 26) : TapAt(47, 23);
}

std::string TapUnitButton(int nOrient)
{
    return nOrient == 0 ? TapAt(190, 76) : TapAt(340, 23);
}

std::string TapCategoryRow(int nOrient, int nRow)
{
    return nOrient == 0 ? TapAt(120, 65 + 42 * nRow) : TapAt(100, 57 + 35 * nRow);
}

std::string TapUnitRow(int nOrient, int nRow)
{
    return nOrient == 0 ? TapAt(161, 115 + 42 * nRow) : TapAt(300, 57 + 35 * nRow);
}

std::string ChooseCategoryIn(int nOrient, int nCategory)
{
    std::string s = TapCategoryButton(nOrient);
    if (nOrient == 1 && nCategory == 4)
        return s + DragAt(300, 150, 300, 100, 5) + TapCategoryRow(nOrient, 3);
    return s + TapCategoryRow(nOrient, nCategory);
}

std::string ScrollUnitListToEnd(int nOrient)
{
    // Each stroke starts and ends inside the open list and the client area; three of them
    // carry every list past its end, where the offset stops.
    std::string stroke =
        nOrient == 0 ? DragAt(161, 300, 161, 100, 10) : DragAt(300, 170, 300, 45, 10);
    return stroke + stroke + stroke;
}

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return os << buf;
}

namespace
{

bool IsGrey(Rgb c)
{
    return std::abs(c.r - c.g) <= 8 && std::abs(c.g - c.b) <= 8 && std::abs(c.r - c.b) <= 8;
}

} // namespace

bool IsDarkGrey(Rgb c)
{
    return IsGrey(c) && c.r < 100 && c.g < 100 && c.b < 100;
}

bool IsBlue(Rgb c)
{
    return c.b >= 120 && c.b >= c.r + 80 && c.b >= c.g + 40;
}

bool IsWhite(Rgb c)
{
    return c.r >= 240 && c.g >= 240 && c.b >= 240;
}

bool IsLight(Rgb c)
{
    return IsGrey(c) && c.r >= 200 && c.g >= 200 && c.b >= 200;
}

bool IsMidGrey(Rgb c)
{
    return IsGrey(c) && c.r >= 110 && c.r <= 180;
}

ProbedScreen::ProbedScreen(const ReplayRun &run)
{
    for (const std::string &line : run.lines)
    {
        int x, y;
        unsigned rgb;
        if (std::sscanf(line.c_str(), "probe %d %d #%x", &x, &y, &rgb) == 3)
            m_pixels[{x, y - kClientTop}] =
                Rgb{int(rgb >> 16), int((rgb >> 8) & 0xff), int(rgb & 0xff)};
    }
}

Rgb ProbedScreen::At(int x, int y) const
{
    auto it = m_pixels.find({x, y});
    if (it == m_pixels.end())
    {
        ADD_FAILURE() << "client pixel (" << x << ", " << y << ") was not probed";
        return Rgb{-1, -1, -1};
    }
    return it->second;
}

ColumnSpan SpanOf(const ProbedScreen &screen, int x, int yFrom, int yTo, Rgb c)
{
    ColumnSpan span;
    for (int y = yFrom; y < yTo; y++)
    {
        if (screen.At(x, y) != c) continue;
        if (span.nTop < 0) span.nTop = y;
        span.nBottom = y;
        span.nCount++;
    }
    return span;
}
