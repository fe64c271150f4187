#!/bin/sh
# Cross-builds Brizel for Windows and runs its Windows tests under Wine, on a
# Wine prefix and an X server (Xvfb) of their own:
#   tests/win32/run_wine_tests.sh
# Debian packages: cmake ninja-build g++ g++-mingw-w64-x86-64 googletest
# wine wine64 xvfb python3 openbox xdotool x11-utils (installed here when
# missing and run as root, unless BRIZEL_INSTALL_DEPS=0). BRIZEL_WIN_BUILD names the build folder
# (default build-win); BRIZEL_WERROR=ON makes warnings errors. Each
# GoogleTest case is one ctest test (ctest --test-dir BUILD -R NAME runs one,
# with DISPLAY and WINEPREFIX set). The last line sums up the tests:
# "windows: N passed, N failed, N skipped"; the exit status is 0 when none
# failed.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BRIZEL_WIN_BUILD:-$root/build-win}

wine_loader() {
  command -v wine64 2>/dev/null || { [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64; } || true
}
wineserver_bin() {
  command -v wineserver 2>/dev/null || { [ -x /usr/lib/wine/wineserver64 ] && echo /usr/lib/wine/wineserver64; } || true
}

. "$root/tests/lib/packages.sh"
ensure_packages run_wine_tests cmake ninja-build g++ g++-mingw-w64-x86-64 googletest wine wine64 \
  xvfb python3 openbox xdotool x11-utils || exit 2

echo "== Cross-building into $build"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBRIZEL_TESTS=OFF -DBRIZEL_WIN32_TESTS=ON \
  -DBRIZEL_WERROR="${BRIZEL_WERROR:-OFF}" >/dev/null
cmake --build "$build" -- --quiet

wine=$(wine_loader)
wineserver=$(wineserver_bin)
prefix=$(mktemp -d "${TMPDIR:-/tmp}/brizel-wine.XXXXXX")
. "$root/tests/lib/xvfb.sh"
cleanup() {
  WINEPREFIX="$prefix" "$wineserver" -k >/dev/null 2>&1 || true
  xvfb_stop
  rm -rf "$prefix"
}
trap cleanup EXIT INT TERM

# An X display and a Wine prefix of our own, for every test program that ctest
# runs through Wine (tests/win32/wine_exec.sh).
xvfb_start "$prefix" || exit 1
export DISPLAY="$XVFB_DISPLAY" WINEPREFIX="$prefix/wine" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
echo "== Making a Wine prefix in $WINEPREFIX"
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w

jobs=$(nproc); [ "$jobs" -gt 6 ] && jobs=6
report="$build/win32-tests/results.xml"
pace_report="$build/win32-tests/pace-results.xml"
rm -f "$report" "$pace_report"
echo "== ctest, through Wine"
# The pace cases come last, alone, with up to five tries (a fresh fan each):
# on a shared machine a busy host now and then slows every request Wine makes,
# for a minute or more at a time, and a fan spinning then runs at a fifth of
# its pace; each try counts for up to a minute.
pace='^BrizelAtPace\.'
ctest --test-dir "$build" -j "$jobs" -E "$pace" --output-junit "$report" >"$build/win32-tests/ctest.log" 2>&1 || true
ctest --test-dir "$build" -R "$pace" --repeat until-pass:5 --output-junit "$pace_report" \
  >"$build/win32-tests/ctest-pace.log" 2>&1 || true
"$wineserver" -w
# The last line: "windows: N passed, N failed, N skipped".
python3 "$root/tests/lib/test_summary.py" windows "$report" "$pace_report"
