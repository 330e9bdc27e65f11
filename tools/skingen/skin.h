// The skin pictures: which picture of the lists each drawing is, its size,
// and the function that draws it. main.cpp writes, checks and previews them
// from this table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "pictures.h"

namespace skin {

struct Asset {
    Picture picture;
    int width;
    int height;
    std::function<Canvas()> draw;

    Folder folder() const { return folder_of(picture); }
    std::string name() const { return file_name_of(picture); } // inside its folder
    // RGBA for the device's files, RGB for the program's resources.
    bool with_alpha() const { return folder() == Folder::Device; }
};

// Every picture the generator writes, in a fixed order.
std::vector<Asset> all_assets();

// The five category glyphs, 50 x 50, on transparency.
enum class Glyph { Length, Weight, Area, Volume, Temperature };
Canvas draw_glyph(Glyph glyph, bool pressed);

// Dropdown row backgrounds and shadows.
enum class RowLook { Dark, Light, Mid };
enum class RowState { Normal, Focus, Press };
Canvas draw_row(int width, int height, RowLook look, RowState state);
Canvas draw_shadow(int width, int height);

// The header texture colour at header pixel (x, y) of a header h rows high;
// the buttons read it for the corners that show the header behind them.
Rgba header_colour(int x, int y, int h);
Canvas draw_header(int width, int height);

// A rounded button bar. Pixels outside the rounded shape take
// backdrop(x, y) in the bar's own coordinates.
using Backdrop = std::function<Rgba(int x, int y)>;
Canvas draw_button(int width, int height, bool open, const Backdrop &backdrop);

Canvas draw_solid(int width, int height, const Rgba &colour);
Canvas draw_entry_frame(int width, int height, const Backdrop &backdrop);
// The application icon at any size: on black for the program's resources, or on
// transparency for the desktop's icon themes.
Canvas draw_app_icon(int size, bool on_black = true);
// The same motif on a square filled to its edges, for launchers that cut their own shape
// out of it: the motif stays inside the circle of 0.4 of the size about the centre.
Canvas draw_maskable_icon(int size);
// The same icon as an SVG document, from the layout of its large sizes.
std::string app_icon_svg();

} // namespace skin
