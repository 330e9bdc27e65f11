// The replay host: a headless device with a virtual clock, driven by a script. The device
// runs its message loop to idle after every command; while the program runs, the loop's
// wait on the host is where the next command is taken (and where a "wait" advances the
// clock one millisecond at a time). The end of the script stops a running program's loop
// cleanly; "exit N" is printed when WinMain returns on its own.
#include "replay.h"

#include "plat/host.h"
#include "plat/script.h"
#include "script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace replay {

namespace {
// The taskbar's clock starts at the same moment in every run: 2009-06-01 09:41:00.

class runner;

class replay_host final : public plat::host {
  public:
    replay_host(runner &r, std::ostream &out) : runner_(r), out_(out) {}
    const char *name() const override { return "replay"; }
    uint64_t now_ms() override { return now_; }
    int64_t local_time_s() override { return plat::script::virtual_clock_start_s + (int64_t)(now_ / 1000); }
    void wait(uint64_t deadline_ms) override;
    void present(const plat::screen_rect *, int) override {}
    void vibrate(int, int) override {}
    void debug_line(const std::string &utf8) override { out_ << "debug " << utf8 << '\n'; }
    void trace_line(const std::string &utf8) override { out_ << utf8 << '\n'; }
    void advance(uint64_t ms) { now_ += ms; }

  private:
    runner &runner_;
    std::ostream &out_;
    uint64_t now_ = 0;
};

class runner {
  public:
    runner(std::vector<command> cmds, std::ostream &out, std::ostream &err, const options &opts)
        : cmds_(std::move(cmds)), out_(out), err_(err), host_(*this, out) {
        device_options_.files_dir = opts.files_dir;
        if (device_options_.files_dir.empty()) {
            const char *env = std::getenv("TAVORIN_DEVICE_FILES");
            device_options_.files_dir = env && *env ? env : TAVORIN_DEVICE_FILES_DIR;
        }
        // A replay device is a device of its own: empty registry, no shared instances.
        device_options_.default_vibration_settings = false;
        device_options_.shared_instances = false;
    }

    int run() {
        while (!failed_) {
            if (wait_left_ > 0) {
                // A wait outside the program (or one the program's end interrupted).
                step_clock();
                plat::device_run_until_idle();
                continue;
            }
            if (next_ >= cmds_.size()) break;
            const command &cmd = cmds_[next_++];
            execute(cmd);
            if (started_ && !failed_) plat::device_run_until_idle();
        }
        return failed_ ? 2 : status_;
    }

    // The program's loop has nothing to do: take the next step of the script.
    void on_wait() {
        if (failed_ || (next_ >= cmds_.size() && wait_left_ == 0)) {
            plat::script::stop_loop();
            stopped_ = true;
            return;
        }
        if (wait_left_ > 0) {
            step_clock();
            return;
        }
        execute(cmds_[next_++]);
        if (failed_) {
            plat::script::stop_loop();
            stopped_ = true;
        }
    }

  private:
    void fail(const command &cmd, const std::string &message) {
        err_ << "tavorin-replay: line " << cmd.line << ": " << message << '\n';
        failed_ = true;
    }

    void ensure_started() {
        if (started_) return;
        plat::device_start(host_, device_options_);
        started_ = true;
    }

    // Moves the clock on by one millisecond, or straight to the next timer's due time when
    // that is later: the device is idle, so nothing could happen at the instants between.
    void step_clock() {
        uint64_t now = host_.now_ms();
        uint64_t step = 1;
        uint64_t due = plat::script::next_timer_due_ms();
        if (due > now + 1) step = due - now;
        if (step > (uint64_t)wait_left_) step = (uint64_t)wait_left_;
        wait_left_ -= (int64_t)step;
        host_.advance(step);
    }

    void press(unsigned vk, char16_t ch, bool shift = false) {
        plat::input_key(vk, ch, false, shift);
    }

    void execute(const command &cmd) {
        const std::string &name = cmd.name;
        const auto &n = cmd.numbers;
        if (name == "rotate" && !started_) {
            device_options_.rotation = (int)n[0];
            return;
        }
        ensure_started();
        if (name == "rotate") {
            plat::input_rotate((int)n[0]);
        } else if (name == "reg" || name == "unreg") {
            if (name == "reg")
                plat::script::registry_set_dword(cmd.args[0], cmd.args[1], (uint32_t)n[0]);
            else
                plat::script::registry_remove(cmd.args[0], cmd.args[1]);
        } else if (name == "file") {
            plat::script::replace_device_file(cmd.args[0], cmd.args[1]);
        } else if (name == "nofile") {
            plat::script::remove_device_file(cmd.args[0]);
        } else if (name == "decoy") {
            plat::script::create_decoy_window(cmd.args[0], cmd.args[1]);
        } else if (name == "start") {
            start(cmd);
        } else if (name == "down") {
            plat::input_stylus_down((int)n[0], (int)n[1]);
        } else if (name == "move") {
            plat::input_stylus_move((int)n[0], (int)n[1]);
        } else if (name == "up") {
            plat::input_stylus_up((int)n[0], (int)n[1]);
        } else if (name == "tap") {
            plat::input_stylus_down((int)n[0], (int)n[1]);
            plat::input_stylus_up((int)n[0], (int)n[1]);
        } else if (name == "drag") {
            drag((int)n[0], (int)n[1], (int)n[2], (int)n[3], n[4]);
        } else if (name == "type") {
            for (char16_t c : plat::script::to_utf16(cmd.args[0]))
                type_char(c);
        } else if (name == "key") {
            const std::string &k = cmd.args[0];
            if (k == "backspace")
                press(plat::vk::back, 8);
            else if (k == "space")
                press(plat::vk::space, u' ');
            else if (k == "left")
                press(plat::vk::left, 0);
            else if (k == "right")
                press(plat::vk::right, 0);
            else if (k == "home")
                press(plat::vk::home, 0);
            else
                press(plat::vk::end, 0);
        } else if (name == "paste") {
            plat::input_paste(cmd.args[0]);
        } else if (name == "softkey") {
            plat::input_softkey(cmd.args[0] == "left" ? 0 : 1);
        } else if (name == "wait") {
            wait_left_ = n[0];
            if (in_program_ && wait_left_ > 0)
                step_clock(); // the program's loop is idle now; outside it the main loop steps
        } else if (name == "shot") {
            std::string error;
            if (!write_screen_png(cmd.args[0], error)) fail(cmd, error);
        } else if (name == "probe") {
            probe(cmd, (int)n[0], (int)n[1]);
        } else if (name == "dump") {
            for (const std::string &line : plat::script::inspector_lines())
                out_ << line << '\n';
        }
    }

