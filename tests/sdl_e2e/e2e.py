#!/usr/bin/env python3
"""End-to-end checks of tavorin, the interactive host, in a real X server (Xvfb).

compare          drives tavorin with real input events (xdotool) through a list of steps,
                 captures its window (xwd) at checkpoints and compares each capture with
                 tavorin-replay's screenshot for the same steps. Pixels may differ only in
                 the taskbar's clock and where the entry field's blinking caret is.
                 With --scale 2, a shorter walk in a window at twice the size, whose
                 captures must be made of uniform 2 x 2 blocks.
second-instance  a second tavorin started while one runs exits with 0 and opens no window.
ways-out         closing the window and SIGTERM, SIGINT and SIGHUP each end tavorin as the
                 program's own Exit does: its tear-down runs (the haptics closed last, seen
                 in the device trace), the instance socket is removed, the exit status is 0.
cli              --help, a bad option and a missing display, without an X server.

Exit status 0 on success, 1 on failure, 77 (skipped) when Xvfb cannot start."""

import argparse
import ctypes
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images  # noqa: E402

SKIP = 77
TASKBAR_HEIGHT = 26
# The taskbar's clock, right-aligned in the taskbar: its time differs between the real
# clock and the replay device's fixed one.
CLOCK_WIDTH = 64

# What the user does. Coordinates are device screen pixels; drive() turns them into window
# pixels at the window's scale. "shot" names a checkpoint compared between the two hosts.
STEPS = [
    ("shot", "start"),
    ("tap", 120, 52),                      # the category button opens the category list
    ("shot", "category_list"),
    ("tap", 120, 26 + 44 + 42 + 21),       # the second category (weight)
    ("shot", "category_chosen"),
    ("tap", 190, 26 + 76),                 # the unit button opens the unit list
    ("drag", 160, 26 + 220, 160, 26 + 150, 7),  # scroll the unit list
    ("shot", "unit_list"),
    ("tap", 160, 26 + 94 + 42 + 21),       # a unit
    ("shot", "unit_chosen"),
    ("tap", 60, 26 + 75),                  # the entry field
    ("type", "12.5"),
    ("key", "backspace"),
    ("type", "75"),
    ("shot", "typed"),
    ("softkey", "left"),                   # Clear
    ("shot", "cleared"),
    ("tap", 120, 52),
    ("tap", 120, 26 + 44 + 3 * 42 + 21),   # the fourth category (volume, 9 units: it scrolls)
    ("tap", 60, 26 + 75),
    ("type", "-2"),
    ("shot", "volume"),
    ("drag", 120, 330, 120, 230, 10),      # the result list, past its end: springs back
    ("wait", 1500),
    ("shot", "scrolled"),
    ("drag", 120, 150, 120, 250, 10),      # pulled down past its top: springs back
    ("wait", 1500),
    ("shot", "pulled"),
    ("drag", 120, 300, 120, 5, 12),        # a drag up into the taskbar, above the window
    ("wait", 1500),
    ("shot", "dragged_out"),
    ("rotate", 90),
    ("wait", 500),
    ("shot", "landscape"),
    ("tap", 340, 26 + 23),                 # the unit button in landscape
    ("shot", "landscape_unit_list"),
    ("softkey", "right"),                  # Exit
]

# A shorter walk with the window enlarged (--scale above 1): every device pixel must be a
# uniform block of the scale's size, and taps must land where they would at scale 1.
STEPS_SCALED = [
    ("shot", "start"),
    ("tap", 120, 52),
    ("tap", 120, 26 + 44 + 42 + 21),
    ("tap", 190, 26 + 76),
    ("shot", "unit_list"),
    ("rotate", 90),
    ("wait", 500),
    ("shot", "landscape"),
    ("softkey", "right"),
]


def log(*args):
    print(*args, flush=True)


