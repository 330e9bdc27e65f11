#!/usr/bin/env python3
"""Measures tavorin in a real X server (Xvfb), from outside, beside references taken in the
same run. It prints figures and never asserts.

present   the host's present step for the whole screen at scale 2 through SDL's window
          surface (present-bench; on X11 the server enlarges the frames instead) beside
          the floor (clearing and copying one 400 x 400 buffer).
drag      CPU of the tavorin process per frame while the result list is dragged (moves
          MOVE_MS apart, each one frame), beside the floor and the floor after a 20 ms
          sleep (the buffers out of the core's caches, as they are at each frame); the X
          server's CPU in the same time beside it, since it enlarges the frames.
keys      key to pixels: an XTest key press until the window's damage and an XGetImage of
          the rectangle damaged first (window-probe keys), median; beside it the floor (a
          plain Xlib window filling a rectangle for each key, floor-window) and
          qalculate-gtk's when installed.
idle      wakeups a second over IDLE_S seconds with the caret blinking: the voluntary
          context switches of all of the process's threads (each sleep ends in one), beside
          qalculate-gtk's when installed.
second    wall time of a second tavorin start (found the first, exit 0) while 200 other
          connections keep the first one's socket busy, and with 20 stale and 20 silent
          sockets in the directory; median of RUNS.

keys and idle are also measured with a screen reader's AT-SPI beside the window (a private
session bus, at-spi2-core's launcher, the switch on): once with nobody reading, once with a
reader (pyatspi) listening to every object event, as a screen reader does.

Usage: window_bench.py --build BUILD_DIR [--tavorin EXE] [--only NAME,...]
(IDLE_S in the environment shortens the idle measurement.)"""

import argparse
import os
import selectors
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "sdl_e2e"))
import e2e  # noqa: E402  (Xvfb start-up and the window helpers of the window tests)
import screen_reader  # noqa: E402  (the private session bus and AT-SPI of the reader's test)

MOVE_MS = 20
MOVES = 300
IDLE_S = int(os.environ.get("IDLE_S", "30"))
KEYS = 200
RUNS = 5
BUSY = 200


