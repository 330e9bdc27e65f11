// The device's off-screen model, for hosts that hand the screen to assistive technology
// (a page's DOM, AT-SPI). The device draws every text itself, so it knows every run of
// text that is on the screen now and where: each run is kept with the surface it was drawn
// on and carried along when a copy of it reaches the screen; a fill or another drawing over
// it takes it away. Windows that mean something by themselves (the edit control, the soft
// keys, the input panel's keys, the taskbar's title and clock) stand in the model as what
// they are instead of as the runs they draw. The program knows nothing of any of it.
//
// Nothing is kept until a host calls access_enable. Call from the device's thread, after
// device_start.
#pragma once

#include "plat/host.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class access_role : uint8_t {
    text,       // a run of text the program drew: a label, a unit, a result
    button,     // a soft key or a key of the input panel
    text_field, // the edit control
    title,      // the taskbar's title of the foreground program
    clock,      // the taskbar's clock
};

struct access_node {
    // The same while the node stays the same thing at the same place (a result row whose
    // value changes keeps its id); hosts use it to update what they built in place.
    uint32_t id = 0;
    access_role role = access_role::text;
    // What the node says, UTF-8: a run's text, a button's label ("Backspace", "Space" for
    // those keys), the field's text, the title, the time.
    std::string name;
    // Where it lies on the screen, in screen pixels.
    screen_rect rect{};
    // The font's height in pixels (0 when not known) and the colours as 0xRRGGBB; the
    // background is what the text was drawn over where the device knows it, else 0xFFFFFFFF.
    int font_height = 0;
    uint32_t color = 0, background = 0xFFFFFFFFu;
    // Text fields only: the caret and the selection, in UTF-16 units of name's text, and
    // whether the field has the keyboard focus.
    int sel_start = 0, sel_end = 0;
    bool focused = false;
    // Buttons only: a soft key the program has switched off.
    bool disabled = false;
};

// Starts keeping the model (once; later calls do nothing). The screen is repainted once
// so that the model holds what it shows.
void access_enable();
bool access_enabled();

// Moves on whenever a snapshot taken now could differ from the last one.
uint64_t access_serial();

// What the screen shows now, in reading order: top to bottom, and left to right within
// a line (runs whose vertical middles fall within each other's height share a line).
std::vector<access_node> access_snapshot();

// A node as one line of text, as tavorin-replay's "model" prints it:
// node ROLE L T R B [#rrggbb H | S E [focus] | disabled] "NAME".
std::string access_line(const access_node &node);

// Activates the node with that id as a finger would: a press and a release at the centre
// of its rectangle. False when the snapshot taken now has no such node.
bool access_activate(uint32_t id);

} // namespace plat
