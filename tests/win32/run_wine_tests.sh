#!/bin/sh
# Cross-builds Brizel for Windows with its tests (the windows-tests preset,
# build/windows-tests) and runs them under Wine, on a Wine prefix and an X
# server (Xvfb) of their own:
#   tests/win32/run_wine_tests.sh
# Installs the Debian packages it needs (BRIZEL_WINE_PACKAGES in
# tests/lib/packages.sh) when they are missing and it runs as root, unless
# BRIZEL_INSTALL_DEPS=0. BRIZEL_WERROR=ON makes warnings errors. Each
# GoogleTest case is one ctest test (with DISPLAY and WINEPREFIX set,
# ctest --preset windows-tests -R NAME runs one). The last line sums up the
# tests: "windows: N passed, N failed, N skipped"; the exit status is 0 when
# none failed.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
build=$root/build/windows-tests

. "$root/tests/lib/packages.sh"
. "$root/tests/lib/jobs.sh"
# shellcheck disable=SC2086 # one word a package
ensure_packages run_wine_tests $BRIZEL_WINE_PACKAGES || exit 2

echo "== Cross-building into $build"
cmake --preset windows-tests -DBRIZEL_WERROR="${BRIZEL_WERROR:-OFF}" >/dev/null
cmake --build --preset windows-tests -j "$BRIZEL_JOBS" -- --quiet

prefix=$(mktemp -d "${TMPDIR:-/tmp}/brizel-wine.XXXXXX")
. "$root/tests/lib/xvfb.sh"
. "$root/tests/lib/wine.sh"
cleanup() {
  wine_stop
  rm -rf "$prefix"
}
trap cleanup EXIT INT TERM

# An X display and a Wine prefix of our own, for every test program that ctest
# runs through Wine (tests/win32/wine_exec.sh).
wine_start "$prefix" || exit 1

report="$build/win32-tests/results.xml"
rm -f "$report"
echo "== ctest, through Wine"
ctest --preset windows-tests -j "$BRIZEL_JOBS" --output-junit "$report" \
  >"$build/win32-tests/ctest.log" 2>&1 || true
"$WINESERVER" -w
# The last line: "windows: N passed, N failed, N skipped".
python3 "$root/tests/lib/test_summary.py" windows "$report"
