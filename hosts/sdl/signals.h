// The signals that ask a desktop program to end (SIGTERM, SIGINT, SIGHUP) turned into bytes
// on a pipe, so the host's wait sees them as it sees input and the program ends through its
// own tear-down instead of being killed where it stands.
#pragma once

namespace tavorin_sdl {

// Installs the handlers; returns the pipe's read end (-1 when no pipe could be made, and the
// signals keep their default action).
int catch_end_signals();

// Empties the pipe; true when a signal had arrived since the last call.
bool take_end_signals();

} // namespace tavorin_sdl
