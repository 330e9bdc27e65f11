// The web host: the device in a browser page. The page (page/host.js, the object Tavorin)
// owns the canvas, the events and the clock; this file is the device's side of it. The
// program's GetMessageW waits in host::wait, which suspends the WebAssembly stack
// (Asyncify) until the page has input or the deadline passes, so the page's own event loop
// runs meanwhile. All behaviour stays in the device: events go through its input calls.
#include "access_export.h"

#include <plat/access.h>
#include <plat/host.h>
#include <plat/script.h>

#include <emscripten.h>
#include <pixman.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The page's side, in page/host.js, and the page's script bodies as they are written: the
// formatter does not know JavaScript and would split its operators.
// clang-format off
EM_JS(double, web_now_ms, (), { return Tavorin.nowMs(); });
EM_JS(double, web_local_time_s, (), { return Tavorin.localTimeS(); });
EM_JS(int, web_manual_clock, (), { return Tavorin.manual ? 1 : 0; });
EM_ASYNC_JS(void, web_wait, (double deadline_ms), { await Tavorin.wait(deadline_ms); });
EM_JS(int, web_next_event, (int *out), {
    var e = Tavorin.nextEvent();
    if (!e) return 0;
    for (var i = 0; i < 4; i++) HEAP32[(out >> 2) + i] = e[i + 1];
    return e[0];
});
EM_JS(char *, web_paste_text, (), {
    var t = Tavorin.takePasteText();
    if (t === undefined) return 0;
    var n = lengthBytesUTF8(t) + 1;
    var p = _malloc(n);
    stringToUTF8(t, p, n);
    return p;
});
EM_JS(void, web_present, (const uint8_t *rgba, int x, int y, int w, int h, int sw, int sh), {
    Tavorin.present(HEAPU8.subarray(rgba, rgba + w * h * 4), x, y, w, h, sw, sh);
});
EM_JS(void, web_vibrate, (int strength, int ms), { Tavorin.vibrate(strength, ms); });
EM_JS(void, web_debug_line, (const char *utf8), { Tavorin.debugLine(UTF8ToString(utf8)); });
EM_JS(int, web_start_rotation, (), { return Tavorin.startRotation(); });
EM_JS(void, web_ended, (int code), { Tavorin.ended(code); });
// The off-screen model: whether the page builds its layer over the canvas, and each new
// snapshot as JSON (see access_export.h).
EM_JS(int, web_wants_access, (), { return Tavorin.wantsAccess() ? 1 : 0; });
EM_JS(void, web_access, (const char *json), { Tavorin.access(UTF8ToString(json)); });
// clang-format on

namespace {

// What the page queues; the numbers are shared with page/host.js.
enum event_kind {
    ev_none = 0,
    ev_down = 1,
    ev_move = 2,
    ev_up = 3,
    ev_key = 4,      // vk, character, ctrl, shift
    ev_rotate = 5,   // degrees, absolute
    ev_turn = 6,     // degrees, added to the present orientation
    ev_softkey = 7,  // 0 left, 1 right
    ev_paste = 8,    // text from web_paste_text
    ev_activate = 9, // a node of the off-screen model, by id
};

class web_host : public plat::host {
  public:
    const char *name() const override { return "web"; }
    uint64_t now_ms() override { return (uint64_t)web_now_ms(); }
    // The test clock starts where the replay host's virtual clock does.
    int64_t local_time_s() override {
        if (manual) return plat::script::virtual_clock_start_s + (int64_t)(now_ms() / 1000);
        return (int64_t)web_local_time_s();
    }

    // The page's device shares no instances, so it has no descriptors to watch
    // (device_event_fd() stays -1): only the page's events and the deadline end a wait.
    void wait(uint64_t deadline_ms) override {
        if (!feed_events()) {
            web_wait(deadline_ms == no_deadline ? -1.0 : (double)deadline_ms);
            feed_events();
        }
    }

    void present(const plat::screen_rect *rects, int count) override {
        pixman_image_t *img = plat::screen_image();
        const int sw = pixman_image_get_width(img), sh = pixman_image_get_height(img);
        const int stride = pixman_image_get_stride(img) / 4;
        const uint32_t *px = pixman_image_get_data(img);
        for (int i = 0; i < count; ++i) {
            const plat::screen_rect &r = rects[i];
            if (r.w <= 0 || r.h <= 0) continue;
            // The screen's 0xXXRRGGBB words as the canvas's R, G, B, A bytes, a word at a
            // time (WebAssembly is little-endian: R is the word's low byte).
            rgba.resize((size_t)r.w * r.h);
            uint32_t *o = rgba.data();
            for (int y = r.y; y < r.y + r.h; ++y) {
                const uint32_t *row = px + (size_t)y * stride;
                for (int x = r.x; x < r.x + r.w; ++x) {
                    uint32_t p = row[x];
                    *o++ = 0xff000000u | (p & 0xff) << 16 | (p & 0xff00) | (p >> 16 & 0xff);
                }
            }
            web_present((const uint8_t *)rgba.data(), r.x, r.y, r.w, r.h, sw, sh);
        }
        send_access();
    }

    void vibrate(int strength, int duration_ms) override { web_vibrate(strength, duration_ms); }
    void debug_line(const std::string &utf8) override { web_debug_line(utf8.c_str()); }

  private:
    // Hands the page the model when it may have changed since the last snapshot sent.
    void send_access() {
        const uint64_t serial = plat::access_serial();
        if (serial == access_sent) return;
        access_sent = serial;
        web_access(web_access_json(plat::access_snapshot()).c_str());
    }

    // Feeds every queued event to the device; false when there was none.
    bool feed_events() {
        bool any = false;
        int e[5];
        while (int kind = web_next_event(e)) {
            any = true;
            switch (kind) {
            case ev_down:
                plat::input_stylus_down(e[0], e[1]);
                break;
            case ev_move:
                plat::input_stylus_move(e[0], e[1]);
                break;
            case ev_up:
                plat::input_stylus_up(e[0], e[1]);
                break;
            case ev_key:
                plat::input_key((unsigned)e[0], (char16_t)e[1], e[2] != 0, e[3] != 0);
                break;
            case ev_rotate:
                plat::input_rotate(e[0]);
                break;
            case ev_turn:
                plat::input_rotate(((plat::screen_rotation() + e[0]) % 360 + 360) % 360);
                break;
            case ev_softkey:
                plat::input_softkey(e[0]);
                break;
            case ev_activate:
                plat::access_activate((uint32_t)e[0]);
                break;
            case ev_paste:
                if (char *text = web_paste_text()) {
                    plat::input_paste(text);
                    std::free(text);
                }
                break;
            default:
                break;
            }
        }
        return any;
    }

    std::vector<uint32_t> rgba;
    uint64_t access_sent = 0;
    const bool manual = web_manual_clock() != 0;
};

} // namespace

int main() {
    static web_host host;
    plat::device_options options;
    options.rotation = web_start_rotation();
    options.default_vibration_settings = true;
    options.files_dir = "/device";
    plat::device_start(host, options);
    if (web_wants_access()) plat::access_enable();
    // The whole screen once, so the page shows the device before the program's first paint.
    plat::screen_rect all{0, 0, plat::screen_width(), plat::screen_height()};
    host.present(&all, 1);
    int rc = plat::device_run_program();
    web_ended(rc);
    return rc;
}
