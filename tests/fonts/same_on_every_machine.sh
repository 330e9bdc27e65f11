#!/bin/sh
# The device draws with its own fonts whatever the host's font configuration says: the
# screenshots of a replay script are byte-identical when FONTCONFIG_FILE names an empty
# configuration, or one that puts another face before every sans face, to those of a run
# with the host's own configuration.
# Usage: same_on_every_machine.sh REPLAY SCRIPT WORKDIR
set -eu
replay=$1 script=$2 work=$3
rm -rf "$work"
mkdir -p "$work/normal" "$work/empty" "$work/other"

cat >"$work/empty.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig></fontconfig>
CONF
cat >"$work/other.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <alias binding="strong"><family>Tahoma</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias binding="strong"><family>DejaVu Sans</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias binding="strong"><family>sans-serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
</fontconfig>
CONF

run() { # folder, then environment assignments
  dir=$1
  shift
  cp "$script" "$work/$dir/script.replay"
  (cd "$work/$dir" && env "$@" "$replay" script.replay >/dev/null)
}
run normal
run empty FONTCONFIG_FILE="$work/empty.conf"
run other FONTCONFIG_FILE="$work/other.conf"

shots=$(cd "$work/normal" && ls ./*.png)
[ -n "$shots" ] || { echo "the script wrote no screenshots"; exit 1; }
status=0
for shot in $shots; do
  for dir in empty other; do
    if ! cmp -s "$work/normal/$shot" "$work/$dir/$shot"; then
      echo "$shot differs under the $dir font configuration"
      status=1
    fi
  done
done
exit $status
