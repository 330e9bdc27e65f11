#!/usr/bin/env bash
# The Debian package: cpack builds it; it holds both programs, every one of the build's
# device files under usr/share/tavorin, the desktop files, icons and manual pages; its
# dependencies were computed; lintian finds no error in it; and the programs unpacked from
# it draw the same screens as the build tree's.
#   deb.sh BUILD_DIR DEVICE_DIR APP_ID PROGRAMS BUILD_REPLAY SCRIPT WORK SIZE...
# PROGRAMS: the programs the build made, separated by commas.
set -euo pipefail
build=$1 device_dir=$2 app_id=$3 programs=$4 build_replay=$5 script=$6 work=$7; shift 7
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed (tools/setup/packages.sh installs it)"; exit 77; }
done
unset TAVORIN_DEVICE_FILES
rm -rf "$work"
mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/tavorin_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "cpack made no tavorin_*.deb"; ls "$work/out"; exit 1; }
echo "package: $(basename "$deb")"
status=0

# What the package must hold, beside the folders.
expected=(./usr/share/applications/$app_id.desktop
  ./usr/share/metainfo/$app_id.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/$app_id.svg
  ./usr/share/doc/tavorin/copyright
  ./usr/share/doc/tavorin/changelog.gz)
for program in ${programs//,/ }; do
  expected+=(./usr/bin/$program ./usr/share/man/man1/$program.1.gz)
done
for size in "$@"; do expected+=(./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png); done
while IFS= read -r f; do expected+=("./usr/share/tavorin/${f#./}"); done \
  < <(cd "$device_dir" && find . -type f | sort)
dpkg-deb --contents "$deb" | awk '{ print $6 }' | sort >"$work/contents.txt"
for f in "${expected[@]}"; do
  grep -qxF -- "$f" "$work/contents.txt" || { echo "missing from the package: $f"; status=1; }
done

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# The C++ runtime is linked into the programs (it is most of their start-up otherwise).
for lib in libc6 libpng16-16 libfreetype6 libpixman-1-0; do
  grep -q "\b$lib\b" <<<"$depends" || { echo "Depends lacks $lib"; status=1; }
done

# lintian: no errors; the warnings are shown.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q "^E:" "$work/lintian.txt"; then echo "lintian found errors"; status=1; fi

# The unpacked programs find the unpacked device files and draw what the build tree draws.
dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/build-shots" "$work/package-shots"
(cd "$work/build-shots" && "$build_replay" "$script" >/dev/null 2>&1) || true
(cd "$work/package-shots" && "$work/root/usr/bin/tavorin-replay" "$script" >/dev/null 2>&1) || true
for shot in $(cd "$work/build-shots" && ls -- *.png); do
  cmp -s "$work/build-shots/$shot" "$work/package-shots/$shot" ||
    { echo "the packaged copy's $shot differs from the build tree's"; status=1; }
done
exit $status
