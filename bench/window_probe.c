/* Measures a window on the X server from outside, as a user's input reaches it:
 *
 *   window-probe keys WINDOW N      N key presses (XTest), each timed from the press to the
 *                                   arrival of the last damage rectangle of the key's change
 *                                   (the next one that is followed by 30 ms of quiet), with
 *                                   nothing read back: median and quartiles in milliseconds.
 *                                   Then N more, each timed from the press to the window's
 *                                   first damage and an XGetImage of the rectangle it names
 *                                   (the read-back figure), and the median to that damage.
 *   window-probe drag WINDOW X Y DX DY N MS
 *                                   presses the left button at (X, Y) of the window, moves
 *                                   N times by (DX, DY) alternately there and back, MS
 *                                   milliseconds apart, and releases; prints the moves and
 *                                   how many times the window was drawn.
 *
 * Keys alternate between "1" and BackSpace so a text field neither grows nor empties.
 * It only measures; the figures are read by bench/window_bench.py. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int damage_event;

/* Waits up to timeout_ms for damage of the window; fills the first rectangle damaged, and
 * takes the other damage events the server has already sent with it. The damage is asked
 * for as rectangles: at the "non-empty" level the server reports the whole window as the
 * area, and reading that back would time the read of the window, not the change. */
static int wait_damage(Display *d, Damage damage, double timeout_ms, XRectangle *box)
{
    double end = now_ms() + timeout_ms;
    int got = 0;
    for (;;)
    {
        while (XPending(d))
        {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damage_event + XDamageNotify)
            {
                if (!got) *box = ((XDamageNotifyEvent *)&e)->area;
                got = 1;
            }
        }
        if (got)
        {
            XDamageSubtract(d, damage, None, None);
            return 1;
        }
        double left = end - now_ms();
        if (left <= 0) return 0;
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, (int)left + 1);
    }
}

static void drain_damage(Display *d, Damage damage)
{
    XRectangle box;
    XSync(d, False);
    while (wait_damage(d, damage, 30, &box))
    {
    }
}

static int cmp(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

/* Times one key press: to the last damage rectangle of its change when last is set, else to
 * the first damage and the read back of its rectangle (*seen: to that damage alone). */
static int time_key(Display *d, Window w, Damage damage, KeyCode k, int last, double *t,
                    double *seen)
{
    double start = now_ms();
    XTestFakeKeyEvent(d, k, True, CurrentTime);
    XTestFakeKeyEvent(d, k, False, CurrentTime);
    XFlush(d);
    XRectangle box;
    if (!wait_damage(d, damage, 1000, &box)) return 0;
    *seen = now_ms() - start;
    if (last)
    {
        *t = *seen;
        while (wait_damage(d, damage, 30, &box))
            *t = now_ms() - start;
        return 1;
    }
    XImage *img = XGetImage(d, w, box.x, box.y, box.width ? box.width : 1,
                            box.height ? box.height : 1, AllPlanes, ZPixmap);
    *t = now_ms() - start;
    if (img) XDestroyImage(img);
    /* Let the window settle (later damage of the same key) before the next press. */
    drain_damage(d, damage);
    return 1;
}

static int keys(Display *d, Window w, Damage damage, int n)
{
    KeyCode one = XKeysymToKeycode(d, XK_1), back = XKeysymToKeycode(d, XK_BackSpace);
    double *last = calloc((size_t)n, sizeof *last), *t = calloc((size_t)n, sizeof *t);
    double *seen = calloc((size_t)n, sizeof *seen), ignored;
    int got_last = 0, got = 0;
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    drain_damage(d, damage);
    for (int i = 0; i < n; ++i)
        got_last += time_key(d, w, damage, i % 2 == 0 ? one : back, 1, &last[got_last], &ignored);
    for (int i = 0; i < n; ++i)
        got += time_key(d, w, damage, i % 2 == 0 ? one : back, 0, &t[got], &seen[got]);
    if (got == 0 || got_last == 0)
    {
        fprintf(stderr, "window-probe: the window never changed after a key\n");
        return 1;
    }
    qsort(last, (size_t)got_last, sizeof *last, cmp);
    qsort(t, (size_t)got, sizeof *t, cmp);
    qsort(seen, (size_t)got, sizeof *seen, cmp);
    printf("keys %d last_damage_median_ms %.3f last_damage_q1_ms %.3f last_damage_q3_ms %.3f "
           "median_ms %.3f q1_ms %.3f q3_ms %.3f damage_median_ms %.3f\n",
           got_last, last[got_last / 2], last[got_last / 4], last[got_last * 3 / 4], t[got / 2],
           t[got / 4], t[got * 3 / 4], seen[got / 2]);
    free(last);
    free(t);
    free(seen);
    return 0;
}

static int drag(Display *d, Window w, Damage damage, int x, int y, int dx, int dy, int n, int ms)
{
    Window child;
    int rx, ry;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
    drain_damage(d, damage);
    XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XFlush(d);
    int frames = 0;
    XRectangle box;
    double next = now_ms();
    for (int i = 0; i < n; ++i)
    {
        int there = i % 2 == 0;
        XTestFakeMotionEvent(d, -1, rx + (there ? dx : 0), ry + (there ? dy : 0), CurrentTime);
        XFlush(d);
        next += ms;
        double left;
        while ((left = next - now_ms()) > 0)
            frames += wait_damage(d, damage, left, &box);
    }
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    printf("moves %d frames %d\n", n, frames);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 4)
    {
        fprintf(stderr, "usage: window-probe keys WINDOW N | drag WINDOW X Y DX DY N MS\n");
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (!d)
    {
        fprintf(stderr, "window-probe: cannot open the display\n");
        return 1;
    }
    int error_base, ev, er, major, minor;
    if (!XDamageQueryExtension(d, &damage_event, &error_base) ||
        !XTestQueryExtension(d, &ev, &er, &major, &minor))
    {
        fprintf(stderr, "window-probe: the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    Window w = (Window)strtoul(argv[2], NULL, 0);
    Damage damage = XDamageCreate(d, w, XDamageReportDeltaRectangles);
    int rc;
    if (strcmp(argv[1], "keys") == 0)
        rc = keys(d, w, damage, atoi(argv[3]));
    else if (strcmp(argv[1], "drag") == 0 && argc >= 9)
        rc = drag(d, w, damage, atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]),
                  atoi(argv[7]), atoi(argv[8]));
    else
        rc = 2;
    XDamageDestroy(d, damage);
    XCloseDisplay(d);
    return rc;
}
