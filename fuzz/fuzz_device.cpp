// Fuzz target: the whole device with the program running on it, driven by random event
// streams: the stylus in and out of the screen, keys, pastes, turns of the screen, waits on
// the virtual clock, registry changes and device file changes. After every event and every
// clock step the program's state must keep its rules: at most one dropdown open, the source
// unit inside the category, the entry text within its limit, every result text within its
// slot; after a move that reached the main window every scroll offset lies in its range;
// every paint frees the GDI objects it made; and once the finger is up and the clock has
// run on, no rebound timer is left running.
//
// The device and the program start once per process and live across inputs (a device
// cannot start twice in one process); each input ends with the finger lifted and the screen
// at rest, so the next one starts from a screen at rest too.
#include "fuzz_check.h"

#include "core/catalogue.h"
#include "device/device.h"
#include "plat/host.h"
#include "gdi/surface.h"
#include "registry/registry.h"
#include "state/handles.h"
#include "state/state.h"
#include "user/hooks.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Height of the menu bar at the bottom of the screen; its right soft key ends the program,
// which would end the fuzzing process's only device, so stylus points there are moved up.
constexpr int kMenuBarHeight = 26;
// Long enough for any rebound to end: each tick takes a fifth of the distance left.
constexpr int kRestMs = 1500;

// A UTF-16 text for a failure message, with '?' for what is not ASCII.
std::string ascii(const WCHAR *text) {
    std::string s;
    for (int i = 0; i < 100 && text[i]; i++)
        s += text[i] < 0x80 ? (char)text[i] : '?';
    return s;
}

// The program's rules at an idle moment; after_move adds the ranges of the offsets.
void check_state(bool after_move) {
    if (!g_hWndMain) return; // the program has not made its window yet
    FUZZ_CHECK(!(g_state.bUnitListOpen && g_state.bCategoryListOpen));
    FUZZ_CHECK(g_state.nCategory >= 0 && g_state.nCategory < CATEGORY_COUNT);
    int n = CountUnits(g_state.nCategory);
    FUZZ_CHECK(g_state.nSourceUnit >= 0 && g_state.nSourceUnit < n);

    // The user types at most 8 characters; the program's own rewrites reach at most 10.
    WCHAR text[64] = {};
    GetWindowTextW(g_hWndEdit, text, 64);
    FUZZ_CHECK(wcslen(text) <= 10);

    // Every result is terminated inside its slot, whatever a paste brought into the entry
    // (an exponent, say, makes a long number, which the program then writes in short form).
    for (int c = 0; c < CATEGORY_COUNT; c++) {
        for (int e = 0; e < CountUnits(c); e++) {
            const WCHAR *value = g_aUnit[c][e].szValue;
            int len = 0;
            while (len < TEXT_LENGTH && value[len])
                len++;
            if (len >= TEXT_LENGTH)
                std::fprintf(stderr, "category %d unit %d from entry \"%s\"\n", c, e,
                             ascii(text).c_str());
            FUZZ_CHECK(len < TEXT_LENGTH);
        }
    }

    if (!after_move) return;
    if (g_state.bUnitListOpen) {
        int m = (n - g_layout.nListRows) * g_layout.nListRowHeight;
        if (g_state.nCategory == CAT_TEMPERATURE)
            FUZZ_CHECK(g_state.nUnitScroll == 0);
        else if (m < 0)
            FUZZ_CHECK(g_state.nUnitScroll == m); // the upper bound wins over the lower
        else
            FUZZ_CHECK(g_state.nUnitScroll >= 0 && g_state.nUnitScroll <= m);
    }
    if (g_state.bCategoryListOpen && g_state.nRotation != 0)
        FUZZ_CHECK(g_state.nCategoryScroll >= 0 &&
                   g_state.nCategoryScroll <= g_layout.nListRowHeight);
    if (n <= g_layout.nResultRows || g_state.bCategoryListOpen)
        FUZZ_CHECK(g_state.nResultScroll == 0);
}

// A host whose waits hand control to the fuzzing thread: each command runs on the device's
// thread while the device is idle, and the fuzzing thread goes on once it is idle again.
class fuzz_host final : public plat::host {
  public:
    const char *name() const override { return "fuzz"; }
    uint64_t now_ms() override { return now_; }
    int64_t local_time_s() override { return 1243849260 + (int64_t)(now_ / 1000); }
    void present(const plat::screen_rect *, int) override {}
    void vibrate(int, int) override {}
    void debug_line(const std::string &) override {}

