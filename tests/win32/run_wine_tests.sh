#!/bin/sh
# Cross-builds Brizel for Windows and runs its Windows tests under Wine, on a
# Wine prefix and an X server (Xvfb) of their own:
#   tests/win32/run_wine_tests.sh
# Debian packages: cmake ninja-build g++ g++-mingw-w64-x86-64 googletest
# wine wine64 xvfb (installed here when missing and run as root, unless
# BRIZEL_INSTALL_DEPS=0). BRIZEL_WIN_BUILD names the build folder
# (default build-win); BRIZEL_WERROR=ON makes warnings errors. The last line
# sums up the tests: "windows: N passed, N failed, N skipped".
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BRIZEL_WIN_BUILD:-$root/build-win}

wine_loader() {
  command -v wine64 2>/dev/null || { [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64; } || true
}
wineserver_bin() {
  command -v wineserver 2>/dev/null || { [ -x /usr/lib/wine/wineserver64 ] && echo /usr/lib/wine/wineserver64; } || true
}

missing=""
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v ninja >/dev/null 2>&1 || missing="$missing ninja-build"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing="$missing g++-mingw-w64-x86-64"
[ -f /usr/src/googletest/CMakeLists.txt ] || missing="$missing googletest"
[ -n "$(wine_loader)" ] || missing="$missing wine wine64"
command -v Xvfb >/dev/null 2>&1 || missing="$missing xvfb"
if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ] && [ "${BRIZEL_INSTALL_DEPS:-1}" != 0 ]; then
    echo "Installing:$missing"
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y \
      --no-install-recommends $missing
  else
    echo "Missing Debian packages:$missing; install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends$missing" >&2
    exit 2
  fi
fi

echo "== Cross-building into $build"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBRIZEL_TESTS=OFF -DBRIZEL_WIN32_TESTS=ON \
  -DBRIZEL_WERROR="${BRIZEL_WERROR:-OFF}" >/dev/null
cmake --build "$build" -- --quiet

wine=$(wine_loader)
wineserver=$(wineserver_bin)
prefix=$(mktemp -d "${TMPDIR:-/tmp}/brizel-wine.XXXXXX")
xvfb_pid=""
cleanup() {
  WINEPREFIX="$prefix" "$wineserver" -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$prefix" "$prefix.display"
}
trap cleanup EXIT INT TERM

# An X display of our own: Xvfb picks a free number itself and writes it,
# once it accepts connections, to the file (no race with other servers).
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$prefix.display" >/dev/null 2>&1 &
xvfb_pid=$!
waited=0
until grep -q . "$prefix.display" 2>/dev/null; do
  sleep 0.1
  waited=$((waited + 1))
  [ "$waited" -lt 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
done
display=$(head -n 1 "$prefix.display")

export DISPLAY=":$display" WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
echo "== Making a Wine prefix in $prefix"
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w

failed=""
results="$build/win32-tests/results"
rm -rf "$results"
mkdir -p "$results"
passed_count=0 failed_count=0 skipped_count=0
# The counts of one program's GoogleTest report (its exit status second); a
# program that left no report, or failed with none of its tests failing,
# counts as one failed test.
count_report() {
  report=$1 status=$2
  if [ ! -f "$report" ]; then
    failed_count=$((failed_count + 1))
    return
  fi
  totals=$(grep -m 1 '<testsuites ' "$report")
  tests=$(echo "$totals" | sed -n 's/.* tests="\([0-9]*\)".*/\1/p')
  failures=$(echo "$totals" | sed -n 's/.* failures="\([0-9]*\)".*/\1/p')
  skipped=$(grep -c 'result="skipped"' "$report" || true)
  passed_count=$((passed_count + tests - failures - skipped))
  [ "$status" -ne 0 ] && [ "$failures" -eq 0 ] && failures=1
  failed_count=$((failed_count + failures))
  skipped_count=$((skipped_count + skipped))
}
for test in core_tests win32_platform_tests ini_contract_tests e2e_tests; do
  exe="$build/win32-tests/$test.exe"
  if [ ! -f "$exe" ]; then
    echo "== $test: not built (its sources are not in the tree)"
    continue
  fi
  echo "== $test"
  # The report's path as the Windows program sees it (Wine's Z: is /).
  report="$results/$test.xml"
  status=0
  timeout 900 "$wine" "$exe" --gtest_brief=1 \
    "--gtest_output=xml:Z:$(echo "$report" | tr / '\\')" || status=$?
  [ "$status" -eq 0 ] || failed="$failed $test"
  count_report "$report" "$status"
done
"$wineserver" -w
echo "windows: $passed_count passed, $failed_count failed, $skipped_count skipped"

if [ -n "$failed" ]; then
  echo "FAILED:$failed" >&2
  exit 1
fi
echo "All Windows tests passed."
