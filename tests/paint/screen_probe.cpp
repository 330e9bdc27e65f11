// Client-coordinate probe lines and the parsing of `probe` output.
#include "screen_probe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace
{

// Adds kClientTop to y alone, so client (5, 10) is written as "5 36". The ProbedScreen constructor
// subtracts the same constant, and the two have to stay in step.
std::string Line(const char *command, int x, int y)
{
    return std::string(command) + " " + std::to_string(x) + " " + std::to_string(y + kClientTop) +
           "\n";
}

} // namespace

ReplayRun RunAndExit(const std::string &script, const std::string &suffix)
{
    ReplayRun run = RunReplay(script + "softkey right\n", suffix);
    // The empty test comes first because back() on an empty vector is undefined.
    if (run.lines.empty() || run.lines.back() != "exit 0")
        ADD_FAILURE() << "the program did not exit normally:\n" << run.Text();
    return run;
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

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    // A normal colour needs 8 bytes with its terminator. The -1 components that At returns print
    // as eight digits each, and snprintf cuts that text to 15 characters.
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return os << buf;
}

namespace
{

bool IsGrey(Rgb c)
{
    // All three pairs are needed: (100, 108, 116) passes the first two but differs by 16 from red
    // to blue.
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
    // Bounding red is enough, since IsGrey keeps green and blue within 8 of it.
    return IsGrey(c) && c.r >= 110 && c.r <= 180;
}

ProbedScreen::ProbedScreen(const ReplayRun &run)
{
    for (const std::string &line : run.lines)
    {
        int x, y;
        unsigned rgb;
        // Requiring three fields skips the other output lines. "probe 5 36 #4a4c4a" is stored
        // under (5, 10) as {74, 76, 74}.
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
        // ADD_FAILURE lets the test go on, so a value is still needed; -1 equals no colour parsed
        // from six hex digits.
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
        // A negative nTop means no match so far. Gaps do not end the span, they only leave nCount
        // smaller than nBottom - nTop + 1.
        if (span.nTop < 0) span.nTop = y;
        span.nBottom = y;
        span.nCount++;
    }
    return span;
}
