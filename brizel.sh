#!/usr/bin/env bash
# Brizel's two commands, from a fresh clone on Debian 12:
#   ./brizel.sh run [colour]   install what is missing, build, start the fan
#   ./brizel.sh test           install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

RUN_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libxcb1-dev
              libxcb-shape0-dev fonts-noto-cjk xvfb x11-utils)
TEST_PACKAGES=(libgtest-dev googletest libbenchmark-dev xdotool openbox libsm-dev x11-xserver-utils
               g++-mingw-w64-x86-64 wine64 wine
               debhelper dpkg-dev lintian desktop-file-utils appstream man-db)

say() { echo "brizel: $*"; }

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    say "installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    say "these Debian packages are missing; install them with:"
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
}

# The program alone (the run preset: no tests, no benchmarks).
build_run() {
  cmake --preset run >/dev/null
  cmake --build --preset run
}

build_linux() {
  cmake --preset linux >/dev/null
  cmake --build --preset linux -- -k 0
}

# A display number no X server uses yet.
free_display() {
  local n
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
  done
  return 1
}

run() {
  ensure_packages "${RUN_PACKAGES[@]}"
  build_run
  local exe=build/run/platform/qt/brizel
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$exe" "$@"
  fi
  say "no display here; running the fan on a virtual display (Xvfb) for 5 seconds"
  local n shot
  n=$(free_display)
  shot="$PWD/build/run/brizel-screenshot.png"
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
  export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
  for _ in $(seq 50); do DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=":$n" "$exe" "$@" &
  local fan=$!
  sleep 5
  DISPLAY=":$n" build/run/tools/screenshot/screenshot "$shot"
  kill "$fan" 2>/dev/null || true
  wait "$fan" 2>/dev/null || true
  say "screenshot saved to $shot"
}

test_all() {
  ensure_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  # The logic, settings and art tests once more under AddressSanitizer and
  # UBSan: nothing may index outside a table, whatever the settings file holds.
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize
  ctest --preset sanitize
  # Windows: cross-built, its tests run under Wine.
  BRIZEL_INSTALL_DEPS=0 BRIZEL_WIN_BUILD="$PWD/build/windows-tests" tests/win32/run_wine_tests.sh
  # The run preset without the test packages, the install rules, the Debian
  # package and the Windows ZIP.
  tests/package/check_package.sh "$PWD/build/windows-tests"
  build_linux
  ctest --preset linux
}

case "${1:-}" in
  run) shift; run "$@" ;;
  test) shift; test_all "$@" ;;
  *) echo "usage: $0 run [colour] | test" >&2; exit 2 ;;
esac
