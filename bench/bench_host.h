// A device host for measurements: no screen output, and the benchmarks run the first time
// the program's loop goes idle. Its clock is virtual (it jumps straight to the next timer)
// until a measurement asks for real time, from which point it follows the steady clock and
// waiting sleeps, as an interactive host does.
#pragma once

#include "plat/host.h"

#include <chrono>
#include <functional>

class bench_host : public plat::host
{
  public:
    explicit bench_host(std::function<void()> on_first_idle) : on_first_idle_(on_first_idle) {}
    const char *name() const override { return "bench"; }
    uint64_t now_ms() override;
    int64_t local_time_s() override { return 1262340000; }
    void wait(uint64_t deadline_ms) override;
    void present(const plat::screen_rect *, int) override {}
    void vibrate(int, int) override {}
    void debug_line(const std::string &) override {}

    // From now on the clock follows real time, continuing from where it stands.
    void use_real_time();
    // Sleeps until the device clock reaches deadline_ms (real time only).
    void sleep_until(uint64_t deadline_ms);

  private:
    std::function<void()> on_first_idle_;
    bool ran_ = false;
    bool real_time_ = false;
    uint64_t clock_ms_ = 0;
    std::chrono::steady_clock::time_point real_base_;
};

// The host the benchmarks run on.
bench_host &the_bench_host();
