// The shortest complete host: it boots the device, runs the program for a stretch of device
// time on a clock of its own, and writes what the screen then shows as a PNG. It uses the
// host interface and nothing else, and is where to start when writing a host of another
// kind: a real host would wait for its input in wait(), show the rectangles it is handed in
// present() and feed its input through plat::input_*.
//
//   tavorin-skeleton MS FILE.png
#include "plat/host.h"
#include "plat/script.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

class skeleton_host : public plat::host {
  public:
    explicit skeleton_host(uint64_t run_ms) : end_ms_(run_ms) {}

    const char *name() const override { return "skeleton"; }
    uint64_t now_ms() override { return now_; }
    int64_t local_time_s() override {
        return plat::script::virtual_clock_start_s + (int64_t)(now_ / 1000);
    }
    // Nothing arrives from outside, so waiting is moving the clock to the next timer; at
    // the end of the stretch the program's loop is asked to end.
    void wait(uint64_t deadline_ms) override {
        if (deadline_ms >= end_ms_) {
            now_ = end_ms_;
            plat::script::stop_loop();
            return;
        }
        if (deadline_ms > now_) now_ = deadline_ms;
    }
    void present(const plat::screen_rect *, int) override {}
    void vibrate(int, int) override {}
    void debug_line(const std::string &utf8) override { std::cerr << utf8 << '\n'; }

  private:
    uint64_t now_ = 0;
    uint64_t end_ms_;
};

} // namespace

int main(int argc, char **argv) {
    char *end = nullptr;
    unsigned long long ms = argc == 3 ? std::strtoull(argv[1], &end, 10) : 0;
    if (argc != 3 || !end || *end || ms > 100000000ull) {
        std::fprintf(stderr, "usage: tavorin-skeleton MS FILE.png\n");
        return 2;
    }
    skeleton_host host(ms);
    plat::device_options options;
    options.files_dir = plat::standard_files_dir();
    plat::device_start(host, options);
    plat::device_run_program();
    std::string error;
    if (!plat::script::write_screen_png(argv[2], error)) {
        std::fprintf(stderr, "tavorin-skeleton: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
