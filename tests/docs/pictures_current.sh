#!/bin/sh
# The README's pictures in docs/ are what docs/screenshots.replay draws now: the script runs
# through tavorin-replay in an empty folder, and every picture it shoots must be the file of
# that name in docs/, byte for byte.
# Usage: pictures_current.sh REPLAY DOCS_DIR WORKDIR
set -eu
replay=$1 docs=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cp "$docs/screenshots.replay" "$work/"
(cd "$work" && "$replay" screenshots.replay >/dev/null)

shots=$(sed -n 's/^shot  *//p' "$docs/screenshots.replay")
[ -n "$shots" ] || { echo "docs/screenshots.replay shoots no pictures"; exit 1; }
status=0
for shot in $shots; do
  if [ ! -f "$docs/$shot" ]; then
    echo "docs/$shot is missing: the script draws it ($work/$shot)"
    status=1
  elif ! cmp -s "$work/$shot" "$docs/$shot"; then
    echo "docs/$shot is not what docs/screenshots.replay draws now ($work/$shot);"
    echo "  run tavorin-replay screenshots.replay in docs/ to draw it anew"
    status=1
  fi
done
exit $status