def drag_points(x1, y1, x2, y2, n):
    return [(x1 + (x2 - x1) * i // n, y1 + (y2 - y1) * i // n) for i in range(1, n + 1)]


# ---------------------------------------------------------------- the replay side

def replay_script(steps, shot_dir):
    lines = ["rotate 0",
             r"reg HKEY_CURRENT_USER\ControlPanel\VibeTonz TouchVibeOn 1",
             r"reg HKEY_CURRENT_USER\ControlPanel\VibeTonz TouchVibeStrength 2",
             "start"]
    for step in steps:
        kind = step[0]
        if kind == "shot":
            lines += [f'shot "{os.path.join(shot_dir, "replay_" + step[1] + ".png")}"', "dump"]
        elif kind == "tap":
            lines.append(f"tap {step[1]} {step[2]}")
        elif kind == "drag":
            x1, y1, x2, y2, n = step[1:]
            lines.append(f"down {x1} {y1}")
            lines += [f"move {x} {y}" for x, y in drag_points(x1, y1, x2, y2, n)]
            lines.append(f"up {x2} {y2}")
        elif kind == "type":
            lines.append(f'type "{step[1]}"')
        elif kind == "key":
            lines.append(f"key {step[1]}")
        elif kind == "wait":
            lines.append(f"wait {step[1]}")
        elif kind == "rotate":
            lines.append(f"rotate {step[1]}")
        elif kind == "softkey":
            lines.append(f"softkey {step[1]}")
        else:
            raise ValueError(f"unknown step {step}")
    return "\n".join(lines) + "\n"


def parse_dumps(output):
    """The output's dumps, in order: for each, the visible edit windows' rectangles."""
    dumps = []
    for line in output.splitlines():
        if line.startswith("screen "):
            dumps.append([])
        elif line.startswith("window ") and dumps:
            tokens = shlex.split(line)
            if len(tokens) >= 7 and tokens[1].lower() == "edit" and tokens[7:8] == ["visible"]:
                dumps[-1].append(tuple(int(t) for t in tokens[3:7]))
    return dumps


# ---------------------------------------------------------------- the X side

def start_xvfb(work, size="1024x900"):
    if not shutil.which("Xvfb"):
        return None, "Xvfb is not installed"
    read_fd, write_fd = os.pipe()
    err = open(os.path.join(work, "xvfb.log"), "wb")
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size + "x24",
                             "-nolisten", "tcp", "-noreset"],
                            pass_fds=(write_fd,), stdout=err, stderr=err)
    os.close(write_fd)
    number = b""
    deadline = time.time() + 20
    os.set_blocking(read_fd, False)
    while time.time() < deadline and proc.poll() is None:
        try:
            chunk = os.read(read_fd, 16)
        except BlockingIOError:
            chunk = None
        if chunk:
            number += chunk
            if number.endswith(b"\n"):
                break
        elif chunk == b"":
            break
        time.sleep(0.05)
    os.close(read_fd)
    if not number.strip().isdigit():
        proc.kill()
        proc.wait()
        with open(os.path.join(work, "xvfb.log"), "rb") as f:
            why = f.read().decode(errors="replace").strip().splitlines()
        return None, "Xvfb could not start" + (f": {why[-1]}" if why else "")
    return (proc, ":" + number.strip().decode()), None


def sanitizer_env(env):
    """Under the sanitizer build, leaks inside libdbus (SDL never shuts it down) are not
    counted against tavorin."""
    supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    old = env.get("LSAN_OPTIONS", "")
    env["LSAN_OPTIONS"] = (old + ":" if old else "") + f"suppressions={supp}:print_suppressions=0"
    return env


def x_env(display, runtime_dir):
    env = sanitizer_env(dict(os.environ))
    env.pop("WAYLAND_DISPLAY", None)
    env["DISPLAY"] = display
    env["SDL_VIDEODRIVER"] = "x11"
    # A private runtime directory: the instance socket of a tavorin the developer runs is
    # not seen, and this one's is not left behind.
    env["XDG_RUNTIME_DIR"] = runtime_dir
    return env


def run(cmd, env, timeout=20, check=True):
    r = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=timeout)
    if check and r.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed ({r.returncode}): {r.stderr.decode().strip()}")
    return r.stdout.decode()


def find_windows(env, timeout=20, sync=True):
    cmd = ["xdotool", "search"] + (["--sync"] if sync else []) + ["--name", "^Tavorin$"]
    r = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=timeout)
    return [w for w in r.stdout.decode().split() if w]


def geometry(env, wid):
    values = {}
    for line in run(["xdotool", "getwindowgeometry", "--shell", wid], env).splitlines():
        if "=" in line:
            k, v = line.split("=", 1)
            values[k] = int(v)
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def capture(env, wid, path):
    run(["xwd", "-silent", "-id", wid, "-out", path], env)
    return images.read_xwd(path)


