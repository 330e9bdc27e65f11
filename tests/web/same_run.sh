#!/bin/sh
# Runs one replay script through two tavorin-replay binaries, each in a folder of its own,
# and fails unless both print the same lines and write the same files, byte for byte.
#   same_run.sh REPLAY_A REPLAY_B SCRIPT WORK
set -eu
a=$1 b=$2 script=$3 work=$4
rm -rf "$work"
mkdir -p "$work/a" "$work/b"
(cd "$work/a" && "$a" "$script" >output.txt)
(cd "$work/b" && "$b" "$script" >output.txt)
[ -n "$(ls "$work/a"/*.png 2>/dev/null)" ] || { echo "the script wrote no screenshot"; exit 1; }
diff -r "$work/a" "$work/b"
