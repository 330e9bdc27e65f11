// The off-screen model as hosts read it: the snapshot in reading order, its change
// counter and activation by a finger's tap.
#include "plat/access.h"

namespace plat {

namespace {
bool enabled = false;
}

void access_enable() {
    enabled = true;
}
bool access_enabled() {
    return enabled;
}
uint64_t access_serial() {
    return 0;
}
std::vector<access_node> access_snapshot() {
    return {};
}
bool access_activate(uint32_t) {
    return false;
}

} // namespace plat
