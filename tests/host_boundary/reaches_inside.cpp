// A host that reaches past the host interface into the window manager. Built only by the
// test beside it, which expects the build to fail for want of the header.
#include "plat/host.h"
#include "user/hooks.h"

int reaches_inside() {
    plat::request_loop_stop();
    return 0;
}