    void start(const command &cmd) {
        if (in_program_) {
            fail(cmd, "the program is already running");
            return;
        }
        in_program_ = true;
        stopped_ = false;
        int code = plat::device_run_program();
        in_program_ = false;
        if (!stopped_) {
            out_ << "exit " << code << '\n';
            status_ = code;
        }
        stopped_ = false;
    }

    void drag(int x1, int y1, int x2, int y2, int64_t moves) {
        plat::input_stylus_down(x1, y1);
        for (int64_t i = 1; i <= moves; ++i) {
            // Evenly spaced, rounded to the nearest pixel; the last move is the end point.
            double t = (double)i / (double)moves;
            int x = (int)(x1 + (x2 - x1) * t + (x2 >= x1 ? 0.5 : -0.5));
            int y = (int)(y1 + (y2 - y1) * t + (y2 >= y1 ? 0.5 : -0.5));
            if (i == moves) x = x2, y = y2;
            plat::input_stylus_move(x, y);
        }
        plat::input_stylus_up(x2, y2);
    }

    void type_char(char16_t c) {
        if (c >= u'0' && c <= u'9')
            press(c, c);
        else if (c == u'.')
            press(plat::vk::oem_period, c);
        else if (c == u'-')
            press(plat::vk::oem_minus, c);
        else if (c == u' ')
            press(plat::vk::space, c);
        else if (c >= u'a' && c <= u'z')
            press(c - 32, c);
        else if (c >= u'A' && c <= u'Z')
            press(c, c, true);
        else
            press(0, c); // a character without a key of its own
    }

    void probe(const command &cmd, int x, int y) {
        int w = plat::screen_width(), h = plat::screen_height();
        if (x < 0 || y < 0 || x >= w || y >= h) {
            char buf[120];
            std::snprintf(buf, sizeof buf, "the point %d %d lies outside the %d x %d screen", x, y,
                          w, h);
            fail(cmd, buf);
            return;
        }
        uint32_t p = plat::script::screen_pixel(x, y);
        char buf[64];
        std::snprintf(buf, sizeof buf, "probe %d %d #%02x%02x%02x", x, y, (p >> 16) & 0xff,
                      (p >> 8) & 0xff, p & 0xff);
        out_ << buf << '\n';
    }

    std::vector<command> cmds_;
    size_t next_ = 0;
    std::ostream &out_;
    std::ostream &err_;
    replay_host host_;
    plat::device_options device_options_;
    bool started_ = false;
    bool in_program_ = false;
    bool stopped_ = false; // the program's loop was ended by the script, not by the program
    bool failed_ = false;
    int64_t wait_left_ = 0;
    int status_ = 0;
};

void replay_host::wait(uint64_t) {
    runner_.on_wait();
}

const char kUsage[] =
    "usage: tavorin-replay SCRIPT\n"
    "Runs the converter on a headless device with a virtual clock, driven by SCRIPT (a file,\n"
    "or - for standard input). Commands, one a line:\n"
    "  rotate D | reg KEY NAME N | unreg KEY NAME | file PATH HOSTFILE | nofile PATH\n"
    "  decoy CLASS TITLE | start | down X Y | move X Y | up X Y | tap X Y\n"
    "  drag X1 Y1 X2 Y2 N | type TEXT | key NAME | paste TEXT | softkey left|right\n"
    "  wait MS | shot FILE | probe X Y | dump\n"
    "The exit status is the program's exit code, or 2 when the script is wrong.\n";
} // namespace

int run(std::istream &script, std::ostream &out, std::ostream &err, const options &opts) {
    std::vector<command> cmds;
    script_error error;
    if (!parse_script(script, cmds, error)) {
        err << "tavorin-replay: line " << error.line << ": " << error.message << '\n';
        return 2;
    }
    runner r(std::move(cmds), out, err, opts);
    int status = r.run();
    out.flush();
    return status;
}

int main(int argc, char **argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 2) {
        std::cerr << kUsage;
        return 2;
    }
    std::string path = argv[1];
    if (path == "-") return run(std::cin, std::cout, std::cerr);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "tavorin-replay: cannot read the script \"" << path << "\"\n";
        return 2;
    }
    return run(file, std::cout, std::cerr);
}

} // namespace replay
