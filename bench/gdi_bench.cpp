// GDI costs the program pays at every paint: drawing a result text, creating and freeing a
// font, loading and blitting a resource bitmap, and a paint-shaped mix of them into a
// 400 x 400 back buffer, each beside the floor (a memset plus a memcpy of that buffer).
// Links plat_gdi alone, so it brings the two program symbols the device refers to and binds
// the device to a host that does nothing, with the build's device files for its fonts.
#include "bench_host.h"
#include "device/device.h"
#include "windows.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <vector>

// A small 3 x 2 RGB PNG as the one bitmap resource, stretched like a scroll bar thumb.
static const unsigned char kThumbPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12, 0x16, 0xf1,
    0x4d, 0x00, 0x00, 0x00, 0x17, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xc0,
    0x00, 0xc1, 0x5c, 0x22, 0x72, 0x1a, 0x46, 0x36, 0x6e, 0x01, 0x51, 0x00, 0x33, 0x59, 0x04, 0xc0,
    0x5c, 0x9b, 0xe1, 0x8c, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// The extern gives this const array external linkage, so the device library can link to it. Id 207
// is the one BM_LoadStretchDeleteBitmap asks for, and the null entry marks the end.
extern const RESOURCEENTRY g_aResourceTable[] = {
    {RT_BITMAP, MAKEINTRESOURCEW(207), kThumbPng, sizeof kThumbPng},
    {nullptr, nullptr, nullptr, 0},
};
// Present to satisfy the linker; main below runs the benchmarks directly and does not start a
// program.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    return 0;
}

namespace
{

// The caller owns the font and must select it out of its DC before deleting it. The zeroed
// LOGFONTW leaves the other fields at their defaults and also ends the face name, as the loop
// stops before copying the terminator.
HFONT PaintFont(LONG height)
{
    LOGFONTW lf = {};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_COMPAT_QUALITY;
    const char *face = "Tahoma";
    for (int i = 0; face[i]; ++i)
        lf.lfFaceName[i] = (WCHAR)face[i];
    return CreateFontIndirectW(&lf);
}

struct BackBuffer
{
    BackBuffer()
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 400, 400);
        SelectObject(dc, bitmap);
        SetBkMode(dc, TRANSPARENT);
    }
    HDC dc;
    HBITMAP bitmap;
};

// Built on the first call, from inside a benchmark and so after device_init in main. The
// benchmarks share this one DC, so each puts back the font or pen it selected; text colour carries
// over and is set before drawing.
BackBuffer &Back()
{
    static BackBuffer back;
    return back;
}

void BM_Floor(benchmark::State &state)
{
    std::vector<unsigned char> a(400 * 400 * 4), b(400 * 400 * 4);
    int n = 0;
    for (auto _ : state)
    {
        // The fill byte changes on each pass, and memset keeps just its low eight bits, so the
        // values repeat after 256 passes. Each buffer holds 400 * 400 * 4 = 640,000 bytes.
        std::memset(a.data(), n++, a.size());
        std::memcpy(b.data(), a.data(), b.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor);

void BM_DrawTextResultValue(benchmark::State &state)
{
    HDC dc = Back().dc;
    // Created and selected outside the loop, so the timing covers drawing alone. The rectangle can
    // be reused because DrawTextW changes it only when asked to calculate a size.
    HFONT font = PaintFont(20);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT rc = {0, 99, 165, 130};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DrawTextW(dc, u"1234.56789", -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_RIGHT));
    SelectObject(dc, old);
    DeleteObject(font);
}
BENCHMARK(BM_DrawTextResultValue);

void BM_CreateSelectDeleteFont(benchmark::State &state)
{
    HDC dc = Back().dc;
    for (auto _ : state)
    {
        HFONT font = PaintFont(20);
        HGDIOBJ old = SelectObject(dc, font);
        // The old font goes back first, because a font must not be deleted while a DC has it
        // selected. No text is drawn, so glyph work put off until drawing is not in this figure.
        SelectObject(dc, old);
        DeleteObject(font);
    }
}
BENCHMARK(BM_CreateSelectDeleteFont);

void BM_LoadStretchDeleteBitmap(benchmark::State &state)
{
    HDC dc = Back().dc;
    for (auto _ : state)
    {
        HBITMAP bm = LoadBitmapW(nullptr, MAKEINTRESOURCEW(207));
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, bm);
        // Stretches 3 x 2 source pixels to 4 x 221, so each source row has to cover about 110 rows
        // of the destination.
        StretchBlt(dc, 235, 100, 4, 221, mem, 0, 0, 3, 2, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bm);
    }
}
BENCHMARK(BM_LoadStretchDeleteBitmap);

