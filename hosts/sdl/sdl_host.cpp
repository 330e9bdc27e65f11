// The interactive host's window, clock and motor. The device screen is shown in the window
// enlarged by a whole scale, only within the rectangles whose pixels changed since they were
// last shown, at most once a refresh (frame_ms after the previous frame): on a local X11
// display through the host's own shared image and the server's scaling (x11_present.h),
// elsewhere through SDL's software window surface. The clock is SDL's millisecond tick.
// Waiting sleeps until input, the device's deadline, the next due frame, or the device's
// descriptors and the ending signals are ready: on X11 in one poll() of the display and
// those descriptors (x11_wait.h), elsewhere in SDL's event wait woken by the waker's event,
// so an idle device sleeps.
#include "sdl_host.h"
#include "first_frame.h"
#include "session_bus.h"
#include "signals.h"
#include "x11_errors.h"

#include <pixman.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <vector>

namespace tavorin_sdl {

namespace {

// Window frames (title bar) are not part of the usable area SDL reports; leave room for one.
constexpr int frame_allowance_w = 8;
constexpr int frame_allowance_h = 40;

const uint32_t *screen_pixels(int *w, int *h, int *stride_px) {
    pixman_image_t *img = plat::screen_image();
    if (!img) return nullptr;
    *w = pixman_image_get_width(img);
    *h = pixman_image_get_height(img);
    *stride_px = pixman_image_get_stride(img) / 4;
    return pixman_image_get_data(img);
}

} // namespace

sdl_host::sdl_host() {
    const char *trace = SDL_getenv("TAVORIN_TRACE");
    tracing_ = trace && *trace;
}

sdl_host::~sdl_host() {
    shut_down();
}

bool sdl_host::init_video(std::string *error) {
    const char *x11 = SDL_getenv("DISPLAY");
    const char *wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        *error = "no display available (set DISPLAY or run under a desktop session)";
        return false;
    }
    // Only the display systems named in the environment are tried, so a missing display
    // gives one message, not also the complaints of the other system's client library.
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        bool have_x11 = x11 && *x11, have_wayland = wayland && *wayland;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, have_x11 && have_wayland ? "x11,wayland"
                                          : have_x11               ? "x11"
                                                                   : "wayland");
    }
    // SIGTERM, SIGINT and SIGHUP end the program through its own tear-down (signals.h);
    // SDL's own handlers would turn only the first two into a quit event.
    catch_end_signals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The software framebuffer: no OpenGL context behind the window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click that brings the window to the front is also a tap.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Tavorin");
    // On Wayland the window's app id names the desktop entry, whose icon and name the
    // desktop (or a phone's shell) shows for the window. A value in the environment wins.
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", TAVORIN_APP_ID, 0);
    // An ordinary desktop window: the compositor stays on (SDL asks to bypass it by
    // default, which suits full-screen games and makes desktops flicker).
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A converter leaves the screen saver to the desktop; keeping it off is for games and
    // players (and asking the session bus to hold it off costs a round trip at start).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The device takes digits, a point, a minus and a space as typed text, and no compose
    // sequence makes one of them, so the input method opens on an empty compose table:
    // parsing the locale's table of thousands of sequences was most of the window's start.
    // Plain keys still give their text through the input method.
    SDL_setenv("XCOMPOSEFILE", "/dev/null", 1);
    keep_session_bus_unlaunched();
    std::string display = x11 && *x11 ? x11 : wayland;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = "no display available (cannot open the display " + display + ": " +
                 SDL_GetError() + ")";
        return false;
    }
    video_ = true;
    // When the display named cannot be opened SDL may fall back to a driver that shows
    // nothing (offscreen, or straight to a console); a window nobody sees is no use.
    const char *driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if (name != "x11" && name != "wayland") {
        shut_down();
        *error = "no display available (cannot open the display " + display + ")";
        return false;
    }
    ignore_lost_wakeups();
    start_ticks_ = SDL_GetTicks64();
    return true;
}

