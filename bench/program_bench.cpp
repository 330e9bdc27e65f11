// The program's own hot paths, measured inside its running message loop: recomputing the
// results, a keystroke through the entry field, and painting the screen.
#include "core/catalogue.h"
#include "core/convert.h"
#include "plat/host.h"
#include "state/handles.h"
#include "state/state.h"

#include <benchmark/benchmark.h>

static void SetEntry(const WCHAR *pszText)
{
    SetWindowTextW(g_hWndEdit, pszText);
}

// Recomputing the nine units of the volume category.
static void BM_RecomputeResults_NineUnits(benchmark::State &state)
{
    g_state.nCategory = CAT_VOLUME;
    g_state.nSourceUnit = 1;
    SetEntry(u"12.5");
    for (auto _ : state)
        RecomputeResults();
    g_state.nCategory = CAT_LENGTH;
    g_state.nSourceUnit = 0;
    SetEntry(u"");
}
BENCHMARK(BM_RecomputeResults_NineUnits);

// One keystroke from WM_CHAR through the character rules and EN_CHANGE to recomputed
// results; each iteration types a digit and takes it back with a backspace, so the figure
// per keystroke is half the time per iteration (see items_per_second).
static void BM_Keystroke_CharToResults(benchmark::State &state)
{
    g_state.nCategory = CAT_VOLUME;
    SetEntry(u"12");
    for (auto _ : state)
    {
        SendMessageW(g_hWndEdit, WM_CHAR, '5', 1);
        SendMessageW(g_hWndEdit, WM_CHAR, VK_BACK, 1);
    }
    state.SetItemsProcessed(2 * state.iterations());
    SetEntry(u"");
    g_state.nCategory = CAT_LENGTH;
}
BENCHMARK(BM_Keystroke_CharToResults);

// A keystroke and the paint that shows it: the typed digit, the recomputed results and the
// repainted result area.
static void BM_Keystroke_ToPaintedFrame(benchmark::State &state)
{
    g_state.nCategory = CAT_VOLUME;
    SetEntry(u"12");
    UpdateWindow(g_hWndMain);
    for (auto _ : state)
    {
        SendMessageW(g_hWndEdit, WM_CHAR, '5', 1);
        UpdateWindow(g_hWndMain);
        UpdateWindow(g_hWndEdit);
        SendMessageW(g_hWndEdit, WM_CHAR, VK_BACK, 1);
        UpdateWindow(g_hWndMain);
        UpdateWindow(g_hWndEdit);
    }
    state.SetItemsProcessed(2 * state.iterations());
    SetEntry(u"");
    g_state.nCategory = CAT_LENGTH;
}
BENCHMARK(BM_Keystroke_ToPaintedFrame);

static void Rotate(int nDegrees)
{
    plat::input_rotate(nDegrees);
    plat::device_run_until_idle();
}

// A full paint of the whole client area. Arguments: orientation (0 portrait, 90 landscape)
// and state (0 typical: length category with results; 1 worst: nine units, unit dropdown
// open, a pressed row).
static void BM_FullPaint(benchmark::State &state)
{
    Rotate((int)state.range(0));
    bool bWorst = state.range(1) == 1;
    g_state.nCategory = bWorst ? CAT_VOLUME : CAT_LENGTH;
    SetEntry(u"12.5");
    g_state.bUnitListOpen = bWorst;
    g_state.nPressedRow = bWorst ? 2 : NO_ROW;
    for (auto _ : state)
    {
        InvalidateRect(g_hWndMain, NULL, FALSE);
        UpdateWindow(g_hWndMain);
    }
    g_state.bUnitListOpen = 0;
    g_state.nPressedRow = NO_ROW;
    g_state.nCategory = CAT_LENGTH;
    SetEntry(u"");
    Rotate(0);
}
BENCHMARK(BM_FullPaint)
    ->ArgNames({"rotation", "worst"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({90, 0})
    ->Args({90, 1});
