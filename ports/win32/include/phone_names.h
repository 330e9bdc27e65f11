// The few names of the phone's windows.h that the desktop's lacks or defines otherwise,
// written from the phone SDK's documentation. Included after the compiler's own windows.h.
#pragma once

// The phone's WinMain takes its command line as Unicode text.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nShowCmd);

extern "C" void NKDbgPrintfW(LPCWSTR lpszFmt, ...);

#define DMDO_0 0
// The phone's orientation values are single bits, and its orientation field flag differs.
#undef DMDO_270
#define DMDO_270 4
#undef DM_DISPLAYORIENTATION
#define DM_DISPLAYORIENTATION 0x00800000L

#define CLEARTYPE_COMPAT_QUALITY 6

// The window procedure's slot; the desktop's 64-bit headers name it only GWLP_WNDPROC.
#ifndef GWL_WNDPROC
#define GWL_WNDPROC (-4)
#endif

#include <resource_table.h>
