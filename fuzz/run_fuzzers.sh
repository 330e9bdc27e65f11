#!/usr/bin/env bash
# Fuzzes every target of a libFuzzer build for a given time, all at once, each in its own
# process, and prints each target's executions and coverage.
#   fuzz/run_fuzzers.sh SECONDS [BUILD_DIR] [WORK_DIR]
# BUILD_DIR (default build-fuzz beside this folder) is configured and built when it has no
# fuzz targets yet: clang, -DTAVORIN_FUZZ=ON, and zlib and libpng from fuzz/build_libs.sh so
# that the PNG decoder is instrumented too. New inputs go to WORK_DIR/<target>/corpus (the
# committed seeds are only read) and crashes to WORK_DIR/<target>/; each target's log is
# WORK_DIR/<target>/log.txt. Exits non-zero when any target found a crash, a leak, a
# timeout or an allocation that is too big.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:?usage: run_fuzzers.sh SECONDS [BUILD_DIR] [WORK_DIR]}
build=${2:-$here/../build-fuzz}
work=${3:-/tmp/tavorin-fuzz}
seeds=$here/corpus

if ! ls "$build"/fuzz/fuzz_* >/dev/null 2>&1; then
  libs=$("$here/build_libs.sh" | tail -1) || exit 2
  CC=clang CXX=clang++ cmake -S "$here/.." -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVORIN_FUZZ=ON -DTAVORIN_FUZZ_LIBS="$libs" >/dev/null || exit 2
  targets=$(sed -n 's/^tavorin_fuzz_target(\([a-z_]*\).*/fuzz_\1/p' "$here/CMakeLists.txt")
  # shellcheck disable=SC2086
  cmake --build "$build" -j"$(nproc)" --target $targets >/dev/null || exit 2
fi

pids=()
names=()
for binary in "$build"/fuzz/fuzz_*; do
  [ -x "$binary" ] || continue
  name=$(basename "$binary")
  name=${name#fuzz_}
  mkdir -p "$work/$name/corpus"
  "$binary" -max_total_time="$seconds" -malloc_limit_mb=512 -timeout=10 \
    -artifact_prefix="$work/$name/" -print_final_stats=1 \
    "$work/$name/corpus" "$seeds/$name" >"$work/$name/log.txt" 2>&1 &
  pids+=($!)
  names+=("$name")
done
[ ${#pids[@]} -gt 0 ] || { echo "no fuzz_* binaries in $build/fuzz" >&2; exit 2; }

status=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  log="$work/$name/log.txt"
  if wait "${pids[$i]}"; then
    outcome=clean
  else
    outcome="FAILED, see $log"
    status=1
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
  events=$(sed -n 's/^fuzz_device: \([0-9]*\) events checked/, \1 events/p' "$log" | tail -1)
  printf '%-18s %s: %s execs%s, %s\n' "$name" "$outcome" "${execs:-?}" "$events" "${cov:-cov: ?}"
done
exit $status
