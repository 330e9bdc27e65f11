#!/usr/bin/env bash
# Start-up beside Debian's `units -t '1 km' mile` in the same run, measured and never
# asserted: tavorin-replay from exec to idle and exit (`start`, `softkey right`) and to its
# first frame written, and, when Xvfb is installed and the window was built, tavorin from
# exec to its first presented frame and to the program's first screen on a fresh Xvfb.
#   bench/startup.sh [BUILD_DIR] [ROUNDS] [OTHER...]
# OTHER: further tavorin-replay binaries, and tavorin ones (a file named tavorin), to measure
# beside the build's (before and after a change, in the same run).
set -euo pipefail
build=${1:-build}
rounds=${2:-31}
shift $(($# < 2 ? $# : 2))
bench=$build/bench/tavorin-startup-bench
[ -x "$bench" ] || { echo "no $bench: build first (libbenchmark-dev is needed)"; exit 1; }

window=()
if command -v Xvfb >/dev/null && [ -x "$build/hosts/sdl/tavorin" ]; then
  work=$(mktemp -d)
  trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
  Xvfb -displayfd 3 -screen 0 1024x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  if [ -s "$work/display" ]; then
    export DISPLAY=":$(head -n1 "$work/display")" SDL_VIDEODRIVER=x11
    # A runtime folder of its own, so no other running tavorin takes the start over.
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
    window=(--window "$build/hosts/sdl/tavorin")
    for other in "$@"; do
      [ "$(basename "$other")" = tavorin ] && window+=(--window "$other")
    done
  else
    echo "(Xvfb did not start: the window is not measured)"
  fi
fi

others=()
for other in "$@"; do
  [ "$(basename "$other")" = tavorin ] || others+=("$other")
done
replays=("$build/hosts/replay/tavorin-replay" "${others[@]}")
[ ${#others[@]} -eq 0 ] && replays=()
"$bench" --rounds "$rounds" "${window[@]}" "${replays[@]}"
