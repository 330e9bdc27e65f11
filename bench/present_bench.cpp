// The interactive host's own enlargement on its own: the device screen enlarged into a window
// buffer, as the host shows it through SDL's window surface (on a local X11 display the
// server enlarges instead), for the whole portrait screen at each whole scale and for the
// result list a drag repaints. Read beside the floor (floor.cpp) printed by the same run.
#include "frame.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

constexpr int screen_w = 240, screen_h = 400;

void present(benchmark::State &state, const tavorin_sdl::screen_rect &r)
{
    int scale = (int)state.range(0);
    std::vector<uint32_t> screen((size_t)screen_w * screen_h);
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = (uint32_t)(i * 2654435761u);
    std::vector<uint32_t> window((size_t)screen_w * scale * screen_h * scale);
    tavorin_sdl::pixels32 dst{window.data(), screen_w * scale, screen_h * scale, screen_w * scale};
    for (auto _ : state)
    {
        tavorin_sdl::scale_copy(screen.data(), screen_w, screen_h, screen_w, r, scale, dst);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}

void BM_Present_FullScreen(benchmark::State &state)
{
    present(state, {0, 0, screen_w, screen_h});
}
BENCHMARK(BM_Present_FullScreen)->DenseRange(1, 4)->ArgName("scale");

// The result list below the entry field, what a drag of the list repaints each frame.
void BM_Present_ResultList(benchmark::State &state)
{
    present(state, {0, 120, screen_w, 228});
}
BENCHMARK(BM_Present_ResultList)->DenseRange(1, 4)->ArgName("scale");

} // namespace
