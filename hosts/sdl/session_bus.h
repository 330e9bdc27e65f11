// The desktop's session bus as the window uses it. The window talks to a session bus only
// through libraries (SDL's input method and screen saver calls, the accessibility switch);
// when the session has none, libdbus would start one for the display ("autolaunch"), a
// daemon that outlives the window. The window leaves a session without a bus without one.
#pragma once

namespace tavorin_sdl {

// When neither DBUS_SESSION_BUS_ADDRESS nor the runtime folder's bus socket names a
// session bus, sets DBUS_SESSION_BUS_ADDRESS to an address that connects nowhere, so no
// library of this process starts a bus of its own. Call before SDL_Init.
void keep_session_bus_unlaunched();

} // namespace tavorin_sdl
