#!/bin/sh
# Checks that the #include lines of the sources point down the layers:
#
#   win < shell < pages < subsystems < forms < gui, cli
#
# where the subsystems (cacheindex, archive, bookmarks, navigator, saving, setup) share
# one layer and include each other only along the edges listed in PEERS.
# A file may include its own folder and any folder of a lower layer. A folder
# of SRC_DIR that has no layer here fails too, so that a new folder is never
# left out of the check.
#
#   check_includes.sh SRC_DIR     prints each upward include; exit 1 if any
set -eu

src=${1:?usage: check_includes.sh SRC_DIR}

rank() {
  case "$1" in
    win) echo 0 ;;
    shell) echo 1 ;;
    pages) echo 2 ;;
    cacheindex | archive | bookmarks | navigator | saving | setup) echo 3 ;;
    forms) echo 4 ;;
    gui | cli) echo 5 ;;
    *) echo "" ;;
  esac
}

# Within the subsystem layer: who may include whom. The page commands hand
# their pages to Navigator; a save run takes over the cache index's table; the
# web archive export reads the cache's records through the cache index.
PEERS="cacheindex:navigator bookmarks:navigator saving:cacheindex saving:navigator archive:cacheindex"

peer_allowed() {
  for edge in $PEERS; do
    [ "$edge" = "$1:$2" ] && return 0
  done
  return 1
}

status=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  own=$(rank "$folder")
  if [ -z "$own" ]; then
    echo "$folder/: a folder of no layer (give it one in check_includes.sh)"
    status=1
    continue
  fi
  for file in $(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) | sort); do
    # Each project include: the folder part of "folder/name.h".
    for used in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)\/.*/\1/p' "$file" | sort -u); do
      [ "$used" = "$folder" ] && continue
      theirs=$(rank "$used")
      [ -n "$theirs" ] || continue
      if [ "$theirs" -gt "$own" ] ||
        { [ "$theirs" -eq "$own" ] && ! peer_allowed "$folder" "$used"; }; then
        echo "${file#"$src"/}: includes $used/ (a layer it may not use)"
        status=1
      fi
    done
  done
done
exit $status
