// Touch paths, measured inside the running program: a pointer move during a drag of the
// result list up to the painted frame, and a whole rebound from 100 pixels in real time,
// counted in timer ticks and in wall time.
#include "bench_host.h"
#include "core/catalogue.h"
#include "state/handles.h"
#include "state/state.h"

#include <benchmark/benchmark.h>

#include <chrono>

static void Pointer(UINT uMsg, int x, int y)
{
    SendMessageW(g_hWndMain, uMsg, uMsg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

// The nine-unit list in portrait follows the finger by one pixel per move, each move
// repainted.
static void BM_DragMove_ToPaintedFrame(benchmark::State &state)
{
    g_state.nCategory = CAT_VOLUME;
    SetWindowTextW(g_hWndEdit, u"12.5");
    UpdateWindow(g_hWndMain);
    Pointer(WM_LBUTTONDOWN, 100, 200);
    int y = 200;
    for (auto _ : state)
    {
        y = y == 200 ? 201 : 200;
        Pointer(WM_MOUSEMOVE, 100, y);
        UpdateWindow(g_hWndMain);
    }
    Pointer(WM_LBUTTONUP, 100, y);
    KillTimer(g_hWndMain, TIMER_REBOUND_TOP);
    KillTimer(g_hWndMain, TIMER_REBOUND_BOTTOM);
    g_state.nResultScroll = 0;
    g_state.nCategory = CAT_LENGTH;
    SetWindowTextW(g_hWndEdit, u"");
}
BENCHMARK(BM_DragMove_ToPaintedFrame);

static WNDPROC s_pfnMain;
static int s_nTicks;

static LRESULT CALLBACK CountingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_TIMER && wParam == TIMER_REBOUND_TOP) s_nTicks++;
    return CallWindowProcW(s_pfnMain, hWnd, uMsg, wParam, lParam);
}

// Pulls the nine-unit list down by 100 pixels, lets go and runs the real-time loop until the
// rebound timer has stopped; reports the ticks it took and the wall time per rebound.
static void BM_Rebound100_RealTime(benchmark::State &state)
{
    bench_host &host = the_bench_host();
    host.use_real_time();
    g_state.nCategory = CAT_VOLUME;
    s_pfnMain = (WNDPROC)SetWindowLongW(g_hWndMain, GWL_WNDPROC, (LONG_PTR)CountingProc);
    for (auto _ : state)
    {
        s_nTicks = 0;
        Pointer(WM_LBUTTONDOWN, 100, 150);
        Pointer(WM_MOUSEMOVE, 100, 250);
        Pointer(WM_LBUTTONUP, 100, 250);
        // Runs the loop as the interactive host does: handle what is due, then sleep until
        // the next millisecond, until the tick that finds the list at rest kills the timer.
        uint64_t nStart = host.now_ms();
        while (g_state.nResultScroll != 0 || s_nTicks < 18)
        {
            MSG msg;
            while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            host.sleep_until(host.now_ms() + 1);
            if (host.now_ms() - nStart > 1000) break;
        }
        state.counters["ticks"] = s_nTicks;
    }
    SetWindowLongW(g_hWndMain, GWL_WNDPROC, (LONG_PTR)s_pfnMain);
    g_state.nCategory = CAT_LENGTH;
}
BENCHMARK(BM_Rebound100_RealTime)->Unit(benchmark::kMillisecond)->Iterations(5);