def cpu_ns(pid):
    """CPU time of all threads of a process, from the scheduler's own counters."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total


def switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                # A thread that blocks and is woken again switches out voluntarily once;
                # being preempted by other work is no wakeup and is not counted.
                if line.startswith("voluntary_ctxt_switches"):
                    total += int(line.split()[1])
    return total


def floor_ns(build):
    out = subprocess.run([os.path.join(build, "bench", "present-bench"),
                          "--benchmark_filter=Floor|FullScreen/scale:2$",
                          "--benchmark_format=csv"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, check=True).stdout.decode()
    figures = {}
    for line in out.splitlines():
        if line.startswith('"BM_'):
            cells = line.split(",")
            figures[cells[0].strip('"')] = float(cells[3])
    return (figures["BM_Floor_MemsetMemcpy400x400"],
            figures["BM_Floor_MemsetMemcpy400x400_AfterSleep/iterations:100"],
            figures.get("BM_Present_FullScreen/scale:2"))


class Window:
    """A program under test with its window."""

    def __init__(self, cmd, env, name, work):
        self.log = open(os.path.join(work, name + ".log"), "wb")
        self.proc = subprocess.Popen(cmd, env=env, stdout=self.log, stderr=self.log)

    def find(self, env, pattern):
        deadline = time.time() + 20
        while time.time() < deadline:
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                               env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            wins = r.stdout.decode().split()
            if wins:
                return wins[-1]
            time.sleep(0.1)
        raise RuntimeError(f"no window named {pattern}")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def probe(build, env, *args):
    out = subprocess.run([os.path.join(build, "bench", "window-probe")] + [str(a) for a in args],
                         env=env, stdout=subprocess.PIPE, check=True).stdout.decode().split()
    return dict(zip(out[::2], (float(v) for v in out[1::2])))


def start_tavorin(args, env, work, name="tavorin"):
    app = Window([args.tavorin], env, name, work)
    wid = app.find(env, "^Tavorin$")
    time.sleep(0.5)
    return app, wid


def measure_drag(args, env, work):
    app, wid = start_tavorin(args, env, work)
    try:
        x, y, w, h = e2e.geometry(env, wid)
        scale = w // 240
        # The fourth category (volume) has a result list long enough to scroll.
        for point in ((120, 52), (120, 26 + 44 + 3 * 42 + 21)):
            subprocess.run(["xdotool", "mousemove", "--window", wid, str(point[0] * scale),
                            str(point[1] * scale), "click", "1"], env=env, check=True)
            time.sleep(0.3)
        before, server_before = cpu_ns(app.proc.pid), cpu_ns(args.server_pid)
        got = probe(args.build, env, "drag", wid, 120 * scale, 300 * scale, 0, -50 * scale,
                    MOVES, MOVE_MS)
        used = cpu_ns(app.proc.pid) - before
        server = cpu_ns(args.server_pid) - server_before
        return used / MOVES / 1e6, server / MOVES / 1e6, scale, int(got["frames"])
    finally:
        app.stop()


def measure_keys(args, env, work, cmd, pattern, name):
    app = Window(cmd, env, name, work)
    try:
        wid = app.find(env, pattern)
        time.sleep(1.0)
        return probe(args.build, env, "keys", wid, KEYS)["median_ms"]
    finally:
        app.stop()


def measure_idle(args, env, work, cmd, pattern, name):
    app = Window(cmd, env, name, work)
    try:
        app.find(env, pattern)
        time.sleep(2.0)
        before = switches(app.proc.pid)
        time.sleep(IDLE_S)
        return (switches(app.proc.pid) - before) / IDLE_S
    finally:
        app.stop()


class BusyPeers:
    """Same-user connections that keep a socket busy: each connects, sends the first byte
    of a request and stalls until dropped, then connects again at once."""

    def __init__(self, path, count):
        self.path, self.count = path, count
        self.stop_flag = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def connect(self, sel):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(self.path)
            s.send(b"\x10")
        except OSError:
            s.close()
            return
        sel.register(s, selectors.EVENT_READ)

    def run(self):
        sel = selectors.DefaultSelector()
        for _ in range(self.count):
            self.connect(sel)
        while not self.stop_flag:
            for key, _ in sel.select(0.05):
                try:
                    data = key.fileobj.recv(64)
                except OSError:
                    data = b""
                if not data:
                    sel.unregister(key.fileobj)
                    key.fileobj.close()
                    self.connect(sel)
            while len(sel.get_map()) < self.count and not self.stop_flag:
                self.connect(sel)
                time.sleep(0.001)
        for key in list(sel.get_map().values()):
            key.fileobj.close()

    def stop(self):
        self.stop_flag = True
        self.thread.join()


def second_start(args, env):
    """Seconds for a second tavorin to find the first and exit; None when it did not."""
    start = time.monotonic()
    second = subprocess.Popen([args.tavorin], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        rc = second.wait(10)
    except subprocess.TimeoutExpired:
        rc = None  # it opened a window of its own and runs on
    took = time.monotonic() - start
    wins = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tavorin$"], env=env,
                          stdout=subprocess.PIPE).stdout.decode().split()
    if second.poll() is None:
        second.kill()
        second.wait()
    return took if rc == 0 and len(wins) == 1 else None


def leftovers(directory, count):
    """count stale sockets (bound, nobody listens) and count silent ones (listening,
    never answering)."""
    held = []
    for i in range(count):
        stale = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        stale.bind(os.path.join(directory, f"{90000000 + i}.sock"))
        stale.close()
        silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        silent.bind(os.path.join(directory, f"{91000000 + i}.sock"))
        silent.listen(16)
        held.append(silent)
    return held


def measure_second(args, env, work):
    app, wid = start_tavorin(args, env, work, "first")
    figures = {}
    try:
        directory = os.path.join(env["XDG_RUNTIME_DIR"], "tavorin")
        busy = BusyPeers(os.path.join(directory, f"{app.proc.pid}.sock"), BUSY)
        time.sleep(1.0)
        runs = [second_start(args, env) for _ in range(RUNS)]
        busy.stop()
        figures["busy"] = runs
        held = leftovers(directory, 20)
        figures["leftovers"] = [second_start(args, env) for _ in range(RUNS)]
        for s in held:
            s.close()
    finally:
        app.stop()
    return figures


# Measured for tavorin and, when it is installed, for qalculate-gtk beside it.
# A screen reader's listening, as far as the window sees it: every object event.
LISTENER = """
import pyatspi
pyatspi.Registry.registerEventListener(lambda event: None, "object:", "focus:")
print("listening", flush=True)
pyatspi.Registry.start()
"""


def with_screen_reader(args, env, work, measure, listening):
    """measure(env) with AT-SPI's switch on; with a reader listening to events if asked."""
    desktop = screen_reader.Desktop(env, work)
    try:
        desktop.connect()
        desktop.set_switch("ScreenReaderEnabled", True)
        if listening:
            reader = subprocess.Popen(["/usr/bin/python3", "-c", LISTENER], env=desktop.env,
                                      stdout=subprocess.PIPE)
            reader.stdout.readline()
        return measure(desktop.env)
    finally:
        desktop.stop()


