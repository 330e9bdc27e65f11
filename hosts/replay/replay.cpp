// The replay host: a headless device with a virtual clock, driven by a script. The device
// runs its message loop to idle after every command; while the program runs, the loop's
// wait on the host is where the next command is taken (and where a "wait" advances the
// clock one millisecond at a time). A command that makes much input (a long drag or type)
// hands it over a batch at a time, the device running to idle between batches. The end of
// the script stops a running program's loop cleanly; "exit N" is printed when WinMain
// returns on its own. Each command's handler is named by its row of commands.inc.
#include "replay.h"

#include "plat/access.h"
#include "plat/host.h"
#include "plat/script.h"
#include "script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

namespace replay {

namespace {
// The taskbar's clock starts at the same moment in every run: 2009-06-01 09:41:00.

class runner;

class replay_host final : public plat::host {
  public:
    replay_host(runner &r, std::ostream &out) : runner_(r), out_(out) {}
    const char *name() const override { return "replay"; }
    uint64_t now_ms() override { return now_; }
    int64_t local_time_s() override {
        return plat::script::virtual_clock_start_s + (int64_t)(now_ / 1000);
    }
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

// At most this many steps of one command (a stylus event, a key press) are queued before
// the device runs to idle again, so that its input queue stays short however much input a
// command makes.
constexpr int kFeedBatch = 1024;

class runner {
  public:
    runner(script &s, std::ostream &out, std::ostream &err, const options &opts)
        : script_(s), out_(out), err_(err), host_(*this, out) {
        device_options_.files_dir = opts.files_dir;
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
            if (feed_) {
                feed_next_batch();
                plat::device_run_until_idle();
                continue;
            }
            command cmd;
            if (!take_next(cmd)) break;
            execute(cmd);
            if (started_ && !failed_) plat::device_run_until_idle();
        }
        return failed_ ? 2 : status_;
    }

    // The program's loop has nothing to do: take the next step of the script.
    void on_wait() {
        if (failed_ || (script_.at_end() && wait_left_ == 0 && !feed_)) {
            stop_program_loop();
            return;
        }
        if (wait_left_ > 0) {
            step_clock();
            return;
        }
        if (feed_) {
            feed_next_batch();
            return;
        }
        command cmd;
        if (take_next(cmd)) execute(cmd);
        if (failed_) stop_program_loop();
    }

