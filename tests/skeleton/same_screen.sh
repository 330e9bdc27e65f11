#!/bin/sh
# The skeleton host and tavorin-replay, run for the same device time, write the same PNG
# byte for byte: the skeleton drives the device through the host interface alone.
# same_screen.sh SKELETON REPLAY WORKDIR
set -eu
skeleton=$1 replay=$2 work=$3
mkdir -p "$work"
for ms in 0 1700; do
  "$skeleton" "$ms" "$work/skeleton-$ms.png"
  printf 'start\nwait %s\nshot %s\n' "$ms" "$work/replay-$ms.png" | "$replay" - >/dev/null
  if ! cmp -s "$work/skeleton-$ms.png" "$work/replay-$ms.png"; then
    echo "after $ms ms the skeleton's screen differs from tavorin-replay's" >&2
    exit 1
  fi
done
