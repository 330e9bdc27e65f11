#!/usr/bin/env bash
# Checks the program's sources against the real Win32 API with the 32-bit mingw-w64 cross
# compiler and its own windows.h (the few names of the phone's windows.h that the desktop
# lacks come from include/windows.h, the phone's own headers from the device's):
#   check_real_api.sh SOURCE_ROOT WORK_DIR source FILE   compiles program/FILE;
#   check_real_api.sh SOURCE_ROOT WORK_DIR constants     checks that every numeric constant
#     of the device's public headers that the real headers also define has the same value.
# Each is a test of its own, so that CTest runs them side by side. Exits 77 (skipped) when
# the cross compiler is missing.
set -uo pipefail
usage='usage: check_real_api.sh SOURCE_ROOT WORK_DIR (source FILE | constants)'
root=${1:?$usage}
work=${2:?$usage}
mode=${3:?$usage}
cxx=i686-w64-mingw32-g++
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "skipped: $cxx is not installed (Debian package g++-mingw-w64-i686)"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
flags=(-std=c++17 -fsyntax-only -Werror -Wall -Wextra -Wno-unused-parameter
  -DUNICODE -D_UNICODE -I"$here/include" -I"$root/program" -idirafter "$root/ports/win32/include"
  -idirafter "$root/platform/include")
mkdir -p "$work"

if [ "$mode" = source ]; then
  src=${4:?$usage}
  exec "$cxx" "${flags[@]}" "$root/program/$src"
fi
[ "$mode" = constants ] || { echo "$usage" >&2; exit 2; }

# One static_assert per plain numeric constant (N, (N) or ((HRESULT)N)) of the device's
# headers, compared only where the real headers define the same name.
constants="$work/constants.cpp"
errors="$work/errors.txt"
{
  echo '#include <windows.h>'
  sed -nE 's/^#define ([A-Za-z_][A-Za-z0-9_]*) +(\(?-?(0x[0-9A-Fa-f]+|[0-9]+)[uUlL]*\)?|\(\(HRESULT\)(0x[0-9A-Fa-f]+|[0-9]+)\))$/\1 \2/p' \
    "$root"/platform/include/*.h |
    while read -r name value; do
      printf '#ifdef %s\nstatic_assert((long long)(%s) == (long long)(%s), "%s differs from the real API");\n#endif\n' \
        "$name" "$name" "$value" "$name"
    done
} >"$constants"
checked=$(grep -c static_assert "$constants")
if ! "$cxx" "${flags[@]}" -Wno-sign-compare "$constants" 2>"$errors"; then
  grep -o '"[A-Za-z_0-9]* differs from the real API"' "$errors" | sort -u
  [ -s "$errors" ] && grep -q 'differs' "$errors" || cat "$errors"
  echo "$checked constants of the device's headers compared with the real API: some differ"
  exit 1
fi
echo "$checked constants of the device's headers compared with the real API"
