#!/usr/bin/env bash
# Builds zlib and libpng from Debian's source packages at the versions in tools/debsrc/versions with
# clang and libFuzzer's coverage instrumentation (and the address and undefined-behaviour
# sanitizers), so that a fuzzing build sees into the PNG decoder. The result goes to a
# cache keyed on those versions, the build scripts and the compiler: a second run with nothing
# changed does nothing. Only a fuzzing build uses it; the normal build and ./test never do.
#
#   fuzz/build_libs.sh [CACHE]    (default: $XDG_CACHE_HOME/tavorin, else ~/.cache/tavorin)
#
# Prints the prefix (include/, lib/, lib/pkgconfig/libpng.pc) on its last line; configure
# the fuzzing build with -DTAVORIN_FUZZ_LIBS=PREFIX.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/debsrc/build.sh"
debsrc_begin fuzz-libs clang "${1:-}"
mkdir -p "$prefix/lib/pkgconfig"
cflags=(-O1 -g -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer)

cc=clang ar=ar jobs=2
debsrc_fetch "$src" zlib libpng1.6
debsrc_build_zlib
debsrc_build_libpng
p=${dir[libpng1.6]}

cat >"$prefix/lib/pkgconfig/libpng.pc" <<PC
prefix=$prefix
Name: libpng
Description: libpng built for fuzzing
Version: $(sed -n 's/^#define PNG_LIBPNG_VER_STRING "\(.*\)"/\1/p' "$p/png.h")
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lpng16 -lz -lm
PC
rm -rf "$prefix/obj"
touch "$prefix/.complete"
echo "$prefix"
