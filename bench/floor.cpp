// The floor every other figure is read against: clearing and copying one 400 x 400 buffer
// of 32-bit pixels, the least a full repaint of the back buffer can cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

static void BM_Floor_MemsetMemcpy400x400(benchmark::State &state)
{
    std::vector<uint32_t> a(400 * 400), b(400 * 400);
    for (auto _ : state)
    {
        std::memset(a.data(), 0, a.size() * 4);
        benchmark::ClobberMemory();
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor_MemsetMemcpy400x400);

// The same after the thread has slept as long as the window sleeps between two frames of a
// drag: what a frame's memory costs when its buffers have left the core's caches meanwhile.
static void BM_Floor_MemsetMemcpy400x400_AfterSleep(benchmark::State &state)
{
    std::vector<uint32_t> a(400 * 400, 1), b(400 * 400, 2);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
        std::memset(a.data(), 0, a.size() * 4);
        benchmark::ClobberMemory();
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor_MemsetMemcpy400x400_AfterSleep)->Iterations(100);
