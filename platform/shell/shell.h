// What the shell offers the rest of the platform: starting its windows on a new device,
// placing them after the screen turns, and the soft keys for hosts and scripts.
// Internal to the platform.
#pragma once

#include "plat/access.h"

#include <vector>

namespace plat {

// Creates the taskbar, the menu bar strip and the input panel (lowered), sets the work area.
void shell_start();

// The screen has turned: put the shell's windows in their places on the new screen and set
// the new work area. The device then fits full-width windows and broadcasts the change.
void shell_layout();

// Taps the left (0) or right (1) soft key of the menu bar in front.
void shell_softkey(int which);

// The shell's part of the off-screen model (see shell_internal.h), and whether a window is
// one of the shell's own, whose texts those nodes stand for.
void shell_access_nodes(std::vector<access_node> &out);

// Whether the input panel is raised, for the dump and tests.
bool shell_sip_up();

// Joins this device to the single-instance lookups of the user's other interactive devices
// (private Unix socket). Called by device_start when the options ask for it.
void shell_share_instances();

// The program has made its main window and waits for input, or has ended: the next start
// of the user's devices may go on (see instances.cpp). device_run_program calls it.
void shell_start_finished();

} // namespace plat
