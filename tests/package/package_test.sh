#!/bin/sh
# The Debian package as a user meets it: built from the build folder with
# CPack, checked by lintian (no errors), desktop-file-validate and appstreamcli,
# installed with apt-get, then used by an ordinary user (not root, a user id of
# its own with a fresh home): surfkeep-demo makes the demo environment and
# lists 24 addresses, surfkeep starts offscreen and makes its program folder
# in the user's environment, and nothing is written outside that home.
# Removing the package removes every file it installed; the machine is left
# as it was (the package is removed again whatever happens).
#
#   package_test.sh BUILD_DIR
#
# Exit 77 (skipped) with a message where a tool is missing, where installing
# system-wide is not possible (not root), or where a package named surfkeep
# is installed already (it is not this test's to replace).
set -eu

build=$1
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

for tool in dpkg-deb dpkg-shlibdeps cpack setpriv find flock; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing"
done
[ -f "$build/CPackConfig.cmake" ] || skip "no CPack configuration in $build"
[ "$(id -u)" -eq 0 ] || skip "installing the package system-wide needs root (running as $(id -un))"
# One package test at a time on the machine (other checkouts run it too):
# a lock on the package database's folder, which every such machine has and
# which this leaves as it was (dpkg's own locks are other ones).
exec 9</var/lib/dpkg
flock -w 600 9 || skip "another package test kept the machine's package lock for 10 minutes"
if dpkg-query -W -f='${Status}' surfkeep 2>/dev/null | grep -q ' installed'; then
  skip "a package surfkeep is installed on this machine already"
fi

work=$(mktemp -d /tmp/surfkeep-package.XXXXXX)
chmod 755 "$work"
installed=0
gui=
cleanup() {
  if [ -n "$gui" ]; then kill -KILL "$gui" 2>/dev/null || true; fi
  if [ "$installed" -eq 1 ]; then
    apt-get -o DPkg::Lock::Timeout=300 remove -y surfkeep >/dev/null 2>&1 || dpkg -r surfkeep >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

echo "building the package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(find "$work/out" -maxdepth 1 -name 'surfkeep_*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no surfkeep_*.deb"
case "$(basename "$deb")" in
  surfkeep_*_"$(dpkg --print-architecture)".deb) ;;
  *) fail "unexpected package name $(basename "$deb")" ;;
esac

echo "checking what it holds"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for path in /usr/bin/surfkeep /usr/bin/surfkeep-cli /usr/bin/surfkeep-setup \
    /usr/bin/surfkeep-setup-cli /usr/bin/surfkeep-demo /usr/lib/surfkeep/surfkeep-navigator \
    /usr/lib/surfkeep/surfkeep-progman /usr/lib/surfkeep/surfkeep-notepad \
    /usr/lib/surfkeep/surfkeep-make-profile /usr/share/surfkeep/Surfkeep.hlp \
    /usr/share/surfkeep/webguide.htm /usr/share/surfkeep/bkground.jpg \
    /usr/share/surfkeep/help/surfkeep/contents.htm \
    /usr/share/applications/org.example.Surfkeep.desktop \
    /usr/share/metainfo/org.example.Surfkeep.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/surfkeep.png /usr/share/doc/surfkeep/copyright; do
  grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
if command -v help2man >/dev/null 2>&1; then
  for page in surfkeep surfkeep-cli surfkeep-setup surfkeep-setup-cli surfkeep-demo; do
    grep -qx "/usr/share/man/man1/$page.1.gz" "$work/contents" || fail "no manual page for $page"
  done
else
  echo "help2man is missing: the manual pages are not checked"
fi
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no dependencies computed from the binaries"

if command -v lintian >/dev/null 2>&1; then
  lintian "$deb" >"$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  if grep -q '^E: ' "$work/lintian.log"; then fail "lintian reports errors"; fi
else
  echo "lintian is missing: the package is not checked by it"
fi
dpkg-deb -x "$deb" "$work/root"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$work/root/usr/share/applications/org.example.Surfkeep.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
else
  echo "desktop-file-validate is missing: the desktop entry is not checked"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.example.Surfkeep.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
