#!/usr/bin/env bash
# An installed copy runs on its own: with the build tree's device files moved away, the
# installed tavorin-replay, started from another folder, draws the same screens byte for
# byte as the build tree's did. Moving the folder away must also break the build tree's
# own copy, or the check would prove nothing.
#   runs_anywhere.sh PREFIX BUILD_REPLAY DEVICE_DIR SCRIPT WORK
set -euo pipefail
prefix=$1 build_replay=$2 device_dir=$3 script=$4 work=$5
unset TAVORIN_DEVICE_FILES
rm -rf "$work"
mkdir -p "$work/build" "$work/installed" "$work/moved"

run() { # run DIR REPLAY: plays the script in DIR, the screenshots land there
  (cd "$1" && "$2" "$script" >output.txt 2>&1) || true
}

run "$work/build" "$build_replay"
shots=$(cd "$work/build" && ls -- *.png)
[ -n "$shots" ] || { echo "the build tree's copy wrote no screenshot"; exit 1; }

mv "$device_dir" "$device_dir.away"
trap 'mv "$device_dir.away" "$device_dir"' EXIT
run "$work/installed" "$prefix/bin/tavorin-replay"
run "$work/moved" "$build_replay"
mv "$device_dir.away" "$device_dir"
trap - EXIT

status=0
for shot in $shots; do
  if ! cmp -s "$work/build/$shot" "$work/installed/$shot"; then
    echo "the installed copy's $shot differs from the build tree's"
    status=1
  fi
done
if cmp -s "$work/build/output.txt" "$work/installed/output.txt"; then :; else
  echo "the installed copy's output differs from the build tree's:"
  diff "$work/build/output.txt" "$work/installed/output.txt" | head -20
  status=1
fi
same=1
for shot in $shots; do cmp -s "$work/build/$shot" "$work/moved/$shot" || same=0; done
if [ $same = 1 ]; then
  echo "the build tree's copy drew the same screens without its device files: the check proves nothing"
  status=1
fi
if [ -e "$prefix/bin/tavorin" ]; then
  "$prefix/bin/tavorin" --help >/dev/null || { echo "the installed tavorin --help failed"; status=1; }
fi
[ $status = 0 ] && echo "the installed copy draws $(echo $shots | wc -w) screens as the build tree does"
exit $status
