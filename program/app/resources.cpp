// The program's resource table, as the device looks resources up: the string table, the
// menu-bar data, the high-resolution marker, the bitmaps and the two icon images.
#include "app/resource.h"
#include "render/bitmaps.h"

#include <windows.h>

// The pictures, embedded at build time from the generated PNG files of bitmaps.inc and
// icons.inc. Each bitmap row's id is the one its name has for the paint code.
#define PROGRAM_BITMAP(id, name)                                                                   \
    extern const unsigned char embed_bitmap_##id##_png[];                                          \
    extern const unsigned embed_bitmap_##id##_png_size;                                            \
    static_assert(name == id, #name " has another id in bitmaps.inc than in render/bitmaps.h");
#define PROGRAM_ICON(id, name, size)                                                               \
    extern const unsigned char embed_icon_##id##_##size##_png[];                                   \
    extern const unsigned embed_icon_##id##_##size##_png_size;                                     \
    static_assert(name == id, #name " has another id in icons.inc than in app/resource.h");
#include "app/bitmaps.inc"
#include "app/icons.inc"
#undef PROGRAM_BITMAP
#undef PROGRAM_ICON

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

#define PROGRAM_BITMAP(id, name)                                                                   \
    {RT_BITMAP, MAKEINTRESOURCEW(id), embed_bitmap_##id##_png, embed_bitmap_##id##_png_size},
#define PROGRAM_ICON(id, name, size)                                                               \
    {RT_ICON, MAKEINTRESOURCEW(id), embed_icon_##id##_##size##_png,                                \
     embed_icon_##id##_##size##_png_size},

// clang-format off
extern const RESOURCEENTRY g_aResourceTable[] = {
#include "app/strings.inc"
    {RT_RCDATA, MAKEINTRESOURCEW(IDR_MENUBAR), s_abMenuBar, sizeof(s_abMenuBar)},
    {TEXT("CEUX"), TEXT("HI_RES_AWARE"), s_abHiResAware, sizeof(s_abHiResAware)},
#include "app/bitmaps.inc"
#include "app/icons.inc"
    {NULL, NULL, NULL, 0},
};
// clang-format on
#undef PROGRAM_STRING

// No two rows of the string table share an id: LoadStringW would only ever find the first.
#define PROGRAM_STRING(id, text) id,
static constexpr int s_anStringIds[] = {
#include "app/strings.inc"
};
#undef PROGRAM_STRING

static constexpr bool StringIdsUnique()
{
    for (size_t i = 0; i < sizeof(s_anStringIds) / sizeof(s_anStringIds[0]); i++)
        for (size_t j = 0; j < i; j++)
            if (s_anStringIds[i] == s_anStringIds[j]) return false;
    return true;
}
static_assert(StringIdsUnique(), "two rows of strings.inc share an id");
