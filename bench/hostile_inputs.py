#!/usr/bin/env python3
"""Time and peak memory of tavorin-replay and tavorin over a table of hostile inputs: huge
and bomb skin pictures in every slot, oversized and junk registry hives, and replay scripts
that ask for too much. Each row prints the wall time, the peak resident memory and how the
run ended (the exit status and the first line of its error, if any). It measures and never
asserts; the window rows need Xvfb and are left out without it.

Usage: hostile_inputs.py --build BUILD_DIR"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "sdl_e2e"))
import e2e  # noqa: E402  (Xvfb start-up and the window's environment)
import images  # noqa: E402  (the PNG container)


def skin_slots():
    """The device's skin pictures, from the one list of them."""
    with open(os.path.join(ROOT, "platform", "device", "skin_pictures.inc")) as f:
        return re.findall(r"^SKIN_PICTURE\((\w+)\)", f.read(), re.M)


def write_png(path, width, height, inflated_bytes=None):
    """An RGB picture of zeros; with inflated_bytes its pixel stream inflates to that many
    bytes whatever the header says."""
    total = inflated_bytes if inflated_bytes is not None else height * (1 + 3 * width)
    z = zlib.compressobj(9)
    block = bytes(1 << 20)
    parts = []
    left = total
    while left > 0:
        parts.append(z.compress(block[:min(left, len(block))]))
        left -= len(block)
    parts.append(z.flush())
    images.write_png_stream(path, width, height, b"".join(parts))


def measured(cmd, work, env=None, until=None, timeout=60):
    """Runs cmd under GNU time, whose own small process forks it, so the peak is the
    command's alone; returns (seconds, peak RSS in MB, exit status, first error line). With
    until, a pattern of standard error after which the command is sent SIGTERM."""
    report = os.path.join(work, "time.txt")
    start = time.monotonic()
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report] + cmd, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    error = ""
    deadline = start + timeout
    for raw in proc.stderr:
        line = raw.decode(errors="replace").strip()
        if until and re.search(until, line):
            subprocess.run(["pkill", "-TERM", "-P", str(proc.pid)])
            break
        if not error and line:
            error = line
        if time.monotonic() > deadline:
            subprocess.run(["pkill", "-KILL", "-P", str(proc.pid)])
            break
    proc.stderr.close()
    proc.wait()
    seconds = time.monotonic() - start
    with open(report) as f:
        lines = f.read().split()
    # GNU time reports a command that a signal ended on a line of its own before the figure.
    return seconds, int(lines[-1]) / 1024, proc.returncode, error


def replay_rows(build, work):
    replay = os.path.join(build, "hosts", "replay", "tavorin-replay")
    slots = skin_slots()

    def every_slot(host_file):
        lines = [f"file \\Windows\\{s}.png {host_file}" for s in slots]
        return ("\n".join(lines) + "\nstart\nshot " + os.path.join(work, "shot.png") +
                "\nsoftkey right\n").encode()

    huge = os.path.join(work, "huge.png")
    write_png(huge, 4096, 4096)
    bomb = os.path.join(work, "bomb.png")
    write_png(bomb, 400, 400, inflated_bytes=1 << 30)
    junk = os.path.join(work, "junk.bin")
    with open(junk, "wb") as f:
        f.write(b"not a picture")
        f.truncate(200 << 20)
    fifo = os.path.join(work, "fifo")
    os.mkfifo(fifo)
    rows = [
        (f"4096 x 4096 picture in all {len(slots)} skin slots", every_slot(huge)),
        (f"{os.path.getsize(bomb) >> 10} KB file inflating to 1 GB in all {len(slots)} slots",
         every_slot(bomb)),
        (f"200 MB file that is not a PNG in all {len(slots)} slots", every_slot(junk)),
        ("drag of 100000000 moves", b"start\ndrag 10 200 10 300 100000000\nsoftkey right\n"),
        ("type of 10 MB", b"start\ntype " + b"1" * (10 << 20) + b"\nsoftkey right\n"),
        ("file naming a FIFO", f"file \\Windows\\unit_area.png {fifo}\nstart\n".encode()),
        ("start twice", b"start\nsoftkey right\nstart\n"),
    ]
    for name, script in rows:
        path = os.path.join(work, "script.replay")
        with open(path, "wb") as f:
            f.write(script)
        yield name, measured([replay, path], work)


def hive_rows(build, work):
    tavorin = os.path.join(build, "hosts", "sdl", "tavorin")
    if not os.path.exists(tavorin):
        return
    xvfb, why = e2e.start_xvfb(work)
    if not xvfb:
        print(f"(the window rows are left out: {why})")
        return
    proc, display = xvfb
    try:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        env = e2e.x_env(display, runtime)
        env["TAVORIN_REPORT_FIRST_FRAME"] = "1"
        key = "[HKEY_CURRENT_USER\\ControlPanel\\VibeTonz]\n"
        hives = {
            "hive of 10 MB of junk lines": b"junk line\n" * (1 << 20),
            "hive just under the cap, 20000 keys removed one by one":
                b"".join(b"[-HKEY_CURRENT_USER\\K%d]\n" % i for i in range(20000)),
            "hive of 50000 key removals": b"".join(b"[-HKEY_CURRENT_USER\\K%d]\n" % i
                                                     for i in range(50000)),
            "hive of 2000 bad lines in a good one": (key + "junk\n" * 2000).encode(),
        }
        for name, text in hives.items():
            path = os.path.join(work, "hive.reg")
            with open(path, "wb") as f:
                f.write(text)
            yield (name + f" ({len(text) >> 10} KB), to the first frame",
                   measured([tavorin, "--registry", path], work, env=env,
                            until="first frame"))
    finally:
        proc.kill()
        proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    args = parser.parse_args()
    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("GNU time is needed (Debian: time)")
    build = os.path.abspath(args.build)
    print(f"{'input':<80} {'time':>8} {'peak RSS':>9}  ending")
    with tempfile.TemporaryDirectory() as work:
        for rows in (replay_rows(build, work), hive_rows(build, work)):
            for name, (seconds, rss, code, error) in rows:
                ending = f"exit {code}" + (f": {error}" if error else "")
                print(f"{name:<80} {seconds:>7.2f}s {rss:>6.1f} MB  {ending[:100]}")


if __name__ == "__main__":
    main()
