#!/usr/bin/env python3
"""Plays each scenario of SCENARIOS on tavorin.exe under Wine and in tavorin-replay, from the
same script text, and compares what both must agree on: the windows' rectangles, visibility
and focus, the focus edit's text and selection, every text the main window paints, the
haptics and debug output, and the messages the program's windows receive in order. Pixels
and stacking order are not compared.

The desktop sends messages the phone has no use for (DESKTOP_ONLY_MESSAGES); they are left
out of both sides by name. Where the device still differs from the desktop's Win32, each
difference is one row of KNOWN_DIFFERENCES with its reason: a scenario passes when every
line that differs is explained by one of its rows, and a row that explains nothing in any
scenario fails the run, so the list shrinks as the device is mended.

  compare.py --exe tavorin.exe --replay tavorin-replay --device-files DIR [--work DIR] [-v]
The Wine prefix, the scripts and what Wine printed go into a temporary folder, removed at
the end, or into --work, kept.
Exits 77 (skipped) when Wine or Xvfb is missing."""

import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# The scenarios: a name and the replay script both sides run. `trace on` starts the message
# trace after the start, so both compare from the same state.
def _ticks(n):
    return "wait 1\ndump\n" * n

SCENARIOS = [
    ("the start", "trace on\nstart\ndump\nsoftkey right\n"),
    ("a start in landscape",
     "rotate 90\ntrace on\nstart\ntype 3\ndump\ntap 340 49\ntap 300 118\ndump\n"
     "softkey right\n"),
    ("typing with the limits",
     "start\ntrace on\ntype 12.5\ndump\ntype 3.4-\ndump\ntype 1234567890123\ndump\n"
     "key home\ntype -\ndump\nkey right\nkey right\nkey backspace\ndump\nkey end\n"
     "type 00\ndump\nsoftkey right\n"),
    ("category dropdown",
     "start\ntype 5\ntrace on\ntap 120 52\ndump\ntap 120 175\ndump\ntap 70 100\ntype 7\n"
     "dump\nsoftkey right\n"),
    ("unit dropdown",
     "start\ntype 3\ntrace on\ntap 190 102\ndump\ntap 161 183\ndump\ntype 1\ndump\n"
     "softkey right\n"),
    ("clear",
     "start\ntype 42\ntrace on\nsoftkey left\ndump\ntype 7\ndump\nsoftkey right\n"),
    ("drag with its rebound",
     "start\ntap 120 52\ntap 120 217\ntrace on\ndown 120 176\nmove 120 276\ndump\n"
     "up 120 276\ndump\n" + _ticks(20) + "softkey right\n"),
    ("the turn",
     "start\ntype 8\ntrace on\nrotate 90\ndump\ntap 47 49\ndump\ntap 100 118\ndump\n"
     "rotate 0\ndump\nsoftkey right\n"),
    ("pasting an exponent",
     "start\ntrace on\npaste 1e300\ndump\ntype 5\ndump\nsoftkey right\n"),
    ("exit", "start\ntrace on\nsoftkey right\n"),
]

# Messages a desktop's window manager sends that the phone's does not: frames, cursors,
# activation by the mouse, input methods, the system caret's blink timer, the notice to a
# parent of its child's creation, the style changes the desktop's edit makes to itself.
DESKTOP_ONLY_MESSAGES = {
    "WM_GETICON", "WM_NCCALCSIZE", "WM_NCPAINT", "WM_NCACTIVATE", "WM_NCHITTEST",
    "WM_SETCURSOR", "WM_MOUSEACTIVATE", "WM_GETMINMAXINFO", "WM_IME_SETCONTEXT",
    "WM_IME_NOTIFY", "WM_SYSTIMER", "WM_NCCREATE", "WM_NCDESTROY", "WM_GETOBJECT",
    "WM_ACTIVATEAPP", "WM_QUERYNEWPALETTE", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED",
    "WM_CHILDACTIVATE", "WM_SYNCPAINT", "WM_PARENTNOTIFY", "WM_STYLECHANGING",
    "WM_STYLECHANGED",
}

