#!/usr/bin/env bash
# Builds zlib and libpng from Debian's source packages at the versions in libs.versions with
# clang and libFuzzer's coverage instrumentation (and the address and undefined-behaviour
# sanitizers), so that a fuzzing build sees into the PNG decoder. The result goes to a
# cache keyed on those versions, this script and the compiler: a second run with nothing
# changed does nothing. Only a fuzzing build uses it; the normal build and ./test never do.
#
#   fuzz/build_libs.sh [CACHE]    (default: $XDG_CACHE_HOME/tavorin, else ~/.cache/tavorin)
#
# Prints the prefix (include/, lib/, lib/pkgconfig/libpng.pc) on its last line; configure
# the fuzzing build with -DTAVORIN_FUZZ_LIBS=PREFIX.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/tavorin}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

key=$( (cat "$here/libs.versions" "$0"; clang --version | head -1) | sha256sum | cut -c1-16)
prefix="$cache/fuzz-libs-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
src="$cache/debsrc"
cflags=(-O1 -g -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer)

declare -A dir
while read -r pkg version mode; do
  case $pkg in '' | '#'*) continue ;; esac
  dir[$pkg]=$("$here/../tools/debsrc/fetch.sh" "$pkg" "$version" "$src" $mode | tail -1)
done <"$here/libs.versions"

# Compiles the listed sources of one library into lib/libNAME.a, two compilers at once.
archive() {
  local name=$1 srcdir=$2; shift 2
  local obj="$prefix/obj/$name"
  mkdir -p "$obj"
  printf '%s\n' "$@" | xargs -P2 -I{} sh -c \
    'f={}; exec clang "$@" -c "'"$srcdir"'/$f" -o "'"$obj"'/$(basename "${f%.c}").o"' \
    sh "${cflags[@]}" "${extra[@]}"
  local f objs=()
  for f in "$@"; do
    objs+=("$obj/$(basename "${f%.c}").o")
  done
  ar rcs "$prefix/lib/lib$name.a" "${objs[@]}"
}

echo "building zlib" >&2
z=${dir[zlib]}
extra=(-DHAVE_UNISTD_H -DHAVE_STDARG_H)
archive z "$z" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
  infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"

echo "building libpng" >&2
p=${dir[libpng1.6]}
cp "$p/scripts/pnglibconf.h.prebuilt" "$prefix/include/pnglibconf.h"
cp "$p/png.h" "$p/pngconf.h" "$prefix/include/"
extra=(-I"$prefix/include" -DPNG_ARM_NEON_OPT=0 -DPNG_INTEL_SSE_OPT=0)
archive png16 "$p" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
  pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c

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
