/* The floor beside the window's key to pixels: a plain Xlib window that does the least a
 * program can do for a key, filling one small rectangle in the other of two colours and
 * sending it at once. window-probe keys against it times what the X server and two
 * wakeups take (the press reaching the window, the fill reaching the probe and the read
 * back), which no program's figure can go under. Ends at SIGTERM. */
#include <X11/Xlib.h>

int main(void)
{
    Display *d = XOpenDisplay(NULL);
    if (!d) return 1;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 480, 800, 0, 0, 0);
    XStoreName(d, w, "floor-window");
    XSelectInput(d, w, KeyPressMask);
    XMapWindow(d, w);
    GC gc = XCreateGC(d, w, 0, NULL);
    unsigned long colour = 0;
    for (;;)
    {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != KeyPress) continue;
        colour ^= 0xFFFFFF;
        XSetForeground(d, gc, colour);
        XFillRectangle(d, w, gc, 16, 176, 30, 50);
        XFlush(d);
    }
}
