// Start-up timing for the benchmarks: with TAVORIN_REPORT_FIRST_FRAME set and not empty,
// the first frame the window hands to the display is reported once on standard error as
// "tavorin: first frame presented at T ms", and the first one handed over after the program
// started, the program's first screen, once as "tavorin: program's first screen presented at
// T ms", T on the monotonic clock, which a measuring parent compares with the moment it
// started the program.
#pragma once

namespace tavorin_sdl {

// Called after each frame is handed to the display.
void note_frame_presented();

// Called as the program starts to run on the device.
void note_program_started();

} // namespace tavorin_sdl
