// tavorin: the converter on a device shown in a window of the desktop. Catches the ending
// signals first, reads the device's options, refuses a registry file that is not a readable
// regular file and a folder of device files without the fonts, opens the display, starts
// the device on the SDL host and runs the program.
#include "first_frame.h"
#include "options.h"
#include "sdl_host.h"
#include "signals.h"

#include <cstdio>

int main(int argc, char **argv) {
    // From the first moment on, an ending signal asks the program to end (it is seen once
    // the device waits) instead of killing the process where it stands.
    tavorin_sdl::catch_end_signals();
    tavorin_sdl::options opts;
    std::string error;
    switch (tavorin_sdl::parse_options(argc, argv, &opts, &error)) {
    case tavorin_sdl::parse_outcome::help:
        std::fputs(tavorin_sdl::usage_text().c_str(), stdout);
        return 0;
    case tavorin_sdl::parse_outcome::bad:
        std::fprintf(stderr, "tavorin: %s (see tavorin --help)\n", error.c_str());
        return 2;
    case tavorin_sdl::parse_outcome::run:
        break;
    }
    // A FIFO or a device is refused at once, not waited on.
    switch (opts.registry_file.empty() ? plat::file_check::regular
                                       : plat::check_regular_file(opts.registry_file)) {
    case plat::file_check::regular:
        break;
    case plat::file_check::unreadable:
        std::fprintf(stderr, "tavorin: cannot read the registry file '%s'\n",
                     opts.registry_file.c_str());
        return 2;
    case plat::file_check::not_regular:
        std::fprintf(stderr, "tavorin: the registry file '%s' is not a regular file\n",
                     opts.registry_file.c_str());
        return 2;
    }

    std::string files_dir = plat::standard_files_dir();
    std::string fonts = plat::device_fonts_problem(files_dir);
    if (!fonts.empty()) {
        std::fprintf(stderr, "tavorin: %s\n", fonts.c_str());
        return 1;
    }

    tavorin_sdl::sdl_host host;
    if (!host.init_video(&error)) {
        std::fprintf(stderr, "tavorin: %s\n", error.c_str());
        return 1;
    }

    plat::device_options device;
    device.rotation = opts.rotation;
    device.registry_file = opts.registry_file;
    device.default_vibration_settings = true;
    device.shared_instances = true;
    device.files_dir = files_dir;

    plat::device_start(host, device);
    if (!host.open_window(opts.scale, &error)) {
        std::fprintf(stderr, "tavorin: %s\n", error.c_str());
        return 1;
    }
    tavorin_sdl::note_program_started();
    int rc = plat::device_run_program();
    host.shut_down();
    return rc;
}
