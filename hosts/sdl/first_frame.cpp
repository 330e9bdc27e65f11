// Reports the first presented frame once, as first_frame.h describes.
#include "first_frame.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

namespace tavorin_sdl {

void note_frame_presented() {
    static bool noted = false;
    if (noted) return;
    noted = true;
    const char *report = SDL_getenv("TAVORIN_REPORT_FIRST_FRAME");
    if (!report || !*report) return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "tavorin: first frame presented at %.3f ms\n",
                 now.tv_sec * 1e3 + now.tv_nsec / 1e6);
}

} // namespace tavorin_sdl
