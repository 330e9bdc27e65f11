// The tests' host: its clocks and its record.
#include "test_host.h"

#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace test {
namespace {

constexpr int64_t kStartTime = 1243849260; // 2009-06-01 09:41:00
// Taken during static initialization, so the real clock also counts from about 0, as the hand
// clock does.
const auto kProcessStart = std::chrono::steady_clock::now();

} // namespace

uint64_t host::now_ms() {
    if (!real_time) return clock_ms;
    return (uint64_t)std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - kProcessStart)
        .count();
}

int64_t host::local_time_s() {
    // Whole seconds only: a clock of 1999 ms adds 1.
    return kStartTime + (int64_t)(now_ms() / 1000);
}

// The real clock ignores the deadline and sleeps 2 ms, which keeps a waiting loop from spinning.
// With neither flag set the hand clock stays where it is, and the test has to move it.
void host::wait(uint64_t deadline_ms) {
    if (real_time)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    else if (jump_to_deadline)
        clock_ms = deadline_ms == no_deadline ? clock_ms + 1 : deadline_ms;
}

void host::present(const plat::screen_rect *rects, int count) {
    pixman_image_t *img = plat::screen_image();
    int w = pixman_image_get_width(img), h = pixman_image_get_height(img);
    // pixman gives the stride in bytes; divided by 4 it counts 32-bit pixels. Rows in px are
    // stride apart but rows in shown_ are w apart, so the two need separate indexes.
    int stride = pixman_image_get_stride(img) / 4;
    const uint32_t *px = pixman_image_get_data(img);
    std::lock_guard<std::mutex> lock(mutex_);
    if (w != shown_w_ || h != shown_h_) {
        // A screen of another size starts as an unlit one: nothing of it shown yet.
        shown_.assign((size_t)w * h, 0);
        shown_w_ = w;
        shown_h_ = h;
    }
    // Each rectangle is clipped to the screen: x = -5 with w = 10 copies columns 0 to 4. The top
    // byte is masked off so that later comparisons see colour alone.
    for (int i = 0; i < count; ++i) {
        const plat::screen_rect &r = rects[i];
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, h); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, w); ++x)
                shown_[(size_t)y * w + x] = px[(size_t)y * stride + x] & 0xffffff;
    }
}

std::string host::unshown_change() const {
    pixman_image_t *img = plat::screen_image();
    int w = pixman_image_get_width(img), h = pixman_image_get_height(img);
    int stride = pixman_image_get_stride(img) / 4;
    const uint32_t *px = pixman_image_get_data(img);
    std::lock_guard<std::mutex> lock(mutex_);
    // Sizes are compared first, because with another width the same index would mean a different
    // pixel.
    if (w != shown_w_ || h != shown_h_) return "the screen's new size was never presented";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t now = px[(size_t)y * stride + x] & 0xffffff, was = shown_[(size_t)y * w + x];
            if (now == was) continue;
            char line[96];
            std::snprintf(line, sizeof line, "%d,%d is %06x on the screen, %06x as shown", x, y,
                          now, was);
            return line;
        }
    // An empty string means that every pixel matches; otherwise the first difference, row by row,
    // has been returned.
    return "";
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

// The getters return copies made under the lock, so a test can go through the result while the
// device thread adds more.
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

// Empties the record only; the clock and its two flags keep their values.
void host::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    debug_.clear();
    trace_.clear();
    motor_.clear();
    raised_ = 0;
}

} // namespace test
