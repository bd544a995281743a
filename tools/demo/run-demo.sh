#!/bin/sh
# The demo: builds the programs, makes a demo environment prefix from the demo
# Navigator profile, runs the cache scan headless in it, and shows the result
# message and the CACHE.HTM that was written.
#
#   tools/demo/run-demo.sh [--no-build] [--build-dir DIR] [--prefix DIR] [--gui]
#
#   --no-build       use the programs already built in the build folder
#   --build-dir DIR  the build folder (default: build/default, the default preset)
#   --prefix DIR     the demo prefix (default: BUILD-DIR/demo-prefix); it is
#                    made afresh on every run, and only a folder this script
#                    made is ever removed
#   --gui            after the headless scan, open the main window on the prefix
#
# In the prefix: C:\NETSCAPE\USERS\DEMO is Navigator's user folder (CACHE\FAT.DB,
# the cache files, BOOKMARK.HTM, prefs.js), C:\NETSCAPE\PROGRAM\NETSCAPE.EXE the
# browser stand-in, C:\SURFKEEP the program folder with the shipped files and
# Surfkeep.CFG pointing at the Navigator files.
#
# The package installs this script as surfkeep-demo (the line form=installed
# below), which runs the installed programs instead of a build.
set -eu

form=source

say() { printf '%s\n' "demo: $*" >&2; }
die() { say "$*"; exit 1; }

installed_usage() {
  cat <<'USAGE'
Usage: surfkeep-demo [--gui] [PREFIX]

Makes a demo environment from a bundled demo Navigator profile, scans its
cache headless with surfkeep-cli and prints the result and where CACHE.HTM
was written.
  PREFIX  the demo environment (default: ~/.local/share/surfkeep-demo); it is
          made afresh on every run, and only a folder this program made is
          ever removed
  --gui   after the scan, open the Surfkeep window on the demo environment
USAGE
}

build=1
build_dir=
prefix=
gui=0
if [ "$form" = installed ]; then
  here=$(cd "$(dirname "$(readlink -f "$0")")" && pwd)
  while [ $# -gt 0 ]; do
    case "$1" in
      --gui) gui=1 ;;
      -h|--help) installed_usage; exit 0 ;;
      -*) die "unknown argument $1 (see --help)" ;;
      *) [ -z "$prefix" ] || die "one prefix only (see --help)"; prefix=$1 ;;
    esac
    shift
  done
  [ -n "$prefix" ] || prefix=${XDG_DATA_HOME:-$HOME/.local/share}/surfkeep-demo
  cli=$here/surfkeep-cli
  gui_program=$here/surfkeep
  make_profile=$here/../lib/surfkeep/surfkeep-make-profile
  navigator=$here/../lib/surfkeep/surfkeep-navigator
else
  root=$(cd "$(dirname "$0")/../.." && pwd)
  while [ $# -gt 0 ]; do
    case "$1" in
      --no-build) build=0 ;;
      --build-dir) [ $# -ge 2 ] || die "--build-dir needs a folder"; build_dir=$2; shift ;;
      --prefix) [ $# -ge 2 ] || die "--prefix needs a folder"; prefix=$2; shift ;;
      --gui) gui=1 ;;
      -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
      *) die "unknown argument $1 (see --help)" ;;
    esac
    shift
  done

  if [ -z "$build_dir" ]; then
    build_dir=$root/build/default
    if [ "$build" -eq 1 ]; then
      say "building (preset default)"
      (cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)")
    fi
  elif [ "$build" -eq 1 ]; then
    say "building in $build_dir"
    cmake -S "$root" -B "$build_dir" >/dev/null
    cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)"
  fi
  build_dir=$(cd "$build_dir" && pwd)
  [ -n "$prefix" ] || prefix=$build_dir/demo-prefix
  cli=$build_dir/src/cli/surfkeep-cli
  make_profile=$build_dir/tools/navfixture/surfkeep-make-profile
  navigator=$build_dir/tools/navigator-standin/surfkeep-navigator
  gui_program=$build_dir/src/gui/surfkeep
fi
[ -x "$cli" ] || die "$cli is missing: build first"
[ -x "$make_profile" ] || die "$make_profile is missing: build first"

# A fresh prefix. The marker file keeps this script from removing a folder
# it did not make.
marker=.surfkeep-demo-prefix
if [ -e "$prefix" ]; then
  [ -f "$prefix/$marker" ] || die "$prefix exists and is no demo prefix: choose another"
  rm -rf "$prefix"
fi
mkdir -p "$prefix"
: >"$prefix/$marker"
prefix=$(cd "$prefix" && pwd)
drive_c=$prefix/drive_c

say "making the demo prefix $prefix"
"$make_profile" --demo "$drive_c/NETSCAPE/USERS/DEMO" >&2
mkdir -p "$drive_c/NETSCAPE/PROGRAM" "$drive_c/SURFKEEP"
[ -x "$navigator" ] && cp "$navigator" "$drive_c/NETSCAPE/PROGRAM/NETSCAPE.EXE"
if [ "$form" = source ]; then
  # The program folder: the shipped files and the programs themselves, so
  # that each finds its folder (ProgramDir) as C:\SURFKEEP. (The installed
  # programs lie outside the prefix: their program folder is C:\SURFKEEP
  # anyway, and they copy the shipped files in themselves.)
  for f in Surfkeep.hlp WINHELP.HLP webguide.htm bkground.jpg help; do
    if [ -e "$root/assets/$f" ]; then cp -R "$root/assets/$f" "$drive_c/SURFKEEP/"; fi
  done
  cp "$cli" "$drive_c/SURFKEEP/"
  cli=$drive_c/SURFKEEP/surfkeep-cli
  if [ -x "$gui_program" ]; then
    cp "$gui_program" "$drive_c/SURFKEEP/"
    gui_program=$drive_c/SURFKEEP/surfkeep
  fi
fi
printf 'VER=5.00\r\nFAT=C:\\NETSCAPE\\USERS\\DEMO\\CACHE\\FAT.DB\r\nRUN=C:\\NETSCAPE\\PROGRAM\\NETSCAPE.EXE\r\nBMF=C:\\NETSCAPE\\USERS\\DEMO\\BOOKMARK.HTM\r\nWCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnb\r\n' \
  >"$drive_c/SURFKEEP/Surfkeep.CFG"

say "running the cache scan: surfkeep-cli scan-cache (the result question answered No)"
clipboard=$prefix/clipboard.txt
status=0
"$cli" --prefix "$prefix" --answer no --clipboard "$clipboard" scan-cache || status=$?
[ "$status" -eq 0 ] || die "surfkeep-cli ended with exit code $status"

page=$(find "$drive_c/SURFKEEP" -maxdepth 1 -iname cache.htm | head -n 1)
[ -n "$page" ] || die "no CACHE.HTM was written"
echo
echo "CACHE.HTM written: $page"
echo "  the program's name for it: C:\\SURFKEEP\\CACHE.HTM"
if [ -s "$clipboard" ]; then
  echo "  its file URL, put on the clipboard: $(cat "$clipboard")"
fi
echo "  open it in a browser: file://$(printf '%s' "$page" | sed 's/%/%25/g; s/ /%20/g; s/#/%23/g; s/?/%3F/g')"

if [ "$gui" -eq 1 ]; then
  [ -x "$gui_program" ] || die "the GUI was not built (Qt 6 Widgets missing?)"
  say "opening the main window on the demo prefix"
  SURFKEEP_PREFIX=$prefix exec "$gui_program"
fi
