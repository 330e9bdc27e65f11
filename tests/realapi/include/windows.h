// The compiler's own windows.h, then the few names of the phone's windows.h that the
// desktop lacks or defines otherwise, written from the phone SDK's documentation. The
// phone's own headers (aygshell.h, imaging.h, immvibe.h) and the resource table's type come
// from the device's public headers, found after the compiler's.
#pragma once

// The desktop declares WinMain with an ANSI command line; the phone's takes Unicode text,
// so the desktop's declaration is moved out of the way under another name.
#define WinMain DesktopWinMain
#include_next <windows.h>
#undef WinMain

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine,
                   int nShowCmd);

extern "C" void NKDbgPrintfW(LPCWSTR lpszFmt, ...);

#define DMDO_0 0
// The phone's orientation values are single bits, and its orientation field flag differs.
#undef DMDO_270
#define DMDO_270 4
#undef DM_DISPLAYORIENTATION
#define DM_DISPLAYORIENTATION 0x00800000L

#define CLEARTYPE_COMPAT_QUALITY 6

#include <resource_table.h>