MESSAGE_NAMES = {
    0x0001: "WM_CREATE", 0x0002: "WM_DESTROY", 0x0003: "WM_MOVE", 0x0005: "WM_SIZE",
    0x0006: "WM_ACTIVATE", 0x0007: "WM_SETFOCUS", 0x0008: "WM_KILLFOCUS", 0x000a: "WM_ENABLE",
    0x000b: "WM_SETREDRAW", 0x000c: "WM_SETTEXT", 0x000d: "WM_GETTEXT",
    0x000e: "WM_GETTEXTLENGTH", 0x000f: "WM_PAINT", 0x0010: "WM_CLOSE", 0x0012: "WM_QUIT",
    0x0014: "WM_ERASEBKGND", 0x0018: "WM_SHOWWINDOW", 0x001a: "WM_SETTINGCHANGE",
    0x001c: "WM_ACTIVATEAPP", 0x0020: "WM_SETCURSOR", 0x0021: "WM_MOUSEACTIVATE",
    0x0022: "WM_CHILDACTIVATE", 0x0024: "WM_GETMINMAXINFO", 0x0030: "WM_SETFONT",
    0x0031: "WM_GETFONT", 0x003d: "WM_GETOBJECT", 0x0046: "WM_WINDOWPOSCHANGING",
    0x0047: "WM_WINDOWPOSCHANGED", 0x007f: "WM_GETICON", 0x0081: "WM_NCCREATE",
    0x0082: "WM_NCDESTROY", 0x0083: "WM_NCCALCSIZE", 0x0084: "WM_NCHITTEST",
    0x0085: "WM_NCPAINT", 0x0086: "WM_NCACTIVATE", 0x0087: "WM_GETDLGCODE",
    0x0088: "WM_SYNCPAINT", 0x0210: "WM_PARENTNOTIFY", 0x007c: "WM_STYLECHANGING",
    0x007d: "WM_STYLECHANGED", 0x0030f: "WM_QUERYNEWPALETTE",
    0x00b0: "EM_GETSEL", 0x00b1: "EM_SETSEL", 0x00c5: "EM_LIMITTEXT",
    0x0100: "WM_KEYDOWN", 0x0101: "WM_KEYUP", 0x0102: "WM_CHAR", 0x0111: "WM_COMMAND",
    0x0113: "WM_TIMER", 0x0118: "WM_SYSTIMER", 0x0133: "WM_CTLCOLOREDIT",
    0x0200: "WM_MOUSEMOVE", 0x0201: "WM_LBUTTONDOWN", 0x0202: "WM_LBUTTONUP",
    0x0215: "WM_CAPTURECHANGED", 0x0281: "WM_IME_SETCONTEXT", 0x0282: "WM_IME_NOTIFY",
    0x0302: "WM_PASTE",
}

# The messages whose parameters are values both sides must agree on; the others carry
# handles, pointers or the window manager's own data, and only their order is compared.
PARAMETERS_COMPARED = {
    "WM_KEYDOWN": "w", "WM_KEYUP": "w", "WM_CHAR": "w", "WM_TIMER": "w", "EM_SETSEL": "wl",
    "WM_SETTINGCHANGE": "w", "WM_LBUTTONDOWN": "wl", "WM_LBUTTONUP": "wl",
    "WM_MOUSEMOVE": "wl", "WM_SHOWWINDOW": "w", "WM_SIZE": "wl", "WM_MOVE": "l",
    "WM_ACTIVATE": "w", "EM_LIMITTEXT": "w", "WM_COMMAND": "w",
}

# Where the two still differ, one row each: a name, its class ("device" where the device
# differs from Win32 and is to be mended, "wine" where Wine's own desktop behaviour differs
# and the device keeps the phone's), the scenarios it shows in (None: any), the side whose
# lines it explains ("device": lines only tavorin-replay printed, "wine": only Wine, "both"),
# the patterns of those lines, and the reason.
TRACED_STARTS = ("the start", "a start in landscape")
KNOWN_DIFFERENCES = [
    ("a child made visible hears WM_SHOWWINDOW", "device", TRACED_STARTS, "device",
     [r'^message "edit" WM_SHOWWINDOW 0x1$'],
     "the device sends WM_SHOWWINDOW to a child window created with WS_VISIBLE; Win32 "
     "shows it without one"),
    ("the edit asks for its colours as it takes the focus", "wine", ("category dropdown",),
     "wine", [r'^message "tavorin" WM_CTLCOLOREDIT$'],
     "Wine's edit sends its parent WM_CTLCOLOREDIT when it gains the focus, before it "
     "paints; the device's asks only as it paints"),
    ("the edit holds the stylus while pressed", "device", ("category dropdown",), "wine",
     [r'^message "edit" WM_CAPTURECHANGED$'],
     "Win32's edit takes the capture on a press, to select by dragging, and loses it at the "
     "lift; the device's edit selects nothing by dragging and takes no capture"),
    ("a keystroke past the limit notifies a change", "wine", ("typing with the limits",),
     "wine",
     [r'^message "tavorin" WM_COMMAND 0x[34]000069$', r'^message "edit" WM_GETTEXT$'],
     "Wine's edit sends EN_UPDATE and EN_CHANGE after EN_MAXTEXT though its text stays as "
     "it was, so the program recomputes the same results once more; the device, as the "
     "phone, sends EN_MAXTEXT alone"),
]