else
  echo "appstreamcli is missing: the metainfo is not checked"
fi

# An ordinary user: a user id that no account has, with a home of its own.
uid=64000
while getent passwd "$uid" >/dev/null 2>&1 ||
  [ -n "$(find /tmp /var/tmp /dev/shm -xdev -user "$uid" -print -quit 2>/dev/null)" ]; do
  uid=$((uid + 1))
  [ "$uid" -lt 64900 ] || skip "no free user id for the ordinary user"
done
home=$work/home
mkdir -p "$home/.run"
chmod 700 "$home/.run"
chown -R "$uid:$uid" "$home"
# The user's session: its own home, runtime folder and a plain PATH. setpriv
# and env exec what they run, so a program started so in the background has
# the pid that $! gives.
set -- setpriv --reuid="$uid" --regid="$uid" --clear-groups env -i -C "$home" HOME="$home" \
  PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$home/.run" LANG=C.UTF-8

echo "installing it"
if command -v apt-get >/dev/null 2>&1; then
  installed=1
  apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "apt-get could not install the package"; }
else
  installed=1
  dpkg -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg -i failed"; }
fi
dpkg-query -L surfkeep >"$work/installed"

echo "surfkeep-demo as user $uid"
"$@" surfkeep-demo >"$work/demo.out" 2>"$work/demo.err" 9<&- ||
  { cat "$work/demo.out" "$work/demo.err"; fail "surfkeep-demo failed"; }
cat "$work/demo.out" "$work/demo.err"
grep -q '24 addresses found and listed in CACHE.HTM' "$work/demo.err" || fail "the demo did not list 24 addresses"
demo_c=$home/.local/share/surfkeep-demo/drive_c
for f in cache.htm Surfkeep.CFG surfkico.gif Surfkeep.hlp bkground.jpg webguide.htm; do
  [ -f "$demo_c/SURFKEEP/$f" ] || fail "the demo's program folder lacks $f"
done

echo "surfkeep offscreen as user $uid"
"$@" QT_QPA_PLATFORM=offscreen surfkeep >"$work/gui.log" 2>&1 9<&- &
gui=$!
program_dir=$home/.local/share/surfkeep/drive_c/SURFKEEP
i=0
while [ ! -f "$program_dir/surfkico.gif" ] && [ "$i" -lt 100 ] && kill -0 "$gui" 2>/dev/null; do
  sleep 0.2
  i=$((i + 1))
done
sleep 1
kill -0 "$gui" 2>/dev/null || { cat "$work/gui.log"; fail "surfkeep ended at start"; }
kill -TERM "$gui"
wait "$gui" 2>/dev/null || true
gui=
for f in surfkico.gif Surfkeep.hlp bkground.jpg webguide.htm help/surfkeep/contents.htm; do
  [ -f "$program_dir/$f" ] || { cat "$work/gui.log"; fail "surfkeep's program folder lacks $f"; }
done

echo "looking for what the user wrote outside its home"
find / /tmp /var/tmp /dev/shm /run -xdev \( -path /proc -o -path /sys -o -path "$home" \) -prune \
  -o -user "$uid" -print 2>/dev/null | sort -u >"$work/outside"
if [ -s "$work/outside" ]; then
  cat "$work/outside"
  fail "files written outside the user's home"
fi

echo "removing it"
apt-get -o DPkg::Lock::Timeout=300 remove -y surfkeep >"$work/remove.log" 2>&1 ||
  dpkg -r surfkeep >>"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "removal failed"; }
installed=0
left=0
while IFS= read -r f; do
  if [ -f "$f" ] || [ -L "$f" ]; then
    echo "left behind: $f"
    left=1
  fi
done <"$work/installed"
[ -d /usr/share/surfkeep ] && { echo "left behind: /usr/share/surfkeep"; left=1; }
[ -d /usr/lib/surfkeep ] && { echo "left behind: /usr/lib/surfkeep"; left=1; }
[ "$left" -eq 0 ] || fail "the removal left installed files"
echo "package checked: built, installed, used as user $uid, removed"
