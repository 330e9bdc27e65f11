// The host's own X11 presentation (see x11_present.h): one XShm image of the device screen,
// per changed rectangle an XShmPutImage into the server's pixmap and a RENDER composite that
// enlarges it into the window, then a flush; no round trip. The image and the pixmap are
// made again, after one round trip, only when the screen's size changes (a turn).
#include "x11_present.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>

namespace tavorin_sdl {

struct x11_present::state {
    Display *display = nullptr;
    Window window = 0;
    Visual *visual = nullptr;
    int depth = 0;
    int scale = 1;
    GC gc = nullptr;
    XRenderPictFormat *format = nullptr; // the window's, for scales above 1
    Picture window_picture = 0;
    XShmSegmentInfo shm = {};
    XImage *image = nullptr;
    // The server's copy of the image (scales above 1) and its picture, which samples it
    // enlarged by the scale.
    Pixmap pixmap = 0;
    Picture pixmap_picture = 0;
    int w = 0, h = 0;
};

namespace {

bool attach_failed = false;
int on_attach_error(Display *, XErrorEvent *) {
    attach_failed = true;
    return 0;
}

// Only a display on this machine can share memory with the host.
bool local_display() {
    const char *name = std::getenv("DISPLAY");
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

void free_image(x11_present::state &s) {
    if (s.pixmap_picture) XRenderFreePicture(s.display, s.pixmap_picture);
    if (s.pixmap) XFreePixmap(s.display, s.pixmap);
    s.pixmap_picture = 0;
    s.pixmap = 0;
    if (s.image) {
        XShmDetach(s.display, &s.shm);
        XSync(s.display, False); // the server lets go of the segment before it goes
        s.image->data = nullptr;
        XDestroyImage(s.image);
        shmdt(s.shm.shmaddr);
        s.image = nullptr;
    }
    s.w = s.h = 0;
}

// The pixmap the image is copied into and its picture, sampled 1/scale of a pixel per
// window pixel with the nearest neighbour.
bool make_pixmap(x11_present::state &s, int w, int h) {
    s.pixmap = XCreatePixmap(s.display, s.window, (unsigned)w, (unsigned)h, (unsigned)s.depth);
    s.pixmap_picture = XRenderCreatePicture(s.display, s.pixmap, s.format, 0, nullptr);
    XTransform t = {};
    t.matrix[0][0] = t.matrix[1][1] = XDoubleToFixed(1.0 / s.scale);
    t.matrix[2][2] = XDoubleToFixed(1.0);
    XRenderSetPictureTransform(s.display, s.pixmap_picture, &t);
    XRenderSetPictureFilter(s.display, s.pixmap_picture, FilterNearest, nullptr, 0);
    return s.pixmap && s.pixmap_picture;
}

} // namespace

x11_present::x11_present() = default;
x11_present::~x11_present() {
    detach();
}

bool x11_present::attach(SDL_Window *window, int scale) {
    detach();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (scale < 1 || !local_display() || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    Display *display = info.info.x11.display;
    if (!XShmQueryExtension(display)) return false;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attrs)) return false;
    Visual *v = attrs.visual;
    if (attrs.depth != 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 ||
        v->blue_mask != 0xFF)
        return false;
    XRenderPictFormat *format = nullptr;
    if (scale > 1) {
        int event_base = 0, error_base = 0;
        if (!XRenderQueryExtension(display, &event_base, &error_base)) return false;
        format = XRenderFindVisualFormat(display, v);
        if (!format) return false;
    }
    s_ = std::make_unique<state>();
    s_->display = display;
    s_->window = info.info.x11.window;
    s_->visual = v;
    s_->depth = attrs.depth;
    s_->scale = scale;
    s_->gc = XCreateGC(display, s_->window, 0, nullptr);
    s_->format = format;
    if (format) s_->window_picture = XRenderCreatePicture(display, s_->window, format, 0, nullptr);
    return true;
}

bool x11_present::attached() const {
    return s_ != nullptr;
}

pixels32 x11_present::image(int w, int h) {
    if (!s_ || w <= 0 || h <= 0) return {nullptr, 0, 0, 0};
    state &s = *s_;
    if (s.image && s.w == w && s.h == h)
        return {(uint32_t *)s.image->data, w, h, s.image->bytes_per_line / 4};
    free_image(s);
    XImage *image = XShmCreateImage(s.display, s.visual, s.depth, ZPixmap, nullptr, &s.shm, w, h);
    if (!image) return {nullptr, 0, 0, 0};
    if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
        XDestroyImage(image);
        return {nullptr, 0, 0, 0};
    }
    s.shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * h, IPC_CREAT | 0600);
    if (s.shm.shmid < 0) {
        XDestroyImage(image);
        return {nullptr, 0, 0, 0};
    }
    s.shm.shmaddr = image->data = (char *)shmat(s.shm.shmid, nullptr, 0);
    s.shm.readOnly = True;
    // The segment and the pixmap are asked for together and checked with one round trip.
    attach_failed = false;
    XErrorHandler previous = XSetErrorHandler(on_attach_error);
    bool ok = s.shm.shmaddr != (char *)-1 && XShmAttach(s.display, &s.shm);
    if (ok) {
        s.image = image;
        s.w = w;
        s.h = h;
        if (s.scale > 1) ok = make_pixmap(s, w, h);
    }
    XSync(s.display, False);
    // Marked for removal now: it goes when both ends have let go, even after a crash.
    shmctl(s.shm.shmid, IPC_RMID, nullptr);
    if (!ok || attach_failed) {
        // Still under the handler: what the server refused is refused again when it is freed.
        if (s.image) {
            free_image(s);
        } else {
            if (s.shm.shmaddr != (char *)-1) shmdt(s.shm.shmaddr);
            image->data = nullptr;
            XDestroyImage(image);
        }
    }
    XSetErrorHandler(previous);
    if (!s.image) return {nullptr, 0, 0, 0};
    return {(uint32_t *)image->data, w, h, image->bytes_per_line / 4};
}

void x11_present::show(const screen_rect *rects, int count, int bar_rows, uint32_t bar_colour) {
    if (!s_ || !s_->image) return;
    state &s = *s_;
    const int k = s.scale;
    for (int i = 0; i < count; ++i) {
        screen_rect r = clip(rects[i], s.w, s.h);
        if (is_empty(r)) continue;
        if (k == 1) {
            XShmPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, r.x, r.y, (unsigned)r.w,
                         (unsigned)r.h, False);
            continue;
        }
        XShmPutImage(s.display, s.pixmap, s.gc, s.image, r.x, r.y, r.x, r.y, (unsigned)r.w,
                     (unsigned)r.h, False);
        XRenderComposite(s.display, PictOpSrc, s.pixmap_picture, None, s.window_picture, r.x * k,
                         r.y * k, 0, 0, r.x * k, r.y * k, (unsigned)(r.w * k), (unsigned)(r.h * k));
    }
    if (bar_rows > 0) {
        XSetForeground(s.display, s.gc, bar_colour);
        XFillRectangle(s.display, s.window, s.gc, 0, 0, (unsigned)(s.w * k), (unsigned)bar_rows);
    }
    XFlush(s.display);
}

void x11_present::detach() {
    if (!s_) return;
    free_image(*s_);
    if (s_->window_picture) XRenderFreePicture(s_->display, s_->window_picture);
    XFreeGC(s_->display, s_->gc);
    s_.reset();
}

} // namespace tavorin_sdl
