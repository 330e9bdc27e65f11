#!/bin/sh
# The device's fonts, cut down at build time to the characters of their list, draw every one
# of those characters, every character the device's and the program's sources write as a
# \u escape, and the missing-glyph box pixel for pixel as the whole fonts they were cut from;
# a character the list leaves out draws the missing-glyph box, which the whole fonts draw as
# a glyph of its own.
# Usage: fonts_draw_the_same.sh FONT_PICTURES LIST FONT_SOURCE_DIR SOURCE_TREE WORKDIR
set -eu
pictures=$1 list=$2 source=$3 tree=$4 work=$5
rm -rf "$work"
mkdir -p "$work"
cp "$list" "$work/characters.txt"
grep -rhoE '\\u[0-9A-Fa-f]{4}|\\U[0-9A-Fa-f]{8}' "$tree/platform" "$tree/program" |
  cut -c3- | sort -u >>"$work/characters.txt"
"$pictures" "$work/characters.txt" >"$work/device.txt"
"$pictures" "$work/characters.txt" "$source" >"$work/whole.txt"
grep -v '^outside ' "$work/device.txt" >"$work/device-pictures.txt" || true
grep -v '^outside ' "$work/whole.txt" >"$work/whole-pictures.txt" || true
grep '^outside ' "$work/device.txt" >"$work/device-outside.txt" || true
[ -s "$work/device-pictures.txt" ] && [ -s "$work/device-outside.txt" ] ||
  { echo "font_pictures drew nothing"; exit 1; }
status=0
if ! cmp -s "$work/device-pictures.txt" "$work/whole-pictures.txt"; then
  echo "drawn otherwise with the device's fonts than with the whole fonts (row FIRST WEIGHT HEIGHT):"
  diff "$work/device-pictures.txt" "$work/whole-pictures.txt" | sed -n 's/^< //p' | head -20
  status=1
fi
if grep ' drawn$' "$work/device-outside.txt"; then
  echo "the device's fonts have these characters, which font_pictures.cpp takes for left out"
  status=1
fi
if grep '^outside .* missing$' "$work/whole.txt"; then
  echo "the whole fonts lack these characters, so they prove nothing"
  status=1
fi
exit $status