SIDE_BY_SIDE = [
    ("keys", measure_keys, "key to pixels", "{:.2f} ms median"),
    ("idle", measure_idle, f"idle over {IDLE_S} s, caret blinking", "{:.2f} wakeups/s"),
]


def describe(runs):
    done = [r for r in runs if r is not None]
    failed = len(runs) - len(done)
    text = f"{statistics.median(done) * 1000:.0f} ms" if done else "never"
    return text + (f" ({failed} of {len(runs)} opened a second window or failed)" if failed else "")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--tavorin")
    parser.add_argument("--only", default="present,drag,keys,idle,second")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.tavorin = args.tavorin or os.path.join(args.build, "hosts", "sdl", "tavorin")
    only = set(args.only.split(","))
    work = tempfile.mkdtemp(prefix="tavorin-window-bench-")
    floor, cold_floor, present = floor_ns(args.build)
    print(f"floor (memset + memcpy of 400x400x4): {floor / 1000:.1f} us; "
          f"after a 20 ms sleep: {cold_floor / 1000:.1f} us")
    if "present" in only and present:
        print(f"present step, full screen at scale 2: {present / 1000:.1f} us "
              f"({present / floor:.2f}x the floor)")
    started, why = e2e.start_xvfb(work)
    if not started:
        print(f"no X server: {why}")
        return 0
    xvfb, display = started
    args.server_pid = xvfb.pid
    runtime = tempfile.mkdtemp(prefix="tavorin-window-bench-run-")
    env = e2e.x_env(display, runtime)
    qalculate = shutil.which("qalculate-gtk")
    try:
        if "drag" in only:
            ms, server_ms, scale, frames = measure_drag(args, env, work)
            print(f"drag: {ms:.3f} ms CPU per frame at scale {scale} ({MOVES} moves, "
                  f"{frames} damage events; {ms * 1e6 / floor:.1f}x the floor, "
                  f"{ms * 1e6 / cold_floor:.1f}x the floor after a sleep); "
                  f"the X server {server_ms:.3f} ms")
        for name, measure, label, form in SIDE_BY_SIDE:
            if name not in only:
                continue
            line = f"{label}: " + form.format(
                measure(args, env, work, [args.tavorin], "^Tavorin$", name))
            if os.path.exists(screen_reader.LAUNCHER):
                for listening, what in ((False, "AT-SPI on"), (True, "a reader listening")):
                    line += f"; {what} " + form.format(with_screen_reader(
                        args, env, work, lambda e: measure(args, e, work, [args.tavorin],
                                                           "^Tavorin$", name + "_reader"),
                        listening))
            floor_window = os.path.join(args.build, "bench", "floor-window")
            if name == "keys" and os.path.exists(floor_window):
                line += "; floor window " + form.format(
                    measure(args, env, work, [floor_window], "^floor-window$", "floor_" + name))
            if qalculate:
                line += "; qalculate-gtk " + form.format(
                    measure(args, env, work, [qalculate], "^Qalculate!$", "qalculate_" + name))
            print(line)
        if "second" in only:
            f = measure_second(args, env, work)
            print(f"second start, {BUSY} busy connections: {describe(f['busy'])}")
            print(f"second start, 20 stale and 20 silent sockets: {describe(f['leftovers'])}")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
