// Keeps a lost wakeup from ending the window host. SDL ends its event wait for an event
// pushed from another thread by sending a message to its window over a second display
// connection; when that message reaches the X server after the window has gone (the waker
// fired as the program was ending), Xlib's default handler would exit the process with 1.
#pragma once

namespace tavorin_sdl {

// On X11, ignores BadWindow errors of SendEvent requests and hands every other error to
// the handler that was there before. Does nothing on other video drivers.
void ignore_lost_wakeups();

} // namespace tavorin_sdl
