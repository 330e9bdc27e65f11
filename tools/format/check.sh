#!/bin/sh
# Fails when any C or C++ file of the tree is not as clang-format (Debian's, with the
# tree's .clang-format files) would write it, naming each such file. The X-macro lists
# (*.inc) are tables laid out by hand and are left as they are.
# check.sh [SOURCE_DIR]
set -eu
cd "${1:-$(dirname "$0")/../..}"
command -v clang-format >/dev/null || { echo "clang-format is missing (Debian: clang-format)" >&2; exit 1; }
if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
  files=$(git ls-files '*.c' '*.cpp' '*.h')
else
  files=$(find . -path ./build\* -prune -o -path '*/node_modules' -prune -o \
    \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print)
fi
status=0
for f in $files; do
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f (clang-format -i $f)" >&2
    status=1
  fi
done
exit $status