    void wait(uint64_t) override {
        if (!running_) return;
        check_state(after_move_);
        after_move_ = false;
        if (wait_left_ > 0) {
            step_clock();
            return;
        }
        std::function<void()> fn;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            idle_ = true;
            cv_.notify_all();
            cv_.wait(lock, [this] { return !commands_.empty(); });
            fn = std::move(commands_.front());
            commands_.pop_front();
        }
        fn();
    }

    // Runs fn on the device thread and returns once the device is idle again.
    void run(std::function<void()> fn) {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return idle_ || exited_; });
        FUZZ_CHECK(!exited_); // the program ended on its own
        idle_ = false;
        commands_.push_back(std::move(fn));
        cv_.notify_all();
        cv_.wait(lock, [this] { return idle_ || exited_; });
        FUZZ_CHECK(!exited_);
    }

    void start() {
        thread_ = std::thread([this] {
            plat::device_options options;
            options.default_vibration_settings = false;
            options.files_dir = TAVORIN_DEVICE_FILES_DIR;
            plat::device_start(*this, options);
            plat::set_paint_hook([this](HWND hwnd, bool begin) {
                if (begin) {
                    painting_[hwnd] = plat::live_gdi_objects();
                } else {
                    FUZZ_CHECK(plat::live_gdi_objects() == painting_[hwnd]);
                    painting_.erase(hwnd);
                }
            });
            running_ = true;
            plat::device_run_program();
            std::lock_guard<std::mutex> lock(mutex_);
            exited_ = true;
            cv_.notify_all();
        });
        thread_.detach(); // lives as long as the process
    }

    // Set on the device thread by the commands below.
    int64_t wait_left_ = 0;
    bool after_move_ = false;

  private:
    // One millisecond on, or straight to the next timer when that is later.
    void step_clock() {
        uint64_t step = 1;
        uint64_t due = plat::next_timer_due_ms();
        if (due > now_ + 1) step = due - now_;
        if (step > (uint64_t)wait_left_) step = (uint64_t)wait_left_;
        wait_left_ -= (int64_t)step;
        now_ += step;
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> commands_;
    bool idle_ = false;
    bool exited_ = false;
    bool running_ = false;
    uint64_t now_ = 0;
    std::map<HWND, int> painting_;
    std::thread thread_;
};

