#!/bin/sh
# The include check finds the upward includes planted in planted/ (and only
# those) and the folder that has no layer, and fails for them.
set -u
here=$(cd "$(dirname "$0")" && pwd)
out=$(sh "$here/check_includes.sh" "$here/planted")
rc=$?
expected='bookmarks/peer.cpp: includes cacheindex/ (a layer it may not use)
unlayered/: a folder of no layer (give it one in check_includes.sh)
win/reaches_up.h: includes forms/ (a layer it may not use)'
if [ "$rc" -ne 1 ] || [ "$out" != "$expected" ]; then
  printf 'exit code %s, output:\n%s\n' "$rc" "$out"
  exit 1
fi
