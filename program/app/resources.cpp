// The program's resource table, as the device looks resources up: the string table, the
// menu-bar data, the high-resolution marker, the bitmaps and the two icon images.
#include "app/resource.h"

#include <windows.h>

// The pictures, embedded at build time from the generated PNG files.
#define EMBEDDED(name)                                                                             \
    extern const unsigned char embed_##name##_png[];                                               \
    extern const unsigned embed_##name##_png_size;
EMBEDDED(bitmap_200)
EMBEDDED(bitmap_201)
EMBEDDED(bitmap_202)
EMBEDDED(bitmap_203)
EMBEDDED(bitmap_204)
EMBEDDED(bitmap_205)
EMBEDDED(bitmap_206)
EMBEDDED(bitmap_207)
EMBEDDED(bitmap_208)
EMBEDDED(bitmap_209)
EMBEDDED(bitmap_210)
EMBEDDED(bitmap_211)
EMBEDDED(bitmap_212)
EMBEDDED(bitmap_213)
EMBEDDED(bitmap_214)
EMBEDDED(bitmap_215)
EMBEDDED(bitmap_216)
EMBEDDED(bitmap_218)
EMBEDDED(icon_101_43)
EMBEDDED(icon_101_21)
#undef EMBEDDED

// The menu bar: pop-up menu id 102 (none exists), two text-only buttons "Clear" (40001,
// string 103) and "Exit" (40000, string 104), enabled, auto-sized, without a menu.
// clang-format off
static const BYTE s_abMenuBar[32] = {
    0x66, 0x00, 0x02, 0x00,
    0xFE, 0xFF, 0x41, 0x9C, 0x04, 0x00, 0x10, 0x00, 0x67, 0x00, 0x00, 0x00, 0xFF, 0xFF,
    0xFE, 0xFF, 0x40, 0x9C, 0x04, 0x00, 0x10, 0x00, 0x68, 0x00, 0x00, 0x00, 0xFF, 0xFF,
};
// clang-format on

// The 16-bit value 1: the program draws for the screen's real resolution.
static const BYTE s_abHiResAware[2] = {0x01, 0x00};

// A string is stored without its terminator; the size is in bytes.
#define PROGRAM_STRING(id, text)                                                                   \
    {RT_STRING, MAKEINTRESOURCEW(id), text, (DWORD)(sizeof(text) - sizeof(WCHAR))},

#define BITMAP_ENTRY(id)                                                                           \
    {RT_BITMAP, MAKEINTRESOURCEW(id), embed_bitmap_##id##_png, embed_bitmap_##id##_png_size},

// clang-format off
extern const RESOURCEENTRY g_aResourceTable[] = {
#include "app/strings.inc"
    {RT_RCDATA, MAKEINTRESOURCEW(IDR_MENUBAR), s_abMenuBar, sizeof(s_abMenuBar)},
    {TEXT("CEUX"), TEXT("HI_RES_AWARE"), s_abHiResAware, sizeof(s_abHiResAware)},
    BITMAP_ENTRY(200)
    BITMAP_ENTRY(201)
    BITMAP_ENTRY(202)
    BITMAP_ENTRY(203)
    BITMAP_ENTRY(204)
    BITMAP_ENTRY(205)
    BITMAP_ENTRY(206)
    BITMAP_ENTRY(207)
    BITMAP_ENTRY(208)
    BITMAP_ENTRY(209)
    BITMAP_ENTRY(210)
    BITMAP_ENTRY(211)
    BITMAP_ENTRY(212)
    BITMAP_ENTRY(213)
    BITMAP_ENTRY(214)
    BITMAP_ENTRY(215)
    BITMAP_ENTRY(216)
    BITMAP_ENTRY(218)
    {RT_ICON, MAKEINTRESOURCEW(IDI_APP), embed_icon_101_43_png, embed_icon_101_43_png_size},
    {RT_ICON, MAKEINTRESOURCEW(IDI_APP), embed_icon_101_21_png, embed_icon_101_21_png_size},
    {NULL, NULL, NULL, 0},
};
// clang-format on
