#!/usr/bin/env bash
# Starts copies of tavorin at the same moment under a fresh Xvfb and counts the rounds that
# gave exactly one window (the other copies raising it and exiting 0): 50 rounds of two and
# 20 of three by default. Measured, never asserted: it prints the counts for each binary.
#   bench/start_race.sh [BUILD_DIR] [ROUNDS_OF_TWO] [ROUNDS_OF_THREE] [OTHER_TAVORIN...]
# OTHER_TAVORIN: further tavorin binaries to count beside the build's (before a change).
set -uo pipefail
build=${1:-build}
twos=${2:-50}
threes=${3:-20}
shift $(($# < 3 ? $# : 3))
here=$(cd "$(dirname "$0")" && pwd)
for exe in "$build/hosts/sdl/tavorin" "$@"; do
  [ -x "$exe" ] || { echo "no $exe: build it first"; continue; }
  work=$(mktemp -d)
  echo "== $exe"
  python3 "$here/../tests/sdl_e2e/e2e.py" --mode start-race --race "2:$twos" --race "3:$threes" \
    --tavorin "$exe" --work "$work" 2>&1 | grep -E "copies at once|SKIP"
  rm -rf "$work"
done