// Reads the input a byte at a time; zeros once it is used up.
class reader {
  public:
    reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool more() const { return pos_ < size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

struct key {
    unsigned vk;
    char16_t ch;
};
const key kKeys[] = {
    {'0', u'0'},
    {'1', u'1'},
    {'2', u'2'},
    {'5', u'5'},
    {'9', u'9'},
    {VK_OEM_PERIOD, u'.'},
    {VK_OEM_MINUS, u'-'},
    {VK_BACK, 8},
    {VK_SPACE, u' '},
    {VK_LEFT, 0},
    {VK_RIGHT, 0},
    {VK_HOME, 0},
    {VK_END, 0},
    {'E', u'e'},
    {0, u','},
    {0, u'+'},
};
const char *const kPasteChars[] = {"0", "1", "7", ".", "-",        "+",
                                   "e", " ", ",", "x", "\xC3\xA9", "\xE2\x80\x94"};
const char16_t *const kFiles[] = {u"\\Windows\\unit_length.png", u"\\Windows\\unit_area.png",
                                  u"\\Windows\\dropdown_list.png",
                                  u"\\Windows\\dropdown_shadow_hor.png"};
const char16_t kVibeKey[] = u"HKEY_CURRENT_USER\\ControlPanel\\VibeTonz";
const char16_t kPhoneKey[] = u"HKEY_LOCAL_MACHINE\\System\\State\\Dastrel\\Phone";

// The scratch folder of the host files below, removed when the process ends.
std::string scratch_dir;
void remove_scratch_dir() {
    for (const char *name : {"/garbage.png", "/empty.png"})
        unlink((scratch_dir + name).c_str());
    rmdir(scratch_dir.c_str());
}

struct fuzz_device {
    fuzz_host host;
    bool down = false;
    int last_x = 0, last_y = 0;
    std::string files[3]; // host files a device file may be replaced with

    fuzz_device() {
        char dir[] = "/tmp/tavorin-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(dir) != nullptr);
        scratch_dir = dir;
        std::atexit(remove_scratch_dir);
        files[0] = std::string(dir) + "/garbage.png";
        files[1] = std::string(dir) + "/empty.png";
        files[2] = std::string(TAVORIN_DEVICE_FILES_DIR) + "/Windows/dropdown_list.png";
        std::ofstream(files[0], std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture";
        std::ofstream(files[1], std::ios::binary);
        host.start();
        host.run([] {});
    }

    // A stylus point from two bytes: up to 40 pixels beyond every edge of the screen, kept
    // off the soft key that ends the program.
    void point(reader &in, int *x, int *y) {
        int w = 0, h = 0;
        host.run([&] { w = plat::screen_width(), h = plat::screen_height(); });
        *x = in.byte() * (w + 80) / 256 - 40;
        *y = in.byte() * (h + 80) / 256 - 40;
        if (*y >= h - kMenuBarHeight && *x >= w / 2) *y = h - kMenuBarHeight - 1;
    }

    void stylus(int op, reader &in) {
        int x, y;
        point(in, &x, &y);
        if (op == 0 && down) op = 1; // a finger already down can only move
        if ((op == 1 || op == 2) && !down) return;
        if (op == 3 && down) lift();
        host.run([&, op] {
            bool captured = GetCapture() == g_hWndMain;
            if (op == 0 || op == 3) plat::input_stylus_down(x, y);
            if (op == 1) plat::input_stylus_move(x, y);
            if (op == 2 || op == 3) plat::input_stylus_up(x, y);
            host.after_move_ = op == 1 && captured;
        });
        down = op == 0 || op == 1;
        last_x = x, last_y = y;
    }

    void lift() {
        if (!down) return;
        host.run([&] { plat::input_stylus_up(last_x, last_y); });
        down = false;
    }

    void wait(int ms) {
        host.run([&] { host.wait_left_ = ms; });
    }

    // The finger up and the clock run on: no rebound may still be running.
    void rest() {
        lift();
        wait(kRestMs);
        host.run([] {
            FUZZ_CHECK(!plat::timer_running(g_hWndMain, TIMER_REBOUND_TOP));
            FUZZ_CHECK(!plat::timer_running(g_hWndMain, TIMER_REBOUND_BOTTOM));
        });
    }

    void event(reader &in) {
        uint8_t op = in.byte() % 12;
        switch (op) {
        case 0:
        case 1:
        case 2:
        case 3:
            stylus(op, in);
            break;
        case 4: {
            const key &k = kKeys[in.byte() % (sizeof kKeys / sizeof kKeys[0])];
            host.run([&] { plat::input_key(k.vk, k.ch); });
            break;
        }
        case 5: {
            std::string text;
            for (int n = in.byte() % 16; n > 0; n--)
                text += kPasteChars[in.byte() % (sizeof kPasteChars / sizeof kPasteChars[0])];
            host.run([&] { plat::input_paste(text); });
            break;
        }
        case 6: {
            int degrees = (in.byte() % 4) * 90;
            host.run([&] { plat::input_rotate(degrees); });
            break;
        }
        case 7:
            wait(in.byte() * 4);
            break;
        case 8:
            host.run([] { plat::input_softkey(0); }); // the left soft key; the right one exits
            break;
        case 9: {
            uint8_t which = in.byte(), value = in.byte();
            host.run([&] {
                if (which % 4 == 0) plat::registry_set_dword(kVibeKey, u"TouchVibeOn", value % 3);
                if (which % 4 == 1) plat::registry_set_dword(kVibeKey, u"TouchVibeStrength", value);
                if (which % 4 == 2) plat::registry_set_dword(kPhoneKey, u"IMEICountry", value);
                if (which % 4 == 3)
                    plat::registry_remove(kVibeKey,
                                          value % 2 ? u"TouchVibeOn" : u"TouchVibeStrength");
            });
            break;
        }
        case 10: {
            uint8_t which = in.byte();
            const char16_t *file = kFiles[which % 4];
            int kind = (which / 4) % 4;
            host.run([&] {
                if (kind < 3)
                    plat::set_device_file(file, files[kind]);
                else
                    plat::remove_device_file(file);
            });
            break;
        }
        default:
            rest();
            break;
        }
    }
};

} // namespace

namespace {
// Events run in this process, printed at exit.
uint64_t events_run = 0;
void print_events() {
    std::fprintf(stderr, "fuzz_device: %llu events checked\n", (unsigned long long)events_run);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static fuzz_device *device = [] {
        std::atexit(print_events);
        return new fuzz_device; // lives as long as the process
    }();
    reader in(data, size);
    // At most a few hundred events an input: long streams add time, not new paths.
    for (int events = 0; in.more() && events < 400; events++, events_run++)
        device->event(in);
    device->rest();
    events_run++;
    return 0;
}
