// Formatting and parsing of the dump's `text` lines.
#include "dump_text.h"

#include <cstdio>
#include <sstream>

// The name goes between the quotes unescaped, which ParseText can undo because it strips just the
// outer pair.
std::string TextLine(int left, int top, int right, int bottom, const char *colour, int height,
                     const std::string &text)
{
    std::ostringstream s;
    s << "text " << left << " " << top << " " << right << " " << bottom << " " << colour << " "
      << height << " \"" << text << "\"";
    return s.str();
}

std::vector<std::string> TextLines(const std::vector<std::string> &dump)
{
    std::vector<std::string> out;
    for (const std::string &l : dump)
        if (l.rfind("text ", 0) == 0) out.push_back(l);
    return out;
}

std::vector<std::string> DropdownLines(const std::vector<std::string> &dump)
{
    std::vector<std::string> lines = TextLines(dump);
    for (size_t i = 0; i < lines.size(); i++)
    {
        // The title's box in portrait, then in landscape. Unit name, colour and height are left
        // out of the match, so a shrunk title is found too.
        if (lines[i].rfind("text 147 56 211 90 ", 0) == 0 ||
            lines[i].rfind("text 290 3 363 37 ", 0) == 0)
            return std::vector<std::string>(lines.begin() + i + 1, lines.end());
    }
    return {};
}

// On false, some fields of out may already be overwritten.
bool ParseText(const std::string &line, TextFields *out)
{
    char colour[16];
    int consumed = 0;
    // %n does not count towards the six conversions; the blank before it moves consumed on to the
    // opening quote.
    if (std::sscanf(line.c_str(), "text %d %d %d %d %15s %d %n", &out->left, &out->top, &out->right,
                    &out->bottom, colour, &out->height, &consumed) != 6)
        return false;
    out->colour = colour;
    std::string rest = line.substr(consumed);
    // The size check stops a lone quote from serving as both ends.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return false;
    out->text = rest.substr(1, rest.size() - 2);
    return true;
}
