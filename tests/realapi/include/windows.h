// The compiler's own windows.h, then the few names of the phone's windows.h that the
// desktop lacks or defines otherwise (the Windows port's phone_names.h, found after the
// compiler's headers). The phone's own headers (aygshell.h, imaging.h, immvibe.h) and the
// resource table's type come from the device's public headers, found after those.
#pragma once

// The desktop declares WinMain with an ANSI command line; the phone's takes Unicode text,
// so the desktop's declaration is moved out of the way under another name.
#define WinMain DesktopWinMain
#include_next <windows.h>
#undef WinMain

#include <phone_names.h>
