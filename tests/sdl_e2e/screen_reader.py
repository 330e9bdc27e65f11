#!/usr/bin/env python3
"""tavorin read as a screen reader reads it, and what it leaves behind, in a private X server
(Xvfb) with a private session bus.

walk          with the desktop's AT-SPI running (a session bus, at-spi2-core's bus launcher
              and registry; the accessibility switch on before tavorin starts, or off
              until a reader turns it on, and tavorin not on the bus until then), a
              screen reader's walk through pyatspi only: the application "Tavorin" is
              there, the node named "Length" is activated (its click action), then
              "Weight", 12.5 goes into the text field through AT-SPI's EditableText (the
              reader hears it inserted), and the kilogram result is read as text; the
              nodes' roles, states and extents are checked against the window on the way.
nothing-left  tavorin started without a session bus (the display's autolaunch at hand) and
              with AT-SPI running, each ended: no process that carries tavorin's
              environment is left in the process table.

Every process this starts carries a mark in its environment; all of them are found by it
and ended when the run is over. Exit status 0 on success, 1 on failure, 77 (skipped) when
Xvfb or at-spi2-core is missing."""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402

SKIP = 77
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
log = e2e.log


def marked_processes(mark):
    """The processes whose environment holds the mark, as (pid, command line)."""
    found = []
    needle = mark.encode()
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                if needle not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{name}/cmdline", "rb") as f:
                cmd = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue
        # Zombies hold no environment; an empty command line is one being reaped.
        found.append((int(name), cmd))
    return found


def end_marked(mark):
    """Ends every process carrying the mark, by its id."""
    for _ in range(3):
        left = marked_processes(mark)
        if not left:
            return
        for pid, _ in left:
            try:
                os.kill(pid, signal.SIGTERM)
            except OSError:
                pass
        time.sleep(0.5)
    for pid, _ in marked_processes(mark):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass


