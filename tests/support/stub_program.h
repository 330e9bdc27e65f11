// The program the device tests link in place of the converter: a WinMain that returns 0 at
// once and one resource table holding what the device, GDI and shell tests look up. The
// ids below name its entries.
#pragma once

#include "windows.h"

namespace test::stub {

// RT_STRING 1, "Tavorin"; 103 "Clear" and 104 "Exit", the menu bar's labels.
constexpr UINT kTitleString = 1;
// RT_ICON 101 twice: a 21-pixel and a 43-pixel PNG header, which is all the icon lookup reads.
constexpr UINT kIcon = 101;
extern const unsigned char kIconLarge[24];
// RT_RCDATA menu bars: "Clear" (40001) left and "Exit" (40000) right; the same with the left
// key disabled; one that says it has two buttons but holds one; one too short for a header.
constexpr UINT kMenuBar = 102;
constexpr UINT kMenuBarLeftDisabled = 110;
constexpr UINT kMenuBarTruncated = 111;
constexpr UINT kMenuBarTooShort = 112;
// RT_BITMAP 300, a 3 x 2 PNG; 301, a PNG signature followed by nothing a decoder can use.
constexpr UINT kBitmap3x2 = 300;
constexpr UINT kBitmapCorrupt = 301;
// The named resource CEUX/HI_RES_AWARE, three bytes.

} // namespace test::stub