    // The handlers of the commands, one for each row of commands.inc.
    void run_rotate(const command &cmd) {
        if (!started_)
            device_options_.rotation = (int)cmd.numbers[0];
        else
            plat::input_rotate((int)cmd.numbers[0]);
    }
    void run_reg(const command &cmd) {
        plat::script::registry_set_dword(cmd.args[0], cmd.args[1], (uint32_t)cmd.numbers[0]);
    }
    void run_unreg(const command &cmd) { plat::script::registry_remove(cmd.args[0], cmd.args[1]); }
    void run_file(const command &cmd) {
        plat::script::replace_device_file(cmd.args[0], cmd.args[1]);
    }
    void run_nofile(const command &cmd) { plat::script::remove_device_file(cmd.args[0]); }
    void run_decoy(const command &cmd) {
        plat::script::create_decoy_window(cmd.args[0], cmd.args[1]);
    }
    void run_start(const command &) {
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
    void run_down(const command &cmd) {
        plat::input_stylus_down((int)cmd.numbers[0], (int)cmd.numbers[1]);
    }
    void run_move(const command &cmd) {
        plat::input_stylus_move((int)cmd.numbers[0], (int)cmd.numbers[1]);
    }
    void run_up(const command &cmd) {
        plat::input_stylus_up((int)cmd.numbers[0], (int)cmd.numbers[1]);
    }
    void run_tap(const command &cmd) {
        plat::input_stylus_down((int)cmd.numbers[0], (int)cmd.numbers[1]);
        plat::input_stylus_up((int)cmd.numbers[0], (int)cmd.numbers[1]);
    }
    void run_drag(const command &cmd) {
        const int x1 = (int)cmd.numbers[0], y1 = (int)cmd.numbers[1];
        const int x2 = (int)cmd.numbers[2], y2 = (int)cmd.numbers[3];
        const int64_t moves = cmd.numbers[4];
        int64_t i = 0; // 0 the down, 1 to moves the moves, moves + 1 the up
        feed([=]() mutable {
            for (int n = 0; n < kFeedBatch; ++n, ++i) {
                if (i == 0) {
                    plat::input_stylus_down(x1, y1);
                } else if (i <= moves) {
                    // Evenly spaced, rounded to the nearest pixel; the last move is the end point.
                    double t = (double)i / (double)moves;
                    int x = (int)(x1 + (x2 - x1) * t + (x2 >= x1 ? 0.5 : -0.5));
                    int y = (int)(y1 + (y2 - y1) * t + (y2 >= y1 ? 0.5 : -0.5));
                    if (i == moves) x = x2, y = y2;
                    plat::input_stylus_move(x, y);
                } else {
                    plat::input_stylus_up(x2, y2);
                    return false;
                }
            }
            return true;
        });
    }
    void run_type(const command &cmd) {
        size_t i = 0;
        feed([this, text = plat::script::to_utf16(cmd.args[0]), i]() mutable {
            for (int n = 0; n < kFeedBatch && i < text.size(); ++n)
                type_char(text[i++]);
            return i < text.size();
        });
    }
    void run_key(const command &cmd) {
        static const struct {
            unsigned vk;
            char16_t ch;
        } keys[] = {
#define REPLAY_COMMAND(name, handler, usage, effect, ...)
#define REPLAY_KEY(name, code, ch) {plat::vk::code, ch},
#include "commands.inc"
#undef REPLAY_COMMAND
#undef REPLAY_KEY
        };
        press(keys[cmd.numbers[0]].vk, keys[cmd.numbers[0]].ch);
    }
    void run_paste(const command &cmd) {
        plat::input_paste(cmd.args[0]);
    }
    void run_softkey(const command &cmd) {
        plat::input_softkey(cmd.args[0] == "left" ? 0 : 1);
    }
    void run_wait(const command &cmd) {
        wait_left_ = cmd.numbers[0];
        if (in_program_ && wait_left_ > 0)
            step_clock(); // the program's loop is idle now; outside it the main loop steps
    }
    void run_shot(const command &cmd) {
        std::string error;
        if (!plat::script::write_screen_png(cmd.args[0], error)) fail(cmd, error);
    }
    void run_probe(const command &cmd) {
        int x = (int)cmd.numbers[0], y = (int)cmd.numbers[1];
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
    void run_dump(const command &) {
        for (const std::string &line : plat::script::dump_lines())
            out_ << line << '\n';
    }
    void run_trace(const command &cmd) {
        if (cmd.args[0] == "on")
            plat::script::trace_messages([this](const std::string &line) { out_ << line << '\n'; });
        else
            plat::script::trace_messages(nullptr);
    }
    void run_model(const command &) {
        for (const plat::access_node &n : plat::access_snapshot())
            out_ << plat::access_line(n) << '\n';
    }
    void run_activate(const command &cmd) {
        for (const plat::access_node &n : plat::access_snapshot())
            if (n.name == cmd.args[0]) {
                plat::access_activate(n.id);
                return;
            }
        fail(cmd, "the model holds no node named " + cmd.args[0]);
    }

  private:
    void fail(const command &cmd, const std::string &message) {
        fail(cmd.line, message);
    }
    void fail(int line, const std::string &message) {
        err_ << "tavorin-replay: line " << line << ": " << message << '\n';
        failed_ = true;
    }

    void stop_program_loop() {
        plat::script::stop_loop();
        stopped_ = true;
    }

    // The next command of the script; false at its end or when its line no longer holds.
    bool take_next(command &cmd) {
        script_error error;
        if (script_.next(cmd, error)) return true;
        if (error.line) fail(error.line, error.message);
        return false;
    }

    void execute(const command &cmd) {
        using handler = void (runner::*)(const command &);
        static const handler handlers[] = {
#define REPLAY_COMMAND(name, handler, usage, effect, ...) &runner::handler,
#define REPLAY_KEY(name, vk, ch)
#include "commands.inc"
#undef REPLAY_COMMAND
#undef REPLAY_KEY
        };
        // A turn before the device runs is the orientation it starts in, and a trace follows
        // the program from its first message; every other command acts on the running device.
        if (cmd.id != cmd_rotate && cmd.id != cmd_trace) ensure_started();
        (this->*handlers[cmd.id])(cmd);
    }

    void ensure_started() {
        if (started_) return;
        plat::device_start(host_, device_options_);
        started_ = true;
        if (script_.uses(cmd_model) || script_.uses(cmd_activate)) plat::access_enable();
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

    // Queues the first batch of a command's input now, the rest batch by batch once the
    // device has run to idle. The function queues a batch and says whether more remain.
    void feed(std::function<bool()> batch) {
        feed_ = std::move(batch);
        feed_next_batch();
    }
    void feed_next_batch() {
        if (!feed_()) feed_ = nullptr;
    }

    void press(unsigned vk, char16_t ch, bool shift = false) {
        plat::input_key(vk, ch, false, shift);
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

    script &script_;
    std::ostream &out_;
    std::ostream &err_;
    replay_host host_;
    plat::device_options device_options_;
    std::function<bool()> feed_; // the rest of a command's input, while some remains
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

std::string usage() {
    return "usage: tavorin-replay SCRIPT\n"
           "Runs the converter on a headless device with a virtual clock, driven by SCRIPT\n"
           "(a regular file, or - for standard input). Commands, one a line:\n" +
           command_help() +
           "The exit status is the program's exit code, 2 when the script is wrong, or 1\n"
           "when the device's fonts are missing.\n";
}

// Reads a file descriptor through an istream.
class fd_buffer final : public std::streambuf {
  public:
    explicit fd_buffer(int fd) : fd_(fd) {}
    ~fd_buffer() override { ::close(fd_); }

  protected:
    int_type underflow() override {
        ssize_t n;
        do
            n = ::read(fd_, buf_, sizeof buf_);
        while (n < 0 && errno == EINTR);
        if (n <= 0) return traits_type::eof();
        setg(buf_, buf_, buf_ + n);
        return traits_type::to_int_type(buf_[0]);
    }

  private:
    int fd_;
    char buf_[65536];
};
} // namespace

int run(std::istream &in, std::ostream &out, std::ostream &err, const options &opts) {
    script s;
    script_error error;
    if (!s.read(in, error)) {
        err << "tavorin-replay: line " << error.line << ": " << error.message << '\n';
        return 2;
    }
    options device_files = opts;
    if (device_files.files_dir.empty()) device_files.files_dir = plat::standard_files_dir();
    std::string fonts = plat::device_fonts_problem(device_files.files_dir);
    if (!fonts.empty()) {
        err << "tavorin-replay: " << fonts << '\n';
        return 1;
    }
    runner r(s, out, err, device_files);
    int status = r.run();
    out.flush();
    return status;
}

int main(int argc, char **argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << usage();
        return 0;
    }
    if (argc != 2) {
        std::cerr << usage();
        return 2;
    }
    std::string path = argv[1];
    if (path == "-") return run(std::cin, std::cout, std::cerr);
    // Opened without blocking and looked at before it is read, so that a FIFO cannot stall.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::cerr << "tavorin-replay: "
                  << (fd < 0 ? "cannot read the script \"" + path + "\""
                             : "the script \"" + path + "\" is not a regular file")
                  << '\n';
        if (fd >= 0) ::close(fd);
        return 2;
    }
    fd_buffer buffer(fd);
    std::istream file(&buffer);
    return run(file, std::cout, std::cerr);
}

} // namespace replay