def settled_capture(env, wid, path):
    """A capture once the window has stopped changing (two captures alike in a row)."""
    time.sleep(0.4)
    last = capture(env, wid, path)
    for _ in range(10):
        time.sleep(0.2)
        now = capture(env, wid, path)
        if now == last:
            break
        last = now
    return last


class Tavorin:
    def __init__(self, exe, env, work, name="tavorin", scale=1):
        self.log_path = os.path.join(work, name + ".log")
        self.log_file = open(self.log_path, "wb")
        self.proc = subprocess.Popen([exe, "--scale", str(scale)], env=env, stdout=self.log_file,
                                     stderr=self.log_file)

    def output(self):
        self.log_file.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def exit_status(self, timeout=10):
        """The exit status once the process ends, or None when it has not ended in time."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def drive(env, wid, step, scale):
    """Does one step to the real window, as a user would, with X input events. A device
    point is aimed at the middle of its block of window pixels."""
    kind = step[0]
    x0, y0, _, _ = geometry(env, wid)

    def at(x, y):
        return [str(x0 + x * scale + scale // 2), str(y0 + y * scale + scale // 2)]

    if kind == "tap":
        run(["xdotool", "mousemove"] + at(step[1], step[2]) + ["click", "1"], env)
    elif kind == "drag":
        x1, y1, x2, y2, n = step[1:]
        cmd = ["xdotool", "mousemove"] + at(x1, y1) + ["mousedown", "1"]
        for x, y in drag_points(x1, y1, x2, y2, n):
            cmd += ["mousemove"] + at(x, y)
        cmd += ["mouseup", "1"]
        run(cmd, env)
    elif kind == "type":
        run(["xdotool", "type", "--delay", "40", "--", step[1]], env)
    elif kind == "key":
        run(["xdotool", "key", {"backspace": "BackSpace"}[step[1]]], env)
    elif kind == "wait":
        time.sleep(step[1] / 1000.0)
    elif kind == "rotate":
        assert step[1] == 90, "the window turns by Ctrl+R, 90 degrees from portrait"
        run(["xdotool", "key", "ctrl+r"], env)
    elif kind == "softkey":
        run(["xdotool", "key", {"left": "F1", "right": "F2"}[step[1]]], env)
    time.sleep(0.25)


# ---------------------------------------------------------------- comparing

def shrink(name, capture, scale):
    """The device screen a window capture at this scale shows, and the problems found:
    every device pixel must be a uniform scale x scale block."""
    w, h, rows = capture
    if scale == 1:
        return capture, []
    if w % scale or h % scale:
        return capture, [f"{name}: window {w}x{h} is not a multiple of the scale {scale}"]
    blurred = 0
    for y in range(h):
        base = rows[y - y % scale]
        row = rows[y]
        blurred += sum(1 for x in range(w) if row[x] != base[x - x % scale])
    small = [rows[y][::scale] for y in range(0, h, scale)]
    problems = [f"{name}: {blurred} window pixels differ from their block's corner"] if blurred else []
    return (w // scale, h // scale, small), problems


def compare(name, sdl, replay, edits, work):
    """Problems found comparing the window capture with the replay screenshot."""
    sw, sh, srows = sdl
    rw, rh, rrows = replay
    if (sw, sh) != (rw, rh):
        return [f"{name}: window is {sw}x{sh}, replay screen is {rw}x{rh}"]
    caret_cols, other = {}, []
    for y in range(sh):
        for x in range(sw):
            if srows[y][x] == rrows[y][x]:
                continue
            if y < TASKBAR_HEIGHT and x >= sw - CLOCK_WIDTH:
                continue
            edit = next((e for e in edits if e[0] <= x < e[2] and e[1] <= y < e[3]), None)
            if edit:
                caret_cols.setdefault(edit, set()).add(x)
            else:
                other.append((x, y))
    problems = []
    for edit, cols in caret_cols.items():
        if max(cols) - min(cols) + 1 > 3:
            problems.append(f"{name}: the entry field {edit} differs in columns "
                            f"{min(cols)}..{max(cols)}, more than a caret")
    if other:
        xs = [p[0] for p in other]
        ys = [p[1] for p in other]
        first = ", ".join(f"({x},{y}) window #{srows[y][x]:06x} replay #{rrows[y][x]:06x}"
                          for x, y in other[:5])
        problems.append(f"{name}: {len(other)} pixels differ within x {min(xs)}..{max(xs)}, "
                        f"y {min(ys)}..{max(ys)}; first: {first}")
    if problems:
        images.write_png(os.path.join(work, f"sdl_{name}.png"), sw, sh, srows)
        diff = [[0xFF0000 if srows[y][x] != rrows[y][x] else (srows[y][x] >> 2) & 0x3F3F3F
                 for x in range(sw)] for y in range(sh)]
        images.write_png(os.path.join(work, f"diff_{name}.png"), sw, sh, diff)
    return problems


def mode_compare(args, work, env):
    steps = STEPS if args.scale == 1 else STEPS_SCALED
    shots = [s[1] for s in steps if s[0] == "shot"]
    script = replay_script(steps, work)
    with open(os.path.join(work, "steps.replay"), "w") as f:
        f.write(script)
    r = subprocess.run([args.replay, "-"], input=script.encode(), stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=120)
    replay_out = r.stdout.decode(errors="replace")
    with open(os.path.join(work, "replay.out"), "w") as f:
        f.write(replay_out + r.stderr.decode(errors="replace"))
    if r.returncode != 0:
        log(f"FAIL: tavorin-replay exited with {r.returncode}: {r.stderr.decode().strip()}")
        return 1
    dumps = parse_dumps(replay_out)
    if len(dumps) != len(shots):
        log(f"FAIL: tavorin-replay printed {len(dumps)} dumps for {len(shots)} shots")
        return 1

    app = Tavorin(args.tavorin, env, work, scale=args.scale)
    problems = []
    try:
        wins = find_windows(env)
        if not wins:
            log("FAIL: no window titled Tavorin appeared\n" + app.output())
            return 1
        wid = wins[0]
        run(["xdotool", "windowfocus", wid], env, check=False)
        shot_index = 0
        for step in steps:
            if step[0] != "shot":
                drive(env, wid, step, args.scale)
                continue
            name = step[1]
            sdl = settled_capture(env, wid, os.path.join(work, f"sdl_{name}.xwd"))
            replay = images.read_png(os.path.join(work, f"replay_{name}.png"))
            sdl, found = shrink(name, sdl, args.scale)
            found += compare(name, sdl, replay, dumps[shot_index], work)
            log(f"{name}: " + ("same" if not found else "DIFFERENT"))
            problems += found
            shot_index += 1
        rc = app.exit_status()
        if rc is None:
            problems.append("tavorin did not exit after the Exit soft key (F2)")
        elif rc != 0:
            problems.append(f"tavorin exited with {rc} after Exit, not 0")
    finally:
        app.stop()
    for p in problems:
        log("FAIL: " + p)
    if problems:
        log(f"Captures and differences are in {work}\n--- tavorin output ---\n" + app.output())
        return 1
    log(f"PASS: {len(shots)} checkpoints alike")
    return 0


def mode_second_instance(args, work, env):
    first = Tavorin(args.tavorin, env, work, "first")
    try:
        if not find_windows(env):
            log("FAIL: the first tavorin showed no window\n" + first.output())
            return 1
        second = Tavorin(args.tavorin, env, work, "second")
        try:
            rc = second.proc.wait(15)
        except subprocess.TimeoutExpired:
            second.stop()
            log("FAIL: the second tavorin did not exit while the first ran\n" + second.output())
            return 1
        problems = []
        if rc != 0:
            problems.append(f"the second tavorin exited with {rc}, not 0: {second.output().strip()}")
        if first.proc.poll() is not None:
            problems.append(f"the first tavorin ended ({first.proc.returncode})")
        count = len(find_windows(env, sync=False))
        if count != 1:
            problems.append(f"{count} windows titled Tavorin, not 1")
        for p in problems:
            log("FAIL: " + p)
        if problems:
            return 1
        log("PASS: the second tavorin exited with 0 and the first runs on")
        return 0
    finally:
        first.stop()


def start_race(args, work, env, copies, rounds):
    """Starts copies of tavorin at the same moment, rounds times; each round must end with one
    window, the other copies having exited with 0. Returns the rounds that did not, with
    what went wrong."""
    bad = []
    for r in range(rounds):
        apps = [Tavorin(args.tavorin, env, work, f"race{copies}_{r}_{i}") for i in range(copies)]
        try:
            deadline = time.time() + 15
            while time.time() < deadline:
                running = [a for a in apps if a.proc.poll() is None]
                if len(running) <= 1 and find_windows(env, timeout=5, sync=False):
                    break
                time.sleep(0.05)
            running = [a for a in apps if a.proc.poll() is None]
            codes = [a.proc.returncode for a in apps if a.proc.poll() is not None]
            time.sleep(0.1)
            count = len(find_windows(env, sync=False))
            if len(running) != 1 or count != 1 or any(c != 0 for c in codes):
                bad.append(f"round {r}: {count} windows, {len(running)} copies running, "
                           f"exit codes {codes}")
        finally:
            for a in apps:
                a.stop()
    return bad


def mode_start_race(args, work, env):
    problems = []
    for copies, rounds in args.race:
        bad = start_race(args, work, env, copies, rounds)
        log(f"{copies} copies at once: {rounds - len(bad)} of {rounds} rounds gave one window")
        problems += [f"{copies} copies, {b}" for b in bad]
    for p in problems:
        log("FAIL: " + p)
    if problems:
        return 1
    log("PASS: every start at the same moment gave one window")
    return 0


# Runtime folders single instance cannot use; a private folder under TMPDIR serves instead.
def unusable_runtime_dirs(base):
    long_dir = os.path.join(base, "l" * 100)
    os.makedirs(long_dir)
    wide = os.path.join(base, "wide")
    os.makedirs(os.path.join(wide, "tavorin"))
    os.chmod(os.path.join(wide, "tavorin"), 0o755)
    return [("missing", os.path.join(base, "gone")), ("too long for a socket path", long_dir),
            ("open to others", wide)]


def own_mount_namespace():
    """Moves this process into a mount namespace of its own, whose mounts no other process
    sees; False where that cannot be done (not root, or no namespaces)."""
    if os.geteuid() != 0:
        return False
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(0x00020000) != 0:  # CLONE_NEWNS
        return False
    return subprocess.run(["mount", "--make-rprivate", "/"], stderr=subprocess.DEVNULL).returncode == 0


def mounted_runtime_dirs(base):
    """A read-only runtime folder and a full one, each a small file system of its own; none
    where this process cannot mount in a namespace of its own."""
    if not own_mount_namespace():
        log("read-only and full runtime folders not tried: no mount namespace of our own")
        return []
    ro, full = os.path.join(base, "ro"), os.path.join(base, "full")
    os.makedirs(ro)
    os.makedirs(full)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,mode=700", "none", ro], check=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k,nr_inodes=8,mode=700", "none", full],
                   check=True)
    for i in range(100):
        try:
            open(os.path.join(full, f"filler{i}"), "w").close()
        except OSError:
            break
    return [("read-only", ro), ("full", full)]


def mode_unusable_runtime(args, work, env):
    problems = []
    base = tempfile.mkdtemp(prefix="tavorin-e2e-rt-")
    try:
        tmp = os.path.join(base, "tmp")
        os.makedirs(tmp)
        for name, runtime in unusable_runtime_dirs(base) + mounted_runtime_dirs(base):
            run_env = dict(env, XDG_RUNTIME_DIR=runtime, TMPDIR=tmp)
            bad = start_race(args, work, run_env, 2, 1)
            problems += [f"{name}: {b}" for b in bad]
            log(f"runtime folder {name}: " + ("one window" if not bad else "NOT one window"))
    finally:
        shutil.rmtree(base, ignore_errors=True)
    for p in problems:
        log("FAIL: " + p)
    if problems:
        return 1
    log("PASS: an unusable runtime folder still gives one window")
    return 0


def close_window(display, wid):
    """Asks the window to close as a window manager does: a WM_DELETE_WINDOW message."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError(f"cannot open the display {display}")
    ev = Event()
    ev.xclient.type = 33  # ClientMessage
    ev.xclient.window = int(wid)
    ev.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, int(wid), 0, 0, ctypes.byref(ev))
    x11.XFlush(ctypes.c_void_p(dpy))
    x11.XCloseDisplay(ctypes.c_void_p(dpy))


