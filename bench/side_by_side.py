#!/usr/bin/env python3
"""Runs the benchmarks of two or more builds side by side, in turns, on one core.

A shared machine's speed drifts by more than the changes worth measuring, so each build
runs one short repetition at a time, in turn with the others, many times over; the lowest
and the middle time of each benchmark are then given with their ratio to the first build.

    bench/side_by_side.py OLD/build/bench/tavorin-bench NEW/build/bench/tavorin-bench \\
        --filter 'Keystroke_ToPaintedFrame|FullPaint' --rounds 15
"""
import argparse
import json
import statistics
import subprocess


def run_once(binary, pattern, core):
    out = subprocess.run(
        ["taskset", "-c", str(core), binary, "--benchmark_filter=" + pattern,
         "--benchmark_min_time=0.1", "--benchmark_format=json"],
        capture_output=True, text=True, check=True).stdout
    return {b["name"]: b["real_time"] for b in json.loads(out)["benchmarks"]
            if b.get("run_type", "iteration") == "iteration"}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("binaries", nargs="+")
    ap.add_argument("--filter", default="Keystroke_ToPaintedFrame|FullPaint")
    ap.add_argument("--rounds", type=int, default=15)
    ap.add_argument("--core", type=int, default=1)
    args = ap.parse_args()
    times = [dict() for _ in args.binaries]
    for _ in range(args.rounds):
        for i, binary in enumerate(args.binaries):
            for name, t in run_once(binary, args.filter, args.core).items():
                times[i].setdefault(name, []).append(t)
    for name in times[0]:
        print(name)
        base_min = min(times[0][name])
        base_mid = statistics.median(times[0][name])
        for binary, t in zip(args.binaries, times):
            if name not in t:
                continue
            lo, mid = min(t[name]), statistics.median(t[name])
            print(f"  {lo / 1000:9.2f} us lowest ({lo / base_min:5.3f})"
                  f"  {mid / 1000:9.2f} us middle ({mid / base_mid:5.3f})  {binary}")


if __name__ == "__main__":
    main()