void sdl_host::open_motor() {
    // Looking for a motor loads the device manager's library and walks the input devices,
    // a millisecond nothing before the first vibration needs, so it waits for that.
    if (motor_sought_ || !video_) return;
    motor_sought_ = true;
    // A rumble motor when the machine has one; otherwise vibrate() shows a tick.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic *h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            haptic_ = h;
        else
            SDL_HapticClose(h);
    }
}

bool sdl_host::open_window(int scale, std::string *error) {
    int sw = plat::screen_width(), sh = plat::screen_height();
    if (scale <= 0) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            scale =
                choose_scale(sw, sh, usable.w - frame_allowance_w, usable.h - frame_allowance_h);
        else
            scale = 1;
    }
    scale_ = scale;
    window_ = SDL_CreateWindow("Tavorin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               sw * scale_, sh * scale_, SDL_WINDOW_SHOWN);
    if (!window_) {
        *error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    shown_w_ = sw;
    shown_h_ = sh;
    x11_.attach(window_, scale_);
    SDL_StartTextInput();
    mark_all();
    show_frame(now_ms());
    // This frame shows the device before the program runs; the program's first screen
    // follows as soon as it is painted instead of a refresh after it.
    pace_next_frame_ = false;
    // The icon (decoded from the program's resources) is for the desktop's task list, not
    // for the first frame, so it follows it.
    set_window_icon();
    // On X11 the host sleeps in its own poll() of the display and these descriptors;
    // elsewhere a thread watches them and wakes SDL's wait.
    std::vector<int> fds = {plat::device_event_fd(), catch_end_signals()};
    if (!x11_wait_.attach(window_, fds) && !waker_.start(fds))
        std::fprintf(stderr, "tavorin: cannot watch the device's descriptors (%s)\n",
                     SDL_GetError());
    if (access_.start(window_, scale_)) {
        if (x11_wait_.attached())
            x11_wait_.set_guest(access_.guest());
        else
            waker_guest_ = access_.guest();
    }
    return true;
}

void sdl_host::set_window_icon() {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!plat::program_icon_rgba(&w, &h, &pixels) || w <= 0 || h <= 0 ||
        pixels.size() < (size_t)w * h)
        return;
    SDL_Surface *icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void sdl_host::shut_down() {
    access_.stop();
    x11_wait_.set_guest(nullptr);
    waker_guest_ = nullptr;
    waker_.stop();
    x11_wait_.detach();
    if (haptic_) {
        SDL_HapticRumbleStop(haptic_);
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
    motor_sought_ = false;
    x11_.detach();
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (video_) {
        SDL_Quit();
        video_ = false;
    }
}

void sdl_host::raise_window() {
    if (!window_) return;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

uint64_t sdl_host::now_ms() {
    return SDL_GetTicks64() - start_ticks_;
}

int64_t sdl_host::local_time_s() {
    time_t t = time(nullptr);
    struct tm local;
    if (!localtime_r(&t, &local)) return (int64_t)t;
    return (int64_t)t + local.tm_gmtoff;
}

void sdl_host::present(const plat::screen_rect *rects, int count) {
    for (int i = 0; i < count; ++i)
        dirty_.add(rects[i]);
}

void sdl_host::debug_line(const std::string &utf8) {
    std::fprintf(stderr, "%s\n", utf8.c_str());
}

void sdl_host::trace_line(const std::string &utf8) {
    if (tracing_) std::fprintf(stderr, "%s\n", utf8.c_str());
}

void sdl_host::vibrate(int strength, int duration_ms) {
    if (strength > 0) open_motor();
    if (haptic_) {
        if (strength <= 0)
            SDL_HapticRumbleStop(haptic_);
        else
            SDL_HapticRumblePlay(haptic_, std::min(strength, 10000) / 10000.0f,
                                 (Uint32)std::max(duration_ms, 1));
        return;
    }
    if (strength <= 0 || !window_) return;
    // No motor: a bright bar along the top edge of the window, drawn over the device
    // screen in the window only, for a moment.
    tick_up_ = true;
    tick_until_ms_ = now_ms() + tick_ms;
    redraw_.add({0, 0, shown_w_, (tick_height + scale_ - 1) / scale_});
}

void sdl_host::end_tick_if_over(uint64_t now) {
    if (tick_up_ && now >= tick_until_ms_) {
        tick_up_ = false;
        redraw_.add({0, 0, shown_w_, (tick_height + scale_ - 1) / scale_});
    }
}

void sdl_host::mark_all() {
    redraw_.add({0, 0, plat::screen_width(), plat::screen_height()});
}

bool sdl_host::due_for_frame(uint64_t now) const {
    return window_ && (!dirty_.empty() || !redraw_.empty()) &&
           (!pace_next_frame_ || now >= last_frame_ms_ + frame_ms);
}

void sdl_host::fit_window_to_screen() {
    int sw = plat::screen_width(), sh = plat::screen_height();
    if (sw == shown_w_ && sh == shown_h_) return;
    shown_w_ = sw;
    shown_h_ = sh;
    SDL_SetWindowSize(window_, sw * scale_, sh * scale_);
    // A turned window grows in the other direction; keep it on its display when it fits.
    SDL_Rect usable;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        int nx = std::max(usable.x, std::min(x, usable.x + usable.w - sw * scale_));
        int ny = std::max(usable.y, std::min(y, usable.y + usable.h - sh * scale_));
        if (nx != x || ny != y) SDL_SetWindowPosition(window_, nx, ny);
    }
    mark_all();
}

void sdl_host::show_frame(uint64_t now) {
    if (!window_) return;
    fit_window_to_screen();
    last_frame_ms_ = now;
    pace_next_frame_ = true;
    int sw = 0, sh = 0, sstride = 0;
    const uint32_t *src = screen_pixels(&sw, &sh, &sstride);
    if (!src) return;
    // What was shown is kept in the window's shared image on X11, so the copy of a changed
    // row is the one the server reads; elsewhere in the host's own memory.
    pixels32 image{nullptr, 0, 0, 0};
    if (x11_.attached()) {
        image = x11_.image(sw, sh);
        // No shared image to be had: SDL's window surface from now on.
        if (!image.data) x11_.detach();
    }
    if (image.data ? shown_.use(image) : shown_.resize(sw, sh)) mark_all();
    // What the device repainted is narrowed to what changed since it was last shown; what
    // the window must draw again is taken whole.
    dirty_region frame;
    for (const screen_rect &r : dirty_.take())
        frame.add(shown_.changed(src, sstride, r));
    for (const screen_rect &r : redraw_.take()) {
        shown_.take(src, sstride, r);
        frame.add(r);
    }
    std::vector<screen_rect> rects = frame.take();
    if (rects.empty()) return;
    if (image.data) {
        x11_.show(rects.data(), (int)rects.size(), tick_up_ ? tick_height : 0, tick_colour);
        note_frame_presented();
        return;
    }
    show_on_surface({src, sw, sh, sstride}, rects);
}

std::vector<SDL_Rect> sdl_host::enlarge(const screen_view &screen,
                                        const std::vector<screen_rect> &rects,
                                        const pixels32 &dst) {
    std::vector<SDL_Rect> shown;
    for (const screen_rect &r : rects) {
        screen_rect w = scale_copy(screen.pixels, screen.w, screen.h, screen.stride, r, scale_, dst);
        if (!is_empty(w)) shown.push_back({w.x, w.y, w.w, w.h});
    }
    if (tick_up_) {
        int rows = std::min(tick_height, dst.height);
        for (int y = 0; y < rows; ++y)
            std::fill_n(dst.data + (size_t)y * dst.stride, dst.width, tick_colour);
        shown.push_back({0, 0, dst.width, rows});
    }
    return shown;
}

void sdl_host::show_on_surface(const screen_view &screen, const std::vector<screen_rect> &rects) {
    SDL_Surface *surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    // Window surfaces of 32-bit xRGB take the screen's pixels as they are; any other
    // format goes through a staging buffer and SDL's conversion.
    Uint32 fmt = surface->format->format;
    std::vector<SDL_Rect> shown;
    if (fmt == SDL_PIXELFORMAT_RGB888 || fmt == SDL_PIXELFORMAT_ARGB8888) {
        shown = enlarge(screen, rects,
                        {(uint32_t *)surface->pixels, surface->w, surface->h, surface->pitch / 4});
    } else {
        std::vector<uint32_t> staging;
        for (const screen_rect &r : rects) {
            screen_rect s = clip(r, screen.w, screen.h);
            screen_rect w = clip({s.x * scale_, s.y * scale_, s.w * scale_, s.h * scale_},
                                 surface->w, surface->h);
            if (is_empty(w)) continue;
            // Stage the window rectangle at its own origin: the screen seen from the
            // rectangle's corner (s.x, s.y), whose image starts at (0, 0) of the buffer.
            staging.assign((size_t)w.w * w.h, 0);
            pixels32 dst{staging.data(), w.w, w.h, w.w};
            scale_copy(screen.pixels + (size_t)s.y * screen.stride + s.x, screen.w - s.x,
                       screen.h - s.y, screen.stride, {0, 0, s.w, s.h}, scale_, dst);
            uint8_t *out = (uint8_t *)surface->pixels + (size_t)w.y * surface->pitch +
                           (size_t)w.x * surface->format->BytesPerPixel;
            SDL_ConvertPixels(w.w, w.h, SDL_PIXELFORMAT_RGB888, staging.data(), w.w * 4, fmt, out,
                              surface->pitch);
            shown.push_back({w.x, w.y, w.w, w.h});
        }
        if (tick_up_) {
            SDL_Rect bar{0, 0, surface->w, std::min(tick_height, surface->h)};
            SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, 255, 190, 0));
            shown.push_back(bar);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(window_, shown.data(), (int)shown.size());
    if (!shown.empty()) note_frame_presented();
}

void sdl_host::take_queued_events() {
    // SDL_PollEvent would read the display again for every event; one read per wait is
    // enough, and saves most of the event pump's cost during a drag.
    SDL_Event e;
    while (!must_yield_ && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        handle_event(e);
}

void sdl_host::wait(uint64_t deadline_ms) {
    if (rearm_waker_) {
        rearm_waker_ = false;
        waker_.rearm();
    }
    bool fed = false;
    for (;;) {
        uint64_t now = now_ms();
        end_tick_if_over(now);
        if (due_for_frame(now)) show_frame(now);
        // Readers hear of a change after the eye sees it.
        access_.refresh();
        if (fed || deadline_ms <= now) {
            // Input already queued is taken even when the deadline has passed, so a busy
            // device still hears the stylus; nothing blocks here. After a wait that was
            // fed, the display has just been read.
            if (!fed) SDL_PumpEvents();
            take_queued_events();
            must_yield_ = false;
            return;
        }
        // Wake for the device's deadline, the next due frame or the end of the tick.
        uint64_t wake = deadline_ms;
        if (window_ && (!dirty_.empty() || !redraw_.empty()))
            wake = std::min(wake, last_frame_ms_ + frame_ms);
        if (tick_up_) wake = std::min(wake, tick_until_ms_);
        if (wake != no_deadline && wake <= now) continue;
        int timeout = wake == no_deadline ? -1 : (int)std::min<uint64_t>(wake - now, INT_MAX);
        if (x11_wait_.attached()) {
            // Events SDL holds already are taken without sleeping.
            if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && x11_wait_.wait(timeout) &&
                take_end_signals())
                plat::input_close();
            SDL_PumpEvents();
            take_queued_events();
            fed = true;
            continue;
        }
        // Another loop's descriptors wake SDL's wait through the waker as well.
        std::vector<pollfd> guest_fds;
        if (waker_guest_) {
            waker_guest_->before_poll(&guest_fds, &timeout);
            waker_.watch_also(guest_fds);
        }
        SDL_Event e;
        bool got = timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout);
        if (waker_guest_) {
            if (poll(guest_fds.data(), guest_fds.size(), 0) < 0)
                for (pollfd &p : guest_fds)
                    p.revents = 0;
            waker_guest_->after_poll(guest_fds.data(), guest_fds.size());
        }
        if (got) {
            // The wait has just read the display: what else it found is queued already.
            handle_event(e);
            take_queued_events();
            fed = true;
        }
    }
}

} // namespace tavorin_sdl