// The shape of a full paint: fill, nine rows of lines, shrink-to-fit names and values, a
// title, bitmaps blitted, and the copy of the window's part to a second buffer.
void BM_PaintShaped(benchmark::State &state)
{
    HDC dc = Back().dc;
    HDC window = CreateCompatibleDC(nullptr);
    HBITMAP window_bits = CreateCompatibleBitmap(window, 240, 348);
    SelectObject(window, window_bits);
    HBITMAP header = CreateCompatibleBitmap(dc, 240, 53),
            button = CreateCompatibleBitmap(dc, 235, 41);
    const WCHAR *names[] = {u"Kilometre", u"Metre", u"Centimetre", u"Millimetre",   u"Mile",
                            u"Yard",      u"Foot",  u"Inch",       u"Nautical mile"};
    for (auto _ : state)
    {
        RECT all = {0, 0, 400, 400};
        FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(30, 30, 30));
        HGDIOBJ old_pen = SelectObject(dc, pen);
        HFONT font = PaintFont(20);
        HGDIOBJ old_font = SelectObject(dc, font);
        for (int i = 0; i < 9; ++i)
        {
            // Rows are 31 pixels high: the first starts at 99 and the ninth at 99 + 31 * 8 = 347,
            // ending at 378, inside the 400-pixel buffer.
            int y = 99 + 31 * i;
            MoveToEx(dc, 0, y, nullptr);
            LineTo(dc, 400, y);
            SetTextColor(dc, RGB(100, 100, 100));
            SIZE size;
            // With a null fit pointer the maximum extent of 0 is ignored, and size receives the
            // width of the whole name.
            GetTextExtentExPointW(dc, names[i], lstrlenW(names[i]), 0, nullptr, nullptr, &size);
            // Height 20 has just been measured, so the search starts at 19 and stops at the first
            // height whose text fits the 60 pixels between 175 and 235. If 16 is the first to fit,
            // four fonts are created. The h > 0 test ends the loop even when nothing fits.
            for (LONG h = 19; size.cx > 60 && h > 0; --h)
            {
                HFONT smaller = PaintFont(h);
                // The smaller font is selected before the previous one is deleted, so font names
                // the selected font at every measurement and just one is left to free.
                SelectObject(dc, smaller);
                DeleteObject(font);
                font = smaller;
                GetTextExtentExPointW(dc, names[i], lstrlenW(names[i]), 0, nullptr, nullptr, &size);
            }
            RECT name = {175, y, 235, y + 31};
            DrawTextW(dc, names[i], -1, &name, DT_SINGLELINE | DT_VCENTER);
            // Made for every row, shrunk or not: the value is drawn at height 20, and the next
            // name must be measured from that height again.
            HFONT next = PaintFont(20);
            SelectObject(dc, next);
            DeleteObject(font);
            font = next;
            SetTextColor(dc, RGB(255, 255, 255));
            RECT value = {0, y, 165, y + 31};
            DrawTextW(dc, u"1234.56789", -1, &value, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
        SelectObject(dc, old_font);
        DeleteObject(font);
        SelectObject(dc, old_pen);
        DeleteObject(pen);
        for (HBITMAP bm : {header, button})
        {
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, bm);
            BitBlt(dc, 0, 0, 240, 53, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
        HFONT title = PaintFont(25);
        HGDIOBJ old_title = SelectObject(dc, title);
        RECT rc = {45, 6, 200, 41};
        DrawTextW(dc, u"Length", -1, &rc, DT_SINGLELINE | DT_VCENTER);
        SelectObject(dc, old_title);
        DeleteObject(title);
        BitBlt(window, 0, 0, 240, 348, dc, 0, 0, SRCCOPY);
    }
    DeleteObject(header);
    DeleteObject(button);
    // The DC goes first because window_bits is still selected into it, and a selected bitmap
    // cannot be deleted. The header and button bitmaps were deselected after each blit.
    DeleteDC(window);
    DeleteObject(window_bits);
}
BENCHMARK(BM_PaintShaped);

} // namespace

int main(int argc, char **argv)
{
    // The callback is empty because main runs the benchmarks itself. A call to the host's first
    // wait would end the process with status 0, so code added here must not let the device go
    // idle.
    static bench_host host([] {});
    plat::device_options options;
    const char *files = std::getenv("TAVORIN_DEVICE_FILES");
    options.files_dir = files ? files : TAVORIN_DEVICE_FILES_DIR;
    // Has to come before the benchmarks run, since they create their DCs, fonts and bitmaps
    // through the device.
    plat::device_init(host, options);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
