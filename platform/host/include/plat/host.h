// What a host sees of the device: the one interface every host implements (a display, input,
// a clock and a vibration motor), the calls that feed input into the device, and the calls
// that start the device and run the program on it. Hosts include this header (and, for a
// scripting host, plat/script.h) and nothing else of the platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

union pixman_image; // pixman declares its image type as a union

namespace plat {

// A rectangle of the device screen, in screen pixels.
struct screen_rect {
    int x, y, w, h;
};

// Implemented by each host. All calls come from the device's one thread.
class host {
  public:
    virtual ~host() = default;

    // A short name for messages ("sdl", "replay").
    virtual const char *name() const = 0;

    // The device clock in milliseconds. It only moves forward.
    virtual uint64_t now_ms() = 0;

    // Wall-clock time shown by the taskbar: seconds since 1970-01-01 in local time.
    virtual int64_t local_time_s() = 0;

    // The device has nothing to do: block until input arrives, the device clock reaches
    // deadline_ms (no_deadline: no limit) or device_event_fd() (when not -1) is readable;
    // the device looks at its descriptors after every wait. Input is fed during this call
    // through the input_* functions below. Returning early is always allowed.
    static constexpr uint64_t no_deadline = UINT64_MAX;
    virtual void wait(uint64_t deadline_ms) = 0;

    // Parts of the screen changed; the host shows them when it likes.
    virtual void present(const screen_rect *rects, int count) = 0;

    // A vibration starts at strength 0..10000 for about duration_ms, or stops (strength 0).
    virtual void vibrate(int strength, int duration_ms) = 0;

    // One line of the device's debug output, without its line end.
    virtual void debug_line(const std::string &utf8) = 0;

    // One line of the device's trace ("vibe ...", "foreground ..."), for the replay contract;
    // interactive hosts may ignore it.
    virtual void trace_line(const std::string &utf8) { (void)utf8; }

    // Another process asked this device to bring its program to the front (single
    // instance): an interactive host raises its OS window. Headless hosts ignore it.
    virtual void raise_window() {}
};

struct device_options {
    // Orientation the device starts in, in degrees: 0, 90, 180 or 270.
    int rotation = 0;
    // A .reg hive to load; empty for the default settings.
    std::string registry_file;
    // Whether the default settings hold touch vibration on at strength 2. Replay devices
    // start with an empty registry instead.
    bool default_vibration_settings = true;
    // Whether this device shares single-instance lookups with the other interactive devices
    // of the same user, over the private socket.
    bool shared_instances = false;
    // Folder that holds the device's standard files (its \Windows folder and the rest).
    std::string files_dir;
};

// The folder of the device's standard files for a host's own process: the folder named by
// the TAVORIN_DEVICE_FILES environment variable when it is set; else, for an installed
// copy, the data folder reached from the executable's folder (../share/tavorin from bin);
// else the folder of the build tree the executable was built in.
std::string standard_files_dir();

// What a host finds of a file it is given to read: opened without blocking and looked at
// before anything reads it, so that a FIFO or a device is refused at once, not waited on.
enum class file_check { regular, unreadable, not_regular };
file_check check_regular_file(const std::string &path);

// Why the device could not draw text with the fonts of that folder of standard files: a
// sentence naming the fonts' folder when one of the device's fonts is missing or cannot be
// read there; empty when all can. Hosts check it before they start the device.
std::string device_fonts_problem(const std::string &files_dir);

// Starts the device on a host: screen, shell windows, registry. Call once per process.
void device_start(host &h, const device_options &options);

// Runs the program's WinMain on the device and returns its exit code.
int device_run_program();

// Runs the device's message handling until nothing is left to do at the current time
// (no posted or input message, no pending paint, no timer due). For hosts that step the
// device without a program running, such as replay before "start".
void device_run_until_idle();

// One descriptor that is readable while one of the device's own file descriptors is (the
// single-instance socket and the processes it serves); -1 while the device watches none.
// Hosts that block in wait watch it with their display, and need not read it.
int device_event_fd();

// Screen contents and geometry.
pixman_image *screen_image();
int screen_width();
int screen_height();
int screen_rotation(); // 0, 90, 180 or 270

// Input, in screen pixels. The stylus acts as the left button.
void input_stylus_down(int x, int y);
void input_stylus_move(int x, int y);
void input_stylus_up(int x, int y);
// A key pressed and released: vk is the virtual key, ch the character it types (0 for none).
void input_key(unsigned vk, char16_t ch, bool ctrl = false, bool shift = false);
// Turns the device to the given orientation in degrees.
void input_rotate(int degrees);
// Taps the left (0) or right (1) soft key of the menu bar.
void input_softkey(int which);
// A paste is at most the first paste_limit_bytes of the clipboard's text: a field holds far
// less, and a huge clipboard must cost no more than a small one. input_paste copies no more
// than that; a host hands it a view of its clipboard bounded so that no more is even read.
constexpr size_t paste_limit_bytes = 65536;
// The longest start of utf8 of at most paste_limit_bytes that ends on a character boundary.
std::string_view paste_prefix(std::string_view utf8);
// Puts UTF-8 text on the device clipboard, at most its paste_prefix, and pastes it into the
// focus window.
void input_paste(std::string_view utf8);
// The user asks the program to end (its window closed, a signal): the device posts
// WM_CLOSE to the program's main window, as the program's own Exit sends it, or ends the
// message loop when the program has no window.
void input_close();

// The virtual-key numbers input_key takes for the keys a host sends.
namespace vk {
constexpr unsigned back = 0x08;
constexpr unsigned space = 0x20;
constexpr unsigned end = 0x23;
constexpr unsigned home = 0x24;
constexpr unsigned left = 0x25;
constexpr unsigned right = 0x27;
constexpr unsigned oem_minus = 0xBD;
constexpr unsigned oem_period = 0xBE;
} // namespace vk

// The program's icon (the largest image of its icon resource) as straight-alpha
// 0xAARRGGBB pixels, row by row, top row first, for the host window's icon. False when the
// program has no icon. Call after device_start.
bool program_icon_rgba(int *w, int *h, std::vector<uint32_t> *pixels);

} // namespace plat
