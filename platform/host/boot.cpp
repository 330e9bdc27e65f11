// Boots the device on a host and runs the program on it: device_start (screen, the system
// window classes, the shell's windows, the registry, the single-instance link when asked
// for), device_run_program (WinMain with the program's instance; the windows created while
// it runs belong to the program; the next start of the user's devices waits until its
// loop first idles) and device_run_until_idle.
#include "device/device.h"
#include "edit/edit.h"
#include "host/dump.h"
#include "registry/registry.h"
#include "shell/shell.h"
#include "user/hooks.h"

namespace plat {

void device_start(host &h, const device_options &options) {
    device_init(h, options);
    set_rotation_request_handler([](int degrees) { input_rotate(degrees); });
    dump_start();
    edit_register_class();
    shell_start();
    if (!options.registry_file.empty())
        registry_load_file(options.registry_file);
    else if (options.default_vibration_settings)
        registry_set_defaults();
    if (options.shared_instances) shell_share_instances();
    run_until_idle();
}

int device_run_program() {
    static WCHAR command_line[1] = {0};
    set_program_running(true);
    // The first time the program's loop has nothing to do, its main window exists.
    on_idle(shell_start_finished);
    int code = WinMain(program_instance(), nullptr, command_line, SW_SHOW);
    set_program_running(false);
    shell_start_finished();
    return code;
}

void device_run_until_idle() {
    run_until_idle();
}

} // namespace plat
