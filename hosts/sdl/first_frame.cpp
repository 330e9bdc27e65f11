// Reports the first presented frame and the program's first screen, as first_frame.h describes.
#include "first_frame.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

namespace tavorin_sdl {

namespace {
// Prints, at most once each, when the first frame and the first frame after the program's start
// were handed over; note_program_started sets the flag that note_frame_presented tests.
bool program_started = false;

void report(const char *what) {
    const char *report = SDL_getenv("TAVORIN_REPORT_FIRST_FRAME");
    if (!report || !*report) return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "tavorin: %s presented at %.3f ms\n", what,
                 now.tv_sec * 1e3 + now.tv_nsec / 1e6);
}
} // namespace

void note_frame_presented() {
    static bool noted_first = false, noted_program = false;
    if (!noted_first) {
        noted_first = true;
        report("first frame");
    }
    // One call can print both lines, when the program started before any frame was shown.
    if (program_started && !noted_program) {
        noted_program = true;
        report("program's first screen");
    }
}

void note_program_started() {
    program_started = true;
}

} // namespace tavorin_sdl
