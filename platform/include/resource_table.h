// The table through which the device finds the program's resources: the device has no
// resource compiler, so each program defines this table instead. Included by windows.h.
#pragma once

// The program's resources as the device finds them: one entry per resource, the list ended
// by an entry whose pData is null. Types and names are integer ids (MAKEINTRESOURCEW) or
// strings. RT_STRING entries hold one string each, UTF-16 without a terminator. RT_BITMAP
// entries hold a PNG of the bitmap. RT_ICON entries named by the icon's id hold one PNG per
// image size. Other types are raw bytes.
typedef struct tagRESOURCEENTRY
{
    LPCWSTR pszType;
    LPCWSTR pszName;
    const void *pData;
    DWORD cbData;
} RESOURCEENTRY;

// Defined by the program; the device reads it through the instance handle it passes to WinMain.
extern const RESOURCEENTRY g_aResourceTable[];
