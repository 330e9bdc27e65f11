/*
 * Keeps a device clock that is virtual at first, when waiting moves clock_ms_ to the deadline, and
 * later real, when clock_ms_ stays fixed as the offset added to the time since real_base_.
 */
#include "bench_host.h"

#include <cstdlib>
#include <thread>

uint64_t bench_host::now_ms()
{
    if (!real_time_) return clock_ms_;
    auto since = std::chrono::steady_clock::now() - real_base_;
    return clock_ms_ + std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

void bench_host::use_real_time()
{
    real_base_ = std::chrono::steady_clock::now();
    real_time_ = true;
}

void bench_host::sleep_until(uint64_t deadline_ms)
{
    std::this_thread::sleep_until(real_base_ + std::chrono::milliseconds(deadline_ms - clock_ms_));
}

void bench_host::wait(uint64_t deadline_ms)
{
    if (!ran_)
    {
        // Set before the callback, so a wait made inside it handles its deadline instead of
        // starting the benchmarks again.
        ran_ = true;
        on_first_idle_();
        std::exit(0);
    }
    if (deadline_ms == no_deadline) return;
    if (real_time_)
        sleep_until(deadline_ms);
    else if (deadline_ms > clock_ms_)
        clock_ms_ = deadline_ms;
}