def same_but_font_height(a, b):
    """A text shrunk to fit its column takes its height from the font's measured widths,
    which differ by a pixel between the device's font engine and Wine's."""
    pattern = re.compile(r'^(text -?\d+ -?\d+ -?\d+ -?\d+ #[0-9a-f]{6}) (\d+) (".*")$')
    ma, mb = pattern.match(a), pattern.match(b)
    return bool(ma and mb and ma.group(1) == mb.group(1) and ma.group(3) == mb.group(3)
                and abs(int(ma.group(2)) - int(mb.group(2))) <= 1)


def message_name(number):
    return MESSAGE_NAMES.get(number, "0x%04x" % number)


MESSAGE_LINE = re.compile(r'^message "([^"]*)" 0x([0-9a-f]+) 0x([0-9a-f]+) 0x([0-9a-f]+)$')
WINDOW_LINE = re.compile(r'^window "([^"]*)" "((?:[^"\\]|\\.)*)" (.*)$')
VIBE_BLOCK = re.compile(r'^(vibe ImmVibePlayIVTEffect \d+ )([0-9a-f]{16})[0-9a-f]*( .*)$')


def normalise(text):
    """The lines both sides must agree on, in a form free of handles and of the desktop's
    own spelling: class names in lower case, the edit's title left to its "edit" line (the
    desktop's edit keeps its text apart from the window's title), window lines of a dump in
    sorted order, messages by name with only the parameters that are values."""
    out = []
    windows = []

    def flush():
        out.extend(sorted(windows))
        windows.clear()

    for line in text.splitlines():
        m = MESSAGE_LINE.match(line)
        if m:
            flush()
            name = message_name(int(m.group(2), 16))
            if name in DESKTOP_ONLY_MESSAGES:
                continue
            params = PARAMETERS_COMPARED.get(name, "")
            shown = 'message "%s" %s' % (m.group(1).lower(), name)
            if "w" in params:
                shown += " 0x%x" % (int(m.group(3), 16) & 0xffffffff)
            if "l" in params:
                shown += " 0x%x" % (int(m.group(4), 16) & 0xffffffff)
            out.append(shown)
            continue
        m = WINDOW_LINE.match(line)
        if m:
            cls = m.group(1).lower()
            title = "" if cls == "edit" else m.group(2)
            windows.append('window "%s" "%s" %s' % (cls, title, m.group(3)))
            continue
        flush()
        m = VIBE_BLOCK.match(line)
        if m:
            line = m.group(1) + m.group(2) + m.group(3)
        out.append(line)
    flush()
    return out


def differing_lines(device, wine):
    """The lines only one side printed, as (side, line), in order."""
    result = []
    matcher = difflib.SequenceMatcher(a=device, b=wine, autojunk=False)
    for op, a1, a2, b1, b2 in matcher.get_opcodes():
        if op == "equal":
            continue
        if a2 - a1 == b2 - b1 and all(same_but_font_height(a, b)
                                      for a, b in zip(device[a1:a2], wine[b1:b2])):
            continue
        result += [("device", line) for line in device[a1:a2]]
        result += [("wine", line) for line in wine[b1:b2]]
    return result


def explain(scenario, diff, used):
    """The differing lines no known difference explains; marks the rows that explained one."""
    unexplained = []
    for side, line in diff:
        for i, (name, kind, scenarios, row_side, patterns, reason) in enumerate(KNOWN_DIFFERENCES):
            if scenarios is not None and scenario not in scenarios:
                continue
            if row_side in (side, "both") and any(re.search(p, line) for p in patterns):
                used.setdefault(i, set()).add(scenario)
                break
        else:
            unexplained.append((side, line))
    return unexplained


