#!/usr/bin/env bash
# Builds the C libraries of the WebAssembly device with emcc from Debian's source packages
# at the versions in tools/debsrc/versions, into a cache keyed on those versions, the
# build scripts and the compiler: a second run with nothing changed does nothing.
#
#   tools/web/build-libs.sh [CACHE]    (default: $XDG_CACHE_HOME/tavorin, else ~/.cache/tavorin)
#
# Prints the prefix (include/, lib/) on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

source "$here/../debsrc/build.sh"
debsrc_begin wasm-libs emcc "${1:-}"
cflags=(-O2 -DNDEBUG)

cc=emcc ar=emar jobs=4
debsrc_fetch "$src" zlib libpng1.6 pixman freetype
debsrc_build_zlib
debsrc_build_libpng
ln -s libpng16.a "$prefix/lib/libpng.a"

echo "building pixman" >&2
x=${dir[pixman]}
pv=$(sed -n "s/^[[:space:]]*version[[:space:]]*:[[:space:]]*'\([0-9.]*\)'.*/\1/p" "$x/meson.build" | head -1)
IFS=. read -r pmaj pmin pmic <<<"$pv"
mkdir -p "$prefix/include/pixman-1" "$prefix/obj/pixman-gen"
sed -e "s/@PIXMAN_VERSION_MAJOR@/$pmaj/" -e "s/@PIXMAN_VERSION_MINOR@/$pmin/" \
  -e "s/@PIXMAN_VERSION_MICRO@/$pmic/" "$x/pixman/pixman-version.h.in" \
  >"$prefix/include/pixman-1/pixman-version.h"
cp "$x/pixman/pixman.h" "$prefix/include/pixman-1/"
# What configure would find on this target: no SIMD paths, no threads.
cat >"$prefix/obj/pixman-gen/config.h" <<'CONFIG'
#define PACKAGE "pixman"
#define HAVE_BUILTIN_CLZ 1
#define HAVE_FLOAT128 0
#define PIXMAN_NO_TLS 1
#define SIZEOF_LONG 4
#define HAVE_POSIX_MEMALIGN 1
CONFIG
extra=(-DHAVE_CONFIG_H -I"$prefix/obj/pixman-gen" -I"$prefix/include/pixman-1" -Wno-unused-command-line-argument)
debsrc_archive pixman-1 "$x/pixman" pixman.c pixman-access.c pixman-access-accessors.c \
  pixman-bits-image.c pixman-combine32.c pixman-combine-float.c pixman-conical-gradient.c \
  pixman-filter.c pixman-x86.c pixman-mips.c pixman-arm.c pixman-ppc.c pixman-edge.c \
  pixman-edge-accessors.c pixman-fast-path.c pixman-glyph.c pixman-general.c \
  pixman-gradient-walker.c pixman-image.c pixman-implementation.c pixman-linear-gradient.c \
  pixman-matrix.c pixman-noop.c pixman-radial-gradient.c pixman-region16.c \
  pixman-region32.c pixman-solid-fill.c pixman-timer.c pixman-trap.c pixman-utils.c

echo "building freetype" >&2
f=${dir[freetype]}
emcmake cmake -S "$f" -B "$prefix/obj/freetype" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >/dev/null
cmake --build "$prefix/obj/freetype" -j4 >/dev/null
cmake --install "$prefix/obj/freetype" >/dev/null

# Each library's licence, named after its source package, for the page's notices
# (tools/web/notices.js).
mkdir -p "$prefix/share/licenses"
cp "${dir[zlib]}/LICENSE" "$prefix/share/licenses/zlib"
cp "${dir[libpng1.6]}/LICENSE" "$prefix/share/licenses/libpng1.6"
cp "${dir[pixman]}/COPYING" "$prefix/share/licenses/pixman"
cp "${dir[freetype]}/docs/FTL.TXT" "$prefix/share/licenses/freetype"

rm -rf "$prefix/obj"
touch "$prefix/.complete"
echo "$prefix"
