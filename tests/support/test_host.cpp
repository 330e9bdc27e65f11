// The tests' host: its clocks and its record.
#include "test_host.h"

#include <chrono>
#include <thread>

namespace test {
namespace {

constexpr int64_t kStartTime = 1243849260; // 2009-06-01 09:41:00
// Real time is counted from here, so now_ms starts near zero in that mode, as clock_ms does in the
// other.
const auto kProcessStart = std::chrono::steady_clock::now();

} // namespace

uint64_t host::now_ms() {
    if (!real_time) return clock_ms;
    return (uint64_t)std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - kProcessStart)
        .count();
}

// Whole seconds only: at 1999 ms the time has moved on by one second.
int64_t host::local_time_s() {
    return kStartTime + (int64_t)(now_ms() / 1000);
}

// real_time is tested first and wins over jump_to_deadline. With neither set the clock stands
// still until the test moves it.
void host::wait(uint64_t deadline_ms) {
    if (real_time)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    else if (jump_to_deadline)
        clock_ms = deadline_ms == no_deadline ? clock_ms + 1 : deadline_ms;
}

void host::vibrate(int strength, int duration_ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    motor_.emplace_back(strength, duration_ms);
}

void host::debug_line(const std::string &utf8) {
    std::lock_guard<std::mutex> lock(mutex_);
    debug_.push_back(utf8);
}

void host::trace_line(const std::string &utf8) {
    std::lock_guard<std::mutex> lock(mutex_);
    trace_.push_back(utf8);
}

void host::raise_window() {
    std::lock_guard<std::mutex> lock(mutex_);
    raised_++;
}

// The copy is made while the lock is held, so the caller can walk through it while the device adds
// more lines.
std::vector<std::string> host::debug() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return debug_;
}

std::vector<std::string> host::trace() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return trace_;
}

std::vector<std::pair<int, int>> host::motor() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return motor_;
}

int host::raised() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return raised_;
}

// Empties the record under the lock; the clock and the two mode flags keep their values.
void host::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    debug_.clear();
    trace_.clear();
    motor_.clear();
    raised_ = 0;
}

} // namespace test
