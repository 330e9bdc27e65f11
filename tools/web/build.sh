#!/usr/bin/env bash
# Builds the tree as WebAssembly into BUILD_DIR (default build-web): the C libraries from
# the pinned Debian sources (cached, see build-libs.sh), then everything with emcc. Says so
# in one line and exits 77 when this machine has no emscripten.
#   tools/web/build.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-$root/build-web}
if ! command -v emcc >/dev/null || ! command -v node >/dev/null; then
  echo "no emscripten or node here: the WebAssembly build is skipped"
  exit 77
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! libs=$("$root/tools/web/build-libs.sh" 2>"$log" | tail -1); then
  cat "$log" >&2
  exit 1
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/tools/web/toolchain.cmake" \
  -DTAVORIN_WASM_LIBS="$libs" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j"$jobs" >/dev/null || cmake --build "$dir" -j1
