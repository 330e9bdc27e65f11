#!/usr/bin/env bash
# Fetches one Debian source package at a pinned version and unpacks it, without touching the
# machine's own apt set-up: a private apt configuration whose deb-src entries are made from
# the machine's deb entries at run time, so no mirror is named here. Every downloaded file is
# checked against the checksums of the package's .dsc, and the .dsc against the signed index.
#
#   tools/debsrc/fetch.sh PACKAGE VERSION DEST [orig]
#
# Unpacks into DEST/PACKAGE-VERSION (left alone when it is already there) and prints that
# folder. With "orig" only the .dsc and the upstream tarball are fetched and the tarball is
# unpacked as it is, without Debian's changes: for a package whose Debian diff the mirror
# lacks and whose changes the build does not need. Needs apt-get and dpkg-source (dpkg-dev).
set -euo pipefail

if [ $# -lt 3 ] || [ $# -gt 4 ] || { [ $# -eq 4 ] && [ "$4" != orig ]; }; then
  echo "usage: $0 PACKAGE VERSION DEST [orig]" >&2
  exit 2
fi
pkg=$1 version=$2 dest=$3 mode=${4:-full}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
# The folder is named without the epoch: colons are awkward in paths.
out="$dest/$pkg-${version#*:}"
if [ -f "$out/.debsrc-ok" ]; then
  echo "$out"
  exit 0
fi

# The private apt state lives beside the unpacked sources and is shared by all packages.
apt_dir="$dest/.apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts"
: >"$apt_dir/status"

# Source entries for every enabled deb entry of this machine, one-line and deb822 alike.
sources="$apt_dir/sources.list"
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
  done
} >"$sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # A stanza with "Types: deb" gains deb-src; stanzas marked disabled are left out.
  awk 'BEGIN { RS=""; ORS="\n\n" }
       /(^|\n)Enabled:[[:space:]]*no/ { next }
       /(^|\n)Types:[^\n]*(^|[[:space:]])deb([[:space:]]|$)/ {
         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
    "$f" >"$apt_dir/parts/$(basename "$f")"
done

apt_opts=(
  -o "Dir::Etc::SourceList=$sources"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::State::status=$apt_dir/status"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root"
)
# Index refresh at most once per hour: the pinned versions do not move.
stamp="$apt_dir/updated"
if [ ! -f "$stamp" ] || [ -n "$(find "$stamp" -mmin +60)" ]; then
  apt-get "${apt_opts[@]}" update -qq >&2
  touch "$stamp"
fi

work="$dest/.fetch-$pkg-$version"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# The files of the source package with their sizes and the index's checksums. Each is
# fetched on its own, so one missing file names itself instead of aborting the rest unseen.
uris=$(apt-get "${apt_opts[@]}" source --print-uris -qq "$pkg=$version")
if [ -z "$uris" ]; then
  echo "$pkg $version: not found in the source indexes" >&2
  exit 1
fi
dsc=
while read -r uri name size hash; do
  uri=${uri//\'/}
  if [ "$mode" = orig ]; then
    case $name in *.dsc | *.orig.tar.*) ;; *) continue ;; esac
  fi
  echo "fetching $name" >&2
  if ! /usr/lib/apt/apt-helper "${apt_opts[@]}" download-file "$uri" "$name" "$hash" >&2; then
    echo "$pkg $version: could not fetch $name" >&2
    exit 1
  fi
  case $name in *.dsc) dsc=$name ;; esac
done <<<"$uris"
[ -n "$dsc" ] || { echo "$pkg $version: no .dsc among the files" >&2; exit 1; }

# Every file the .dsc lists must be here with the .dsc's SHA-256.
awk '/^Checksums-Sha256:/ { on=1; next } /^[^ ]/ { on=0 } on && NF==3 { print $1 "  " $3 }' \
  "$dsc" >sha256sums
[ -s sha256sums ] || { echo "$pkg $version: $dsc lists no SHA-256 checksums" >&2; exit 1; }
rm -rf "$out"
if [ "$mode" = orig ]; then
  grep '\.orig\.tar\.' sha256sums >orig.sha256sums
  sha256sum --quiet -c orig.sha256sums >&2
  mkdir -p "$out"
  tar -xf "$(awk '{ print $2; exit }' orig.sha256sums)" -C "$out" --strip-components=1
else
  sha256sum --quiet -c sha256sums >&2
  dpkg-source --no-check -x "$dsc" "$out" >&2
fi
touch "$out/.debsrc-ok"
cd "$dest"
rm -rf "$work"
echo "$out"
