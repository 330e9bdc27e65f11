#!/usr/bin/env bash
# Fuzzes every target of a libFuzzer build at once, each in its own process.
#   fuzz/run_fuzzers.sh BUILD_DIR [SECONDS] [WORK_DIR]
# BUILD_DIR was configured with clang and -DTAVORIN_FUZZ=ON and its fuzz_* targets built.
# New inputs go to WORK_DIR/<target>/corpus (the committed seeds are only read) and
# crashes to WORK_DIR/<target>/; each target's log is WORK_DIR/<target>/log.txt. Exits
# non-zero when any target found a crash, a leak, a timeout or an allocation that is too big.
set -uo pipefail
build=${1:?usage: run_fuzzers.sh BUILD_DIR [SECONDS] [WORK_DIR]}
seconds=${2:-180}
work=${3:-/tmp/tavorin-fuzz}
seeds=$(cd "$(dirname "$0")" && pwd)/corpus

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
  if wait "${pids[$i]}"; then
    echo "${names[$i]}: clean ($(grep -o 'cov: [0-9]*' "$work/${names[$i]}/log.txt" | tail -1))"
  else
    echo "${names[$i]}: FAILED, see $work/${names[$i]}/log.txt"
    status=1
  fi
done
exit $status
