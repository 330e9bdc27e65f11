// The one host of the tests that run a device in their own process: a clock the test moves
// by hand (or the real clock, for tests that talk to another process), and a record of what
// the device hands its host: debug and trace lines, motor calls and requests to come to the
// front. The record is locked, so a test thread may read it while the device runs on another.
#pragma once

#include "plat/host.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace test {

class host : public plat::host {
  public:
    const char *name() const override { return "test"; }
    uint64_t now_ms() override;
    // 2009-06-01 09:41:00 when the clock reads 0, moving on with it.
    int64_t local_time_s() override;
    // Returns at once. With real_time it sleeps a little first; with jump_to_deadline the
    // clock moves to the deadline (or one millisecond when there is none), as if the wait
    // had lasted.
    void wait(uint64_t deadline_ms) override;
    void present(const plat::screen_rect *, int) override {}
    void vibrate(int strength, int duration_ms) override;
    void debug_line(const std::string &utf8) override;
    void trace_line(const std::string &utf8) override;
    void raise_window() override;

    std::vector<std::string> debug() const;
    std::vector<std::string> trace() const;
    std::vector<std::pair<int, int>> motor() const; // strength, duration
    int raised() const;
    // Forgets everything recorded so far.
    void clear();
    // Moves the hand clock on ms milliseconds, one at a time, running the device to idle
    // at each, as tavorin-replay's wait does. Inline, so that only the tests that step a
    // whole device link the device's loop.
    void advance(int ms) {
        for (int i = 0; i < ms; i++) {
            clock_ms++;
            plat::device_run_until_idle();
        }
    }

    uint64_t clock_ms = 0;
    bool real_time = false;
    bool jump_to_deadline = false;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> debug_, trace_;
    std::vector<std::pair<int, int>> motor_;
    int raised_ = 0;
};

} // namespace test
