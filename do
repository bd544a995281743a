#!/bin/sh
# Entry script of the project.
#   ./do run    build, then run the main job on the bundled demo data
#   ./do test   build and run every test (the normal build, then the sanitizer build)
# Missing Debian packages are installed first (with sudo when not root).
# SURFKEEP_JOBS sets the number of parallel build and test jobs (default: all cores).
set -eu

cd "$(dirname "$0")"

PACKAGES="build-essential cmake libgtest-dev libgmock-dev pkg-config qt6-base-dev xvfb xauth libbenchmark-dev attr libdb1-compat desktop-file-utils chromium zlib1g-dev libzip-dev libssl-dev dpkg-dev file help2man lintian appstream"
JOBS=${SURFKEEP_JOBS:-$(nproc 2>/dev/null || echo 2)}

say() { printf '%s\n' "do: $*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    say "need root rights to run: $*  (install sudo or run as root)"
    exit 1
  fi
}

# True when the package lists hold at least one package index.
have_package_lists() {
  ls /var/lib/apt/lists/ 2>/dev/null | grep -q '_Packages'
}

ensure_packages() {
  missing=""
  for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
      *" installed") ;;
      *) missing="$missing $p" ;;
    esac
  done
  # The web archive tests install their readers with npm; a Node.js from
  # elsewhere than Debian's packages (with its own npm) serves as well.
  command -v npm >/dev/null 2>&1 || missing="$missing nodejs npm"
  [ -z "$missing" ] && return 0
  say "installing missing Debian packages:$missing"
  if ! have_package_lists; then
    say "the package lists are empty: running apt-get update"
    as_root apt-get update
  fi
  # shellcheck disable=SC2086
  if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing; then
    say "install failed; refreshing the package lists and trying once more"
    as_root apt-get update
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
  fi
}

build() {
  preset=$1
  say "configuring and building (preset $preset)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
}

# The main job on bundled demo data: a demo environment prefix made from the
# demo Navigator profile, the cache scan run headless in it, and the result
# message with the path and file URL of the CACHE.HTM it wrote.
run_main_job() {
  tools/demo/run-demo.sh --no-build
}

run_tests() {
  preset=$1
  say "running the tests (preset $preset)"
  QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$JOBS"
}

case "${1:-}" in
  run)
    ensure_packages
    build default
    run_main_job
    ;;
  test)
    ensure_packages
    build default
    run_tests default
    build asan
    run_tests asan
    say "all tests passed"
    ;;
  *)
    echo "usage: ./do run | ./do test" >&2
    exit 2
    ;;
esac