class Desktop:
    """A session bus and AT-SPI's bus launcher (which starts the accessibility bus and the
    registry on it), for one X display, every process marked."""

    def __init__(self, env, work):
        self.mark = f"TAVORIN_TEST_DESKTOP={uuid.uuid4().hex}"
        self.env = dict(env)
        key, value = self.mark.split("=", 1)
        self.env[key] = value
        # The launcher keeps the switch in GSettings; a backend in memory keeps it private.
        self.env["GSETTINGS_BACKEND"] = "memory"
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        self.log = open(os.path.join(work, "desktop.log"), "wb")
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               env=self.env, stdout=subprocess.PIPE, stderr=self.log)
        self.address = bus.stdout.readline().decode().strip()
        if not self.address:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=self.env,
                                    stdout=self.log, stderr=self.log)
        self.children = [bus, launcher]
        self.bus = None

    def send(self, *call):
        """A call on the session bus with dbus-send; its reply, or None when it failed."""
        r = subprocess.run(["dbus-send", "--bus=" + self.address, "--print-reply"] + list(call),
                           env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return r.stdout.decode() if r.returncode == 0 else None

    def connect(self):
        """Waits until the launcher has its name on the session bus."""
        deadline = time.time() + 10
        while time.time() < deadline:
            reply = self.send("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
            if reply and "boolean true" in reply:
                return
            time.sleep(0.1)
        raise RuntimeError("at-spi-bus-launcher did not take its name")

    def set_switch(self, name, on):
        if self.send("--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                     "string:org.a11y.Status", f"string:{name}",
                     f"variant:boolean:{'true' if on else 'false'}") is None:
            raise RuntimeError(f"the launcher refused to set {name}")

    def stop(self):
        end_marked(self.mark)
        for child in self.children:
            child.wait()


def mark_env(env):
    mark = f"TAVORIN_TEST_APP={uuid.uuid4().hex}"
    key, value = mark.split("=", 1)
    return dict(env, **{key: value}), mark


def wait_for(what, timeout=10):
    """The first true value what() gives within the timeout, else None. Events that came
    meanwhile are handed to their listeners."""
    from gi.repository import GLib
    deadline = time.time() + timeout
    while True:
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            value = what()
        except Exception:  # a node read while it goes away
            value = None
        if value or time.time() >= deadline:
            return value
        time.sleep(0.1)


# ---------------------------------------------------------------- the walk

# What the first screen's nodes stand in as: (what, how it is found, its role's name).
FIRST_SCREEN_ROLES = [
    ("the taskbar's title", lambda n: n.name == "Tavorin", "heading"),
    ("the taskbar's clock", lambda n: re.fullmatch(r"\d{1,2}:\d{2}", n.name), "static"),
    ("the category", lambda n: n.name == "Length", "label"),
    ("a unit", lambda n: n.name == "km", "label"),
    ("a soft key", lambda n: n.name == "Exit", "push button"),
    ("the input panel's backspace", lambda n: n.name == "Backspace", "push button"),
    ("the input panel's space", lambda n: n.name == "Space", "push button"),
    ("a digit key", lambda n: n.name == "7", "push button"),
]

def application(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Tavorin":
            return app
    return None


def nodes(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def named(app, name):
    return next((n for n in nodes(app) if n.name == name), None)


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def mode_walk(args, work, env):
    desktop = Desktop(env, work)
    app_proc = None
    try:
        desktop.connect()
        os.environ["DISPLAY"] = desktop.env["DISPLAY"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.address
        import pyatspi
        app_env, _ = mark_env(desktop.env)
        if args.switch == "at-start":
            desktop.set_switch("IsEnabled", True)
        app_proc = e2e.Tavorin(args.tavorin, app_env, work, "walk", scale=args.scale)
        wins = e2e.find_windows(app_env)
        problems = []
        if args.switch == "later":
            # The switch off: tavorin keeps nothing for readers and is not on the bus.
            if wait_for(lambda: application(pyatspi), timeout=1.5):
                problems.append("Tavorin is on the accessibility bus with the switch off")
            # A screen reader starts: it turns the switch on, and tavorin follows.
            desktop.set_switch("ScreenReaderEnabled", True)
        app = wait_for(lambda: application(pyatspi))
        if not app:
            log("FAIL: no application named Tavorin on the accessibility bus")
            log(app_proc.output())
            return 1
        if app.getRole() != pyatspi.ROLE_APPLICATION:
            problems.append(f"the application's role is {app.getRoleName()}")
        length = wait_for(lambda: named(app, "Length"))
        if not length:
            log("FAIL: no node named Length; the nodes are " +
                ", ".join(repr(n.name) for n in nodes(app)))
            return 1
        log("what a screen reader reads of the first screen:")
        for n in nodes(app):
            e = n.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            log(f"  {n.getRoleName():12} {n.name!r:14} at {e.x},{e.y} {e.width}x{e.height}")
        # The right soft key fills the window's bottom right corner, at any scale.
        exit_key = named(app, "Exit")
        if exit_key:
            x, y, w, h = e2e.geometry(env, wins[0])
            e = exit_key.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if (e.x + e.width, e.y + e.height) != (x + w, y + h):
                problems.append(f"Exit ends at {e.x + e.width},{e.y + e.height}, the window "
                                f"at {x + w},{y + h}")
        first = nodes(app)
        for what, finds, role in FIRST_SCREEN_ROLES:
            found = [n for n in first if finds(n)]
            if not found:
                problems.append(f"no node for {what}")
            elif found[0].getRoleName() != role:
                problems.append(f"{what} is a {found[0].getRoleName()}, not a {role}")
            else:
                problems += check_extents(pyatspi, env, wins[0], found[0])
        if length.queryAction().getName(0) != "click":
            problems.append(f"Length's action is {length.queryAction().getName(0)!r}")
        length.queryAction().doAction(0)
        weight = wait_for(lambda: named(app, "Weight"))
        if not weight:
            log("FAIL: the category list did not open: no node named Weight")
            return 1
        weight.queryAction().doAction(0)
        field = wait_for(lambda: next((n for n in nodes(app)
                                       if n.getRole() == pyatspi.ROLE_ENTRY), None))
        if not field:
            log("FAIL: no text field")
            return 1
        if not wait_for(lambda: named(app, "Weight") and not named(app, "Length")):
            problems.append("Weight was not chosen: " + ", ".join(n.name for n in nodes(app)))
        states = field.getState()
        for state in (pyatspi.STATE_EDITABLE, pyatspi.STATE_FOCUSABLE):
            if not states.contains(state):
                problems.append(f"the field is not {pyatspi.stateToString(state)}")
        inserted = []
        pyatspi.Registry.registerEventListener(
            lambda event: inserted.append(event.any_data)
            if event.source == field else None, "object:text-changed:insert")
        field.queryEditableText().insertText(0, "12.5", 4)
        typed = wait_for(lambda: text_of(field) == "12.5" and field)
        if not typed:
            problems.append(f"the field reads {text_of(field)!r} after 12.5 was typed")
        elif not field.getState().contains(pyatspi.STATE_FOCUSED):
            problems.append("the field typed into is not focused")
        elif field.queryText().caretOffset != 4:
            problems.append(f"the caret is at {field.queryText().caretOffset}, not 4")
        # A reader hears the typing as the field's text inserted.
        if not wait_for(lambda: "".join(inserted) == "12.5", timeout=3):
            problems.append(f"the field's insertions heard: {inserted}")
        result = wait_for(lambda: kilogram_result(app))
        if not result:
            problems.append("no kilogram result; the nodes read " +
                            " | ".join(text_of(n) for n in nodes(app)))
        else:
            log(f"the kilogram result reads {result!r}")
        for p in problems:
            log("FAIL: " + p)
        if problems:
            return 1
        log("PASS: Length, Weight, 12.5 typed, the kilogram result read through AT-SPI")
        return 0
    finally:
        if app_proc:
            app_proc.stop()
        desktop.stop()


def kilogram_result(app):
    """The text of the result in kilograms: the number on the line of the unit "kg"."""
    all_nodes = nodes(app)
    for node in all_nodes:
        if text_of(node) != "kg":
            continue
        line = node.queryComponent().getExtents(0)
        for other in all_nodes:
            e = other.queryComponent().getExtents(0)
            if other is not node and abs((e.y + e.height / 2) - (line.y + line.height / 2)) < \
                    line.height / 2 and e.x < line.x:
                value = text_of(other)
                if value.replace(",", "").replace(".", "").isdigit():
                    return value
    return None


def check_extents(pyatspi, env, wid, node):
    """Problems with a node's extents: on the screen they lie within the window, and
    relative to the window they are the same place."""
    x, y, w, h = e2e.geometry(env, wid)
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    r = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    if not (x <= e.x and e.x + e.width <= x + w and y <= e.y and e.y + e.height <= y + h and
            e.width > 0 and e.height > 0):
        return [f"{node.name}'s extents {e.x},{e.y} {e.width}x{e.height} lie outside the "
                f"window at {x},{y} {w}x{h}"]
    if (r.x + x, r.y + y, r.width, r.height) != (e.x, e.y, e.width, e.height):
        return [f"{node.name}'s extents in the window {r.x},{r.y} are not its extents on "
                f"the screen {e.x},{e.y} less the window's place {x},{y}"]
    return []


# ---------------------------------------------------------------- nothing left

def ended_by_exit(app, env, wid):
    """The program's own Exit: the right soft key, with the pointer over the window."""
    x, y, w, h = e2e.geometry(env, wid)
    e2e.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "key", "F2"], env)


def ended_by_sigterm(app, env, wid):
    app.proc.send_signal(signal.SIGTERM)


def mode_nothing_left(args, work, env):
    problems = []
    desktop = None
    try:
        # Without a session bus: none in the environment, none in the runtime folder.
        bare = dict(env)
        bare.pop("DBUS_SESSION_BUS_ADDRESS", None)
        if not shutil.which("dbus-launch"):
            problems.append("dbus-launch is missing (apt-get install dbus-x11): the session "
                            "bus autolaunch cannot be tried")
        cases = [("no session bus, Exit", bare, ended_by_exit),
                 ("no session bus, SIGTERM", bare, ended_by_sigterm)]
        desktop = Desktop(env, work)
        desktop.connect()
        desktop.set_switch("ScreenReaderEnabled", True)
        cases += [("AT-SPI running, Exit", desktop.env, ended_by_exit),
                  ("AT-SPI running, SIGTERM", desktop.env, ended_by_sigterm)]
        for name, base, end in cases:
            app_env, mark = mark_env(base)
            # Each its own runtime folder, so no instance of another case answers.
            app_env["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(dir=env["XDG_RUNTIME_DIR"])
            app = e2e.Tavorin(args.tavorin, app_env, work, "left_" + name.split(",")[1].strip())
            try:
                wins = e2e.find_windows(app_env)
                if not wins:
                    problems.append(f"{name}: no window")
                    continue
                time.sleep(1.0)
                during = [cmd for pid, cmd in marked_processes(mark) if pid != app.proc.pid]
                end(app, app_env, wins[0])
                rc = app.exit_status()
                if rc is None:
                    problems.append(f"{name}: tavorin did not end")
                    continue
                wait_for(lambda: not marked_processes(mark), timeout=2)
                left = marked_processes(mark)
                if left:
                    problems.append(f"{name}: left behind: " +
                                    "; ".join(f"{pid} {cmd}" for pid, cmd in left))
                if rc != 0:
                    problems.append(f"{name}: exit status {rc}")
                log(f"{name}: exit {rc}, started beside it {during or 'nothing'}, "
                    f"{len(left)} left")
            finally:
                app.stop()
                end_marked(mark)
    finally:
        if desktop:
            desktop.stop()
    for p in problems:
        log("FAIL: " + p)
    if problems:
        return 1
    log("PASS: nothing of tavorin outlives it, with or without a session bus")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tavorin", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--mode", choices=["walk", "nothing-left"], default="walk")
    parser.add_argument("--scale", type=int, choices=[1, 2], default=1)
    # The desktop's switch on before tavorin starts, or turned on by a reader later.
    parser.add_argument("--switch", choices=["at-start", "later"], default="later")
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    for tool in ("xdotool", "dbus-daemon"):
        if not shutil.which(tool):
            log(f"FAIL: {tool} is not installed")
            return 1
    if not os.path.exists(LAUNCHER):
        log("SKIP: at-spi2-core is not installed")
        return SKIP
    return e2e.in_x_session(args.work, "1024x900", lambda env: run_mode(args, env))


def run_mode(args, env):
    for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE"):
        env.pop(name, None)
    if args.mode == "walk":
        return mode_walk(args, args.work, env)
    return mode_nothing_left(args, args.work, env)

if __name__ == "__main__":
    sys.exit(main())
