// The host's own X11 presentation (see x11_present.h): one XShm image the size of the
// window, XShmPutImage per changed rectangle and a flush, no round trip. The image is made
// again, after a round trip, only when the window's size changes (a turn).
#include "x11_present.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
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
    GC gc = nullptr;
    XShmSegmentInfo shm = {};
    XImage *image = nullptr;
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
    if (!s.image) return;
    XShmDetach(s.display, &s.shm);
    XSync(s.display, False); // the server lets go of the segment before it goes
    s.image->data = nullptr;
    XDestroyImage(s.image);
    shmdt(s.shm.shmaddr);
    s.image = nullptr;
    s.w = s.h = 0;
}

} // namespace

x11_present::x11_present() = default;
x11_present::~x11_present() {
    detach();
}

bool x11_present::attach(SDL_Window *window) {
    detach();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!local_display() || !SDL_GetWindowWMInfo(window, &info) ||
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
    s_ = std::make_unique<state>();
    s_->display = display;
    s_->window = info.info.x11.window;
    s_->visual = v;
    s_->depth = attrs.depth;
    s_->gc = XCreateGC(display, s_->window, 0, nullptr);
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
    XImage *image =
        XShmCreateImage(s.display, s.visual, s.depth, ZPixmap, nullptr, &s.shm, w, h);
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
    attach_failed = false;
    XErrorHandler previous = XSetErrorHandler(on_attach_error);
    bool ok = s.shm.shmaddr != (char *)-1 && XShmAttach(s.display, &s.shm);
    XSync(s.display, False);
    XSetErrorHandler(previous);
    // Marked for removal now: it goes when both ends have let go, even after a crash.
    shmctl(s.shm.shmid, IPC_RMID, nullptr);
    if (!ok || attach_failed) {
        if (s.shm.shmaddr != (char *)-1) shmdt(s.shm.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return {nullptr, 0, 0, 0};
    }
    s.image = image;
    s.w = w;
    s.h = h;
    return {(uint32_t *)image->data, w, h, image->bytes_per_line / 4};
}

void x11_present::show(const SDL_Rect *rects, int count) {
    if (!s_ || !s_->image) return;
    state &s = *s_;
    for (int i = 0; i < count; ++i)
        XShmPutImage(s.display, s.window, s.gc, s.image, rects[i].x, rects[i].y, rects[i].x,
                     rects[i].y, (unsigned)rects[i].w, (unsigned)rects[i].h, False);
    XFlush(s.display);
}

void x11_present::detach() {
    if (!s_) return;
    free_image(*s_);
    XFreeGC(s_->display, s_->gc);
    s_.reset();
}

} // namespace tavorin_sdl
