#!/usr/bin/env bash
# The installed desktop entry and AppStream metadata pass their validators, the icon theme
# has the icon at every size it names, and both manual pages are there with what --help
# lists.
#   desktop_files.sh PREFIX APP_ID SIZE...
set -euo pipefail
prefix=$1 app_id=$2; shift 2
for tool in desktop-file-validate appstreamcli; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed (tools/setup/packages.sh installs it)"; exit 77; }
done
status=0
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || status=1
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$app_id.metainfo.xml" || status=1

# The width and height a PNG's header gives, as "W H".
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in "$@"; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  if [ ! -f "$icon" ]; then
    echo "missing: $icon"; status=1
  elif [ "$(png_size "$icon")" != "$size $size" ]; then
    echo "$icon is $(png_size "$icon"), not $size x $size"; status=1
  fi
done
svg="$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"
grep -q "<svg " "$svg" || { echo "no SVG icon at $svg"; status=1; }
for page in tavorin tavorin-replay; do
  man="$prefix/share/man/man1/$page.1.gz"
  if ! zcat "$man" | grep -q "^\.TH \"*${page^^}"; then echo "no manual page $man"; status=1; fi
done
# Each entry a program's --help lists (a replay command, an option of tavorin) is in its
# manual page, which is made from that text.
if command -v man >/dev/null && command -v col >/dev/null; then
  for page in tavorin tavorin-replay; do
    [ -e "$prefix/bin/$page" ] || continue
    text=$(MANWIDTH=200 man -l "$prefix/share/man/man1/$page.1.gz" 2>/dev/null | col -b)
    entries=$("$prefix/bin/$page" --help | sed -n 's/^  \([^ ]\([^ ]\| [^ ]\)*\)  .*/\1/p')
    [ -n "$entries" ] || { echo "$page --help lists no entries"; status=1; }
    while IFS= read -r entry; do
      grep -qF -- "$entry" <<<"$text" || { echo "$page(1) lacks '$entry' of its --help"; status=1; }
    done <<<"$entries"
  done
else
  echo "man or col is not installed: the manual pages' entries are not checked"
fi
exit $status
