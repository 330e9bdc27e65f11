// windows.h as the program sees it on desktop Windows: the compiler's own header, the
// phone's names the desktop lacks, and the calls whose phone behaviour the desktop lacks
// routed by name to the shim (shim_calls.h).
#pragma once

// The desktop declares WinMain with an ANSI command line; the phone's takes Unicode text,
// so the desktop's declaration is moved out of the way under another name.
#define WinMain DesktopWinMain
#include_next <windows.h>
#undef WinMain

#include "phone_names.h"
#include "shim_calls.h"
