// A device host for measurements: a virtual clock that jumps straight to the next timer,
// no screen output, and the benchmarks run the first time the program's loop goes idle.
#pragma once

#include "platform/device/host.h"

#include <functional>

class bench_host : public plat::host
{
  public:
    explicit bench_host(std::function<void()> on_first_idle) : on_first_idle_(on_first_idle) {}
    const char *name() const override { return "bench"; }
    uint64_t now_ms() override { return clock_ms_; }
    int64_t local_time_s() override { return 1262340000; }
    void wait(uint64_t deadline_ms) override;
    void present(const plat::screen_rect *, int) override {}
    void vibrate(int, int) override {}
    void debug_line(const std::string &) override {}

    // Moves the clock on by one millisecond (for timer-driven measurements).
    void tick() { clock_ms_++; }

  private:
    std::function<void()> on_first_idle_;
    bool ran_ = false;
    uint64_t clock_ms_ = 0;
};
