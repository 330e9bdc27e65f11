# Shared by the scripts that build C libraries from the pinned source packages
# (tools/web/build-libs.sh, fuzz/build_libs.sh); sourced, not run. debsrc_begin sets
# `prefix` (where include/ and lib/ go); set `cc`, `ar` and `cflags` before building; `jobs`
# compilers run at once (default 2).
debsrc_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# What a build's cache key covers besides its own script: the pinned versions and this file.
debsrc_key_inputs() {
  cat "$debsrc_dir/versions" "$debsrc_dir/build.sh"
}

# Sets `cache` (CACHE when given, else $XDG_CACHE_HOME/tavorin, else ~/.cache/tavorin), `src`
# (the fetched sources in it) and `prefix`, the cache's folder NAME-KEY, whose KEY covers the
# pinned versions, this file, the calling script and COMPILER's version line. When that
# build is already complete it prints the prefix and ends the calling script; otherwise it
# makes the prefix afresh with include/ and lib/.
#   debsrc_begin NAME COMPILER [CACHE]
debsrc_begin() {
  local name=$1 compiler=$2
  cache=${3:-${XDG_CACHE_HOME:-$HOME/.cache}/tavorin}
  mkdir -p "$cache"
  cache=$(cd "$cache" && pwd)
  src="$cache/debsrc"
  local key
  key=$( (debsrc_key_inputs; cat "$0"; "$compiler" --version | head -1) | sha256sum | cut -c1-16)
  prefix="$cache/$name-$key"
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
  fi
  rm -rf "$prefix"
  mkdir -p "$prefix/include" "$prefix/lib"
}

# Fetches the named packages at their pinned versions into SRC; fills dir[PACKAGE] with
# each unpacked source folder.
declare -A dir
debsrc_fetch() {
  local src=$1; shift
  local pkg version mode want
  while read -r pkg version mode; do
    case $pkg in '' | '#'*) continue ;; esac
    for want in "$@"; do
      [ "$want" = "$pkg" ] || continue
      dir[$pkg]=$("$debsrc_dir/fetch.sh" "$pkg" "$version" "$src" $mode | tail -1)
    done
  done <"$debsrc_dir/versions"
}

# Compiles the listed sources of one library (paths below SRCDIR) with cflags and the
# array `extra` into lib/libNAME.a; any failure stops the build.
debsrc_archive() {
  local name=$1 srcdir=$2; shift 2
  local obj="$prefix/obj/$name"
  mkdir -p "$obj"
  local f objs=()
  for f in "$@"; do
    objs+=("$obj/$(basename "${f%.c}").o")
  done
  printf '%s\n' "$@" | xargs -P"${jobs:-2}" -I{} sh -c \
    'f={}; cc=$1; shift; exec "$cc" "$@" -c "'"$srcdir"'/$f" -o "'"$obj"'/$(basename "${f%.c}").o"' \
    sh "$cc" "${cflags[@]}" "${extra[@]}"
  "$ar" rcs "$prefix/lib/lib$name.a" "${objs[@]}"
}

# zlib into lib/libz.a and its headers into include/.
debsrc_build_zlib() {
  echo "building zlib" >&2
  local z=${dir[zlib]}
  extra=(-DHAVE_UNISTD_H -DHAVE_STDARG_H)
  debsrc_archive z "$z" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c \
    gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"
}

# libpng into lib/libpng16.a (with its prebuilt configuration) and its headers into include/.
debsrc_build_libpng() {
  echo "building libpng" >&2
  local p=${dir[libpng1.6]}
  cp "$p/scripts/pnglibconf.h.prebuilt" "$prefix/include/pnglibconf.h"
  cp "$p/png.h" "$p/pngconf.h" "$prefix/include/"
  extra=(-I"$prefix/include" -DPNG_ARM_NEON_OPT=0 -DPNG_INTEL_SSE_OPT=0)
  debsrc_archive png16 "$p" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
    pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
}
