#!/bin/sh
# Builds the target of a host that includes an internal header of the platform and
# passes only when the build fails because that header cannot be found.
# usage: expect_unseen.sh CMAKE BUILD_DIR TARGET HEADER
out=$("$1" --build "$2" --target "$3" 2>&1)
if [ $? -eq 0 ]; then
  echo "a host compiled with the internal header $4"
  exit 1
fi
case "$out" in
*"$4"*"No such file"* | *"$4"*"file not found"*) exit 0 ;; # gcc, clang
esac
echo "the build failed for another reason:"
echo "$out"
exit 1
