// `text` lines of a dump: formatting the expected ones and picking out what one step of a paint
// wrote.
#pragma once

#include "names.h"

#include <string>
#include <vector>

std::string TextLine(int left, int top, int right, int bottom, const char *colour, int height,
                     const std::string &text);

// The `text` lines of a dump.
std::vector<std::string> TextLines(const std::vector<std::string> &dump);

// The `text` lines drawn after the source unit's title, the last text of the main screen:
// what the open dropdown wrote. Empty when the dump has no title line.
std::vector<std::string> DropdownLines(const std::vector<std::string> &dump);

// The fields of one `text` line.
struct TextFields
{
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string colour;
    int height = 0;
    std::string text;
};
bool ParseText(const std::string &line, TextFields *out);
