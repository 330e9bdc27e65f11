// See session_bus.h. libdbus takes an unset address as "the runtime folder's bus socket,
// else autolaunch"; an address of the "disabled:" kind (which GLib also knows) makes every
// connection to the session bus fail at once instead.
#include "session_bus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace tavorin_sdl {

void keep_session_bus_unlaunched() {
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st;
        std::string socket = std::string(runtime) + "/bus";
        if (stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace tavorin_sdl
