#!/usr/bin/env bash
# An installed copy runs on its own: with the build tree's device files moved away, the
# installed tavorin-replay, started from another folder, draws the same screens byte for
# byte as the build tree's did. The other cases show that the check can fail: the build
# tree's copy without its files draws something else, and TAVORIN_DEVICE_FILES wins over
# both places a copy would look by itself.
#   runs_anywhere.sh PREFIX BUILD_REPLAY DEVICE_DIR SCRIPT WORK
set -euo pipefail
prefix=$1 build_replay=$2 device_dir=$3 script=$4 work=$5
installed_replay="$prefix/bin/tavorin-replay"
unset TAVORIN_DEVICE_FILES
rm -rf "$work"
mkdir -p "$work/reference" "$work/empty"

# play DIR REPLAY [FILES]: plays the script in DIR (the screenshots land there), with
# TAVORIN_DEVICE_FILES=FILES when given.
play() {
  mkdir -p "$1"
  if [ -n "${3:-}" ]; then
    (cd "$1" && TAVORIN_DEVICE_FILES=$3 "$2" "$script" >output.txt 2>&1) || true
  else
    (cd "$1" && "$2" "$script" >output.txt 2>&1) || true
  fi
}

play "$work/reference" "$build_replay"
shots=$(cd "$work/reference" && ls -- *.png)
[ -n "$shots" ] || { echo "the build tree's copy wrote no screenshot"; exit 1; }

# name | program | TAVORIN_DEVICE_FILES | what it draws, against the build tree's own
cases=(
  "installed copy|$installed_replay||same"
  "build tree's copy without its files|$build_replay||other"
  "build tree's copy sent to the installed files|$build_replay|$prefix/share/tavorin|same"
  "installed copy sent to an empty folder|$installed_replay|$work/empty|other"
)

mv "$device_dir" "$device_dir.away"
trap 'mv "$device_dir.away" "$device_dir"' EXIT
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r name program files _ <<<"$c"
  play "$work/case$n" "$program" "$files"
  n=$((n + 1))
done
mv "$device_dir.away" "$device_dir"
trap - EXIT

status=0
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r name program files expect <<<"$c"
  got=same
  for shot in $shots; do cmp -s "$work/reference/$shot" "$work/case$n/$shot" || got=other; done
  cmp -s "$work/reference/output.txt" "$work/case$n/output.txt" || got=other
  if [ "$got" = "$expect" ]; then
    echo "ok: $name: $expect screens"
  else
    echo "FAILED: $name: expected $expect screens, got $got (see $work/case$n)"
    status=1
  fi
  n=$((n + 1))
done
if [ -e "$prefix/bin/tavorin" ]; then
  "$prefix/bin/tavorin" --help >/dev/null || { echo "FAILED: the installed tavorin --help"; status=1; }
fi
exit $status