class Desktop:
    """A private X server on a display it picks free itself, and a Wine prefix of its own."""

    def __init__(self, work):
        self.work = work
        self.xvfb = None
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24", "-nolisten",
             "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            display = f.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": ":" + display,
            "WINEPREFIX": os.path.join(work, "prefix"),
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            # No runtime installers: the program needs neither .NET nor a browser engine.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
        })

    def boot(self, device_files):
        # The server stays up from the prefix's making to the last run, so each run starts
        # in a moment.
        os.makedirs(self.env["WINEPREFIX"])
        subprocess.run(["wineserver", "-p"], env=self.env, check=True, timeout=30)
        subprocess.run(["wineboot", "-i"], env=self.env, check=True, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        windows = os.path.join(self.env["WINEPREFIX"], "drive_c", "windows")
        source = os.path.join(device_files, "Windows")
        for name in os.listdir(source):
            path = os.path.join(source, name)
            if os.path.isfile(path):
                shutil.copy(path, windows)
        fonts = os.path.join(source, "Fonts")
        if os.path.isdir(fonts):
            for name in os.listdir(fonts):
                shutil.copy(os.path.join(fonts, name), os.path.join(windows, "Fonts"))

    def close(self):
        if "WINEPREFIX" in getattr(self, "env", {}):
            subprocess.run(["wineserver", "-k"], env=self.env, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(timeout=30)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--replay", required=True)
    ap.add_argument("--device-files", required=True)
    ap.add_argument("--work", help="keep the prefix and the outputs in this folder")
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args()
    for tool in ("wine", "wineboot", "wineserver", "Xvfb"):
        if not shutil.which(tool):
            print("skipped: %s is not installed (Debian packages wine, wine64, xvfb)" % tool)
            return 77
    if not os.path.isfile(args.exe):
        print("skipped: %s was not built (no cross compiler)" % args.exe)
        return 77

    started = time.monotonic()
    temporary = None
    if args.work:
        shutil.rmtree(args.work, ignore_errors=True)
        os.makedirs(args.work)
    else:
        temporary = tempfile.TemporaryDirectory(prefix="tavorin-wine-")
        args.work = temporary.name
    desktop = Desktop(args.work)
    failed = False
    used = {}
    rows = []
    try:
        desktop.boot(args.device_files)
        for index, (name, script) in enumerate(SCENARIOS):
            script_path = os.path.join(args.work, "scenario%d.replay" % index)
            out_path = os.path.join(args.work, "scenario%d.wine.txt" % index)
            with open(script_path, "w") as f:
                f.write(script)
            device = subprocess.run([args.replay, script_path], capture_output=True, text=True,
                                    timeout=60)
            env = dict(desktop.env)
            env["TAVORIN_SCRIPT"] = windows_path(script_path)
            env["TAVORIN_OUTPUT"] = windows_path(out_path)
            wine = subprocess.run(["wine", os.path.abspath(args.exe)], env=env, timeout=60,
                                  capture_output=True, text=True)
            wine_text = open(out_path, encoding="utf-8").read() if os.path.exists(out_path) else ""
            dev_lines = normalise(device.stdout)
            wine_lines = normalise(wine_text)
            diff = differing_lines(dev_lines, wine_lines)
            unexplained = explain(name, diff, used)
            ok = device.returncode == 0 and wine.returncode == 0 and not unexplained
            rows.append((name, len(dev_lines), len(wine_lines), len(diff) - len(unexplained),
                         len(unexplained), ok))
            if not ok or args.verbose:
                print("== %s: replay exit %d, wine exit %d" % (name, device.returncode,
                                                             wine.returncode))
                if args.verbose:
                    for line in difflib.unified_diff(dev_lines, wine_lines, "device", "wine",
                                                     n=2, lineterm=""):
                        print("  " + line)
                for side, line in unexplained:
                    print("  unexplained, %s only: %s" % (side, line))
            failed |= not ok
    finally:
        desktop.close()
        if temporary:
            temporary.cleanup()

    # The lines each side printed after normalising, the differing lines a known difference
    # explains, and those none explains.
    print("%-24s %8s %8s %8s %8s" % ("scenario", "device", "wine", "known", "other"))
    for name, n_dev, n_wine, known, other, ok in rows:
        print("%-24s %8d %8d %8d %8d  %s" % (name, n_dev, n_wine, known, other,
                                             "agrees" if ok else "DIFFERS"))
    for i, (name, kind, scenarios, side, patterns, reason) in enumerate(KNOWN_DIFFERENCES):
        if i in used:
            print("known (%s): %s, in %s" % (kind, name, ", ".join(sorted(used[i]))))
        else:
            print("known difference \"%s\" no longer shows: the two agree now; remove it"
                  % name)
            failed = True
    print("compared in %.1f s" % (time.monotonic() - started))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
