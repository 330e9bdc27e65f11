// The interactive host: the device screen in an SDL window, mouse, touch and keyboard as
// the device's input, real time as its clock, a rumble device (or a visible tick) as its
// vibration motor.
#pragma once

#include "atk_bridge.h"
#include "frame.h"
#include "waker.h"
#include "x11_present.h"
#include "x11_wait.h"
#include "plat/host.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavorin_sdl {

class sdl_host final : public plat::host {
  public:
    sdl_host();
    ~sdl_host() override;
    sdl_host(const sdl_host &) = delete;
    sdl_host &operator=(const sdl_host &) = delete;

    // Starts SDL's video; haptics wait for the first vibration. False, with one line in
    // *error, when there is no display to show a window on.
    bool init_video(std::string *error);

    // Opens the window for the device screen as it is now, at the given scale or, for 0,
    // the largest that fits the display. Call after device_start.
    bool open_window(int scale, std::string *error);

    // Closes the window and SDL.
    void shut_down();

    int scale() const { return scale_; }

    const char *name() const override { return "sdl"; }
    uint64_t now_ms() override;
    int64_t local_time_s() override;
    void wait(uint64_t deadline_ms) override;
    void present(const plat::screen_rect *rects, int count) override;
    void vibrate(int strength, int duration_ms) override;
    void debug_line(const std::string &utf8) override;
    // The device's trace ("vibe ...", "foreground ..."), on standard error when the
    // environment variable TAVORIN_TRACE is set and not empty; otherwise nothing.
    void trace_line(const std::string &utf8) override;
    // Another tavorin was started: this window comes to the front.
    void raise_window() override;

    // How long a frame is held back after the last one: about one display refresh.
    static constexpr uint64_t frame_ms = 16;
    // How long the visible vibration tick stays up, and its height in window pixels.
    static constexpr uint64_t tick_ms = 60;
    static constexpr int tick_height = 3;
    static constexpr uint32_t tick_colour = 0xFFBE00; // xRGB

  private:
    // Input (sdl_input.cpp).
    void handle_event(const SDL_Event &e);
    void handle_key(const SDL_KeyboardEvent &k);
    void handle_text(const char *utf8);
    void stylus(int kind, int x, int y); // kind: 0 down, 1 move, 2 up
    void release_stylus();
    // Handles the events SDL has queued, without reading the display again.
    void take_queued_events();
    // The waker's event: the device's descriptors or an ending signal are ready.
    void woken();

    // Output (sdl_host.cpp).
    bool due_for_frame(uint64_t now) const;
    void show_frame(uint64_t now);
    // The device screen's pixels.
    struct screen_view {
        const uint32_t *pixels;
        int w, h, stride;
    };
    // Enlarges the rectangles into a 32-bit xRGB window buffer, with the vibration tick
    // over it; returns the window rectangles written.
    std::vector<SDL_Rect> enlarge(const screen_view &screen, const std::vector<screen_rect> &rects,
                                  const pixels32 &dst);
    // Through SDL's window surface, in whatever format it has.
    void show_on_surface(const screen_view &screen, const std::vector<screen_rect> &rects);
    void fit_window_to_screen();
    void mark_all();
    void end_tick_if_over(uint64_t now);
    void set_window_icon();
    void open_motor();

    // The sleep on X11, which watches the device's descriptors and the ending signals with
    // the display; elsewhere the waker wakes SDL's wait for them.
    x11_wait x11_wait_;
    waker waker_;
    bool rearm_waker_ = false;
    // The screen for assistive technology, served from the X11 sleep or, elsewhere, from
    // SDL's wait with its descriptors watched by the waker (waker_guest_).
    atk_bridge access_;
    poll_guest *waker_guest_ = nullptr;

    SDL_Window *window_ = nullptr;
    x11_present x11_; // the window's own shared image on X11, when it can be had
    SDL_Haptic *haptic_ = nullptr;
    bool motor_sought_ = false; // open_motor() has looked for a rumble motor
    bool video_ = false;
    bool tracing_ = false;
    int scale_ = 1;
    int shown_w_ = 0, shown_h_ = 0; // device screen size the window is sized for
    uint64_t start_ticks_ = 0;

    dirty_region dirty_;  // repainted by the device: shown where the pixels changed
    dirty_region redraw_; // to draw again in the window whatever the device did
    shown_screen shown_;
    uint64_t last_frame_ms_ = 0;
    // Whether the next frame waits a refresh after the last one (not before the first frame,
    // nor for the program's first screen after the early frame).
    bool pace_next_frame_ = false;

    bool tick_up_ = false;
    uint64_t tick_until_ms_ = 0;

    // Who holds the stylus: nobody, the left mouse button or one finger.
    enum class holder { none, mouse, finger };
    holder holder_ = holder::none;
    SDL_TouchID touch_id_ = 0;
    SDL_FingerID finger_id_ = 0;
    int last_x_ = 0, last_y_ = 0; // device point of the last stylus event sent
    // Set after a turn was asked for: the device turns before the next event is read, so
    // a second Ctrl+R counts from the new orientation.
    bool must_yield_ = false;
};

} // namespace tavorin_sdl
