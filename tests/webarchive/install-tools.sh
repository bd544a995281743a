#!/bin/sh
# Installs the independent web archive readers that the web archive tests
# check the export with, into DEST (a folder of the build):
#   DEST/node_modules   warcio and puppeteer-core, exactly as package-lock.json pins them
#   DEST/replay         ui.js and sw.js of ReplayWeb.page, from its package alone
#                       (its own dependencies do not install here), checked
#                       against the integrity pinned in replaywebpage.lock
# and writes DEST/ready when all is in place. Where npm or the registry is not
# there it says so and ends with 0: the tests that need the tools then skip
# with that message (DEST/unavailable).
#
#   install-tools.sh DEST
set -u

here=$(cd "$(dirname "$0")" && pwd)
dest=${1:?usage: install-tools.sh DEST}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)

say() { printf '%s\n' "web archive tools: $*" >&2; }
unavailable() {
  say "$*"
  printf '%s\n' "$*" >"$dest/unavailable"
  rm -f "$dest/ready"
  exit 0
}

# Installed already from the same pins: nothing to do.
if [ -f "$dest/ready" ] && cmp -s "$here/package-lock.json" "$dest/package-lock.json" &&
  cmp -s "$here/replaywebpage.lock" "$dest/replaywebpage.lock"; then
  say "installed in $dest"
  exit 0
fi
rm -f "$dest/ready" "$dest/unavailable"

command -v node >/dev/null 2>&1 || unavailable "node is not installed"
command -v npm >/dev/null 2>&1 || unavailable "npm is not installed"

cp "$here/package.json" "$here/package-lock.json" "$dest/"
say "npm ci in $dest"
(cd "$dest" && npm ci --ignore-scripts --no-audit --no-fund </dev/null >npm-ci.log 2>&1) ||
  unavailable "npm could not install warcio and puppeteer-core (see $dest/npm-ci.log)"

# name@version and the integrity of its package file.
pinned=$(sed -n 's/^package=//p' "$here/replaywebpage.lock")
integrity=$(sed -n 's/^integrity=//p' "$here/replaywebpage.lock")
pack=$dest/pack
rm -rf "$pack"
mkdir -p "$pack"
(cd "$pack" && npm pack "$pinned" --json </dev/null >pack.json 2>npm-pack.log) ||
  unavailable "npm could not fetch $pinned (see $pack/npm-pack.log)"
grep -q "\"integrity\": \"$integrity\"" "$pack/pack.json" ||
  unavailable "$pinned does not have the pinned integrity $integrity"
tarball=$(ls "$pack"/*.tgz 2>/dev/null | head -n 1)
[ -n "$tarball" ] || unavailable "npm pack left no package file"
# The package file's own sha512 must be the one pinned, whatever npm says.
actual=$(node -e 'const c = require("crypto"), fs = require("fs");
process.stdout.write("sha512-" + c.createHash("sha512").update(fs.readFileSync(process.argv[1])).digest("base64"));' "$tarball")
[ "$actual" = "$integrity" ] || unavailable "$tarball has integrity $actual, not $integrity"
mkdir -p "$dest/replay"
tar -xzf "$tarball" -C "$pack" package/ui.js package/sw.js ||
  unavailable "$tarball holds no ui.js and sw.js"
mv "$pack/package/ui.js" "$pack/package/sw.js" "$dest/replay/"
rm -rf "$pack"

cp "$here/replaywebpage.lock" "$dest/"
: >"$dest/ready"
say "installed in $dest"