# Each way a user or the system ends tavorin, and how the test does it.
WAYS_OUT = [
    ("the window closed", lambda app, env, wid: close_window(env["DISPLAY"], wid)),
    ("SIGTERM", lambda app, env, wid: app.proc.send_signal(signal.SIGTERM)),
    ("SIGINT", lambda app, env, wid: app.proc.send_signal(signal.SIGINT)),
    ("SIGHUP", lambda app, env, wid: app.proc.send_signal(signal.SIGHUP)),
]

# The end of the program's tear-down as the device traces it: its haptics are closed.
TEAR_DOWN = ["vibe ImmVibeStopAllPlayingEffects 1", "vibe ImmVibeCloseDevice 1",
             "vibe ImmVibeTerminate"]


# Moments after tavorin catches the ending signals at which its start is ended by one: at
# once, while the options are read and the display opened, and about when the window shows.
START_SIGNAL_DELAYS = [0, 0.001, 0.002, 0.005, 0.01, 0.02, 0.04]


def wait_until_caught(pid, sig, timeout=10):
    """Waits until the process has a handler for sig (the kernel's SigCgt mask)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("SigCgt:") and int(line.split()[1], 16) >> (sig - 1) & 1:
                        return True
        except OSError:
            return False
        time.sleep(0.0002)
    return False


def mode_ways_out(args, work, env):
    env = dict(env, TAVORIN_TRACE="1")
    problems = []
    for name, end in WAYS_OUT:
        app = Tavorin(args.tavorin, env, work, "out_" + name.replace(" ", "_"))
        try:
            wins = find_windows(env)
            sock = os.path.join(env["XDG_RUNTIME_DIR"], "tavorin", f"{app.proc.pid}.sock")
            if not wins or not os.path.exists(sock):
                problems.append(f"{name}: no window or no instance socket")
                continue
            time.sleep(0.3)
            end(app, env, wins[0])
            rc = app.exit_status()
            if rc is None:
                problems.append(f"{name}: tavorin did not end")
                continue
            trace = [line for line in app.output().splitlines() if line.startswith("vibe ")]
            found = []
            if rc != 0:
                found.append(f"exit status {rc}, not 0")
            if os.path.exists(sock):
                found.append("the instance socket was left behind")
            if trace[-len(TEAR_DOWN):] != TEAR_DOWN:
                found.append(f"the program's tear-down did not run (trace ends {trace[-3:]})")
            problems += [f"{name}: {f}" for f in found]
            log(f"{name}: " + ("graceful" if not found else "NOT graceful"))
        finally:
            app.stop()
    # An ending signal at any moment of the start, before a window or the program's first
    # screen, ends it with 0 too: from the moment its handlers are in, which is the first
    # thing it does (before that the dynamic loader is still loading its libraries).
    for delay in START_SIGNAL_DELAYS:
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            app = Tavorin(args.tavorin, env, work, f"early_{sig.name}_{delay}")
            try:
                if not wait_until_caught(app.proc.pid, sig):
                    problems.append(f"{sig.name}: tavorin never caught it")
                    continue
                time.sleep(delay)
                app.proc.send_signal(sig)
                rc = app.exit_status()
                if rc is None:
                    problems.append(f"{sig.name} {delay * 1000:.0f} ms after the start: no end")
                    continue
                if rc != 0:
                    problems.append(f"{sig.name} {delay * 1000:.0f} ms after the start: exit {rc}")
            finally:
                app.stop()
    for p in problems:
        log("FAIL: " + p)
    if problems:
        return 1
    log(f"PASS: {len(WAYS_OUT)} ways out, each graceful, and signals during the start")
    return 0


def mode_cli(args, work):
    problems = []
    r = subprocess.run([args.tavorin, "--help"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=10)
    if r.returncode != 0 or b"--scale" not in r.stdout:
        problems.append(f"--help: exit {r.returncode}, output {r.stdout[:80]!r}")
    r = subprocess.run([args.tavorin, "--bogus"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=10)
    lines = r.stderr.decode().strip().splitlines()
    if r.returncode != 2 or len(lines) != 1 or "--bogus" not in lines[0]:
        problems.append(f"a bad option: exit {r.returncode}, message {lines}")
    env = sanitizer_env(dict(os.environ))
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    r = subprocess.run([args.tavorin], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=10)
    lines = r.stderr.decode().strip().splitlines()
    if r.returncode != 1 or len(lines) != 1 or "display" not in lines[0]:
        problems.append(f"no display: exit {r.returncode}, message {lines}")
    # A registry that is no regular file is refused at once, before any display is needed.
    fifo = os.path.join(work, "hive.fifo")
    os.mkfifo(fifo)
    os.makedirs(os.path.join(work, "hive.dir"))
    for name, path, says in [("a FIFO", fifo, "is not a regular file"),
                             ("a folder", os.path.join(work, "hive.dir"), "is not a regular file"),
                             ("a missing file", os.path.join(work, "gone.reg"), "cannot read")]:
        started = time.monotonic()
        try:
            r = subprocess.run([args.tavorin, "--registry", path], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=10)
        except subprocess.TimeoutExpired:
            problems.append(f"--registry {name}: still waiting after 10 s")
            continue
        took = time.monotonic() - started
        lines = r.stderr.decode().strip().splitlines()
        if r.returncode != 2 or len(lines) != 1 or says not in lines[0] or path not in lines[0]:
            problems.append(f"--registry {name}: exit {r.returncode}, message {lines}")
        log(f"--registry {name}: exit {r.returncode} after {took * 1000:.0f} ms")
    # Without the device's fonts both programs end their start with one line naming the
    # folder, before anything is drawn.
    empty = os.path.join(work, "no-fonts")
    os.makedirs(os.path.join(empty, "Windows"))
    fonts_env = dict(env, TAVORIN_DEVICE_FILES=empty, DISPLAY=":99999")
    script = os.path.join(work, "start.replay")
    with open(script, "w") as f:
        f.write("start\n")
    for cmd in ([args.tavorin], [args.replay, script] if args.replay else None):
        if not cmd:
            continue
        r = subprocess.run(cmd, env=fonts_env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=10)
        lines = r.stderr.decode().strip().splitlines()
        folder = os.path.join(empty, "Windows", "Fonts")
        if r.returncode == 0 or len(lines) != 1 or folder not in lines[0]:
            problems.append(f"{os.path.basename(cmd[0])} without fonts: exit {r.returncode}, "
                            f"message {lines}")
    for p in problems:
        log("FAIL: " + p)
    if not problems:
        log("PASS: help, bad option, missing display, a registry that is no file, no fonts")
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tavorin", required=True)
    parser.add_argument("--replay")
    parser.add_argument("--work", required=True)
    parser.add_argument("--mode", choices=["compare", "second-instance", "ways-out", "cli",
                                           "start-race", "unusable-runtime"],
                        default="compare")
    # start-race: COPIES:ROUNDS, as often as wanted.
    parser.add_argument("--race", action="append", default=[],
                        type=lambda v: tuple(int(x) for x in v.split(":")))
    parser.add_argument("--scale", type=int, choices=[1, 2, 3], default=1)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    if args.mode == "cli":
        return mode_cli(args, args.work)
    for tool in ("xdotool", "xwd"):
        if not shutil.which(tool):
            log(f"FAIL: {tool} is not installed (apt-get install xdotool x11-apps)")
            return 1
    # Room for the window turned either way at scales above 2.
    return in_x_session(args.work, "1024x900" if args.scale <= 2 else "1400x1400",
                        lambda env: run_mode(args, env))


def run_mode(args, env):
    if args.mode == "compare":
        return mode_compare(args, args.work, env)
    if args.mode == "ways-out":
        return mode_ways_out(args, args.work, env)
    if args.mode == "start-race":
        return mode_start_race(args, args.work, env)
    if args.mode == "unusable-runtime":
        return mode_unusable_runtime(args, args.work, env)
    return mode_second_instance(args, args.work, env)


def in_x_session(work, size, body):
    """body(env) run with a private Xvfb and runtime folder, both gone afterwards; SKIP
    when Xvfb cannot start."""
    started, why = start_xvfb(work, size)
    if not started:
        log(f"SKIP: {why}")
        return SKIP
    xvfb, display = started
    runtime_dir = tempfile.mkdtemp(prefix="tavorin-e2e-")
    try:
        return body(x_env(display, runtime_dir))
    finally:
        xvfb.terminate()
        try:
            xvfb.wait(5)
        except subprocess.TimeoutExpired:
            xvfb.kill()
        shutil.rmtree(runtime_dir, ignore_errors=True)

if __name__ == "__main__":
    sys.exit(main())
