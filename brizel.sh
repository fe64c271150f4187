#!/usr/bin/env bash
# Brizel's two commands, from a fresh clone on Debian 12:
#   ./brizel.sh run [colour]   install what is missing, build, start the fan
#   ./brizel.sh test           install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

say() { echo "brizel: $*"; }

# The Debian packages (BRIZEL_RUN_PACKAGES, BRIZEL_TEST_PACKAGES) and how
# many jobs run side by side (BRIZEL_JOBS).
. tests/lib/packages.sh
. tests/lib/jobs.sh

# The program alone (the run preset: no tests, no benchmarks).
build_run() {
  cmake --preset run >/dev/null
  cmake --build --preset run -j "$BRIZEL_JOBS"
}

run() {
  ensure_packages brizel $BRIZEL_RUN_PACKAGES || exit 1
  build_run
  local exe=build/run/programs/linux/brizel arg
  # A usage or the version is printed without a display.
  for arg in "$@"; do
    case "$arg" in --help | -h | --version) exec "$exe" "$@" ;; esac
  done
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$exe" "$@"
  fi
  say "no display here; running the fan on a virtual display (Xvfb) for 5 seconds"
  local shot="$PWD/build/run/brizel-screenshot.png" status=0
  # Not local: the EXIT trap runs after this function has returned.
  RUN_SCRATCH=$(mktemp -d)
  . tests/lib/xvfb.sh
  trap 'xvfb_stop; rm -rf "$RUN_SCRATCH"' EXIT
  xvfb_start "$RUN_SCRATCH" || exit 1
  export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$RUN_SCRATCH}"
  DISPLAY="$XVFB_DISPLAY" "$exe" "$@" &
  local fan=$!
  for _ in $(seq 50); do kill -0 "$fan" 2>/dev/null || break; sleep 0.1; done
  if ! kill -0 "$fan" 2>/dev/null; then
    # The fan ended on its own (it could not start, or it was asked to end).
    wait "$fan" || status=$?
    say "the fan ended before its 5 seconds were up (status $status); no screenshot"
    return "$status"
  fi
  DISPLAY="$XVFB_DISPLAY" build/run/tools/screenshot/screenshot "$shot"
  kill "$fan" 2>/dev/null || true
  wait "$fan" 2>/dev/null || true
  say "screenshot saved to $shot"
}

# --- the test command ---------------------------------------------------
# Every phase runs, whatever the one before did; each prints one line of its
# own counts, shows what failed, and keeps its whole output in build/test-logs.
# The last line sums up all phases.
LOGS=build/test-logs
PASSED=0 FAILED=0 SKIPPED=0

counted() {  # PHASE PASSED FAILED SKIPPED
  PASSED=$((PASSED + $2)) FAILED=$((FAILED + $3)) SKIPPED=$((SKIPPED + $4))
  say "$1: $2 passed, $3 failed, $4 skipped"
}

# build PRESET: configured and built with warnings as errors; ninja says
# only what the compiler says, into the log, whose end is shown when the
# build fails. A failed build counts as one failed test.
build() {
  local preset=$1 log="$LOGS/$1-build.log"
  say "$preset: building (log: $log)"
  if { cmake --preset "$preset" -DBRIZEL_WERROR=ON &&
       cmake --build --preset "$preset" -j "$BRIZEL_JOBS" -- --quiet; } >"$log" 2>&1; then
    return 0
  fi
  tail -n 60 "$log"
  counted "$preset" 0 1 0
  return 1
}

# ctest_phase NAME PRESET: the counts from ctest's JUnit report, with the
# output of each failed test. Tests run side by side: every X11 test has an
# X server of its own.
ctest_phase() {
  local name=$1 preset=$2 log="$LOGS/$1.log" report="$PWD/$LOGS/$1.xml"
  say "$name: running the tests (log: $log)"
  rm -f "$report"
  ctest --preset "$preset" -j "$BRIZEL_JOBS" --output-junit "$report" >"$log" 2>&1 || true
  tests/lib/test_summary.py "$name" "$report" >"$LOGS/$1.summary" || true
  grep -v "^$name: [0-9]* passed" "$LOGS/$1.summary" || true
  script_phase "$name" "$LOGS/$1.summary"
}

# The counts a script prints as "NAME: N passed, N failed[, N skipped]".
script_phase() {
  local name=$1 log=$2 line
  line=$(grep -E "^$name: [0-9]+ passed, [0-9]+ failed" "$log" | tail -n 1 || true)
  if [ -z "$line" ]; then
    counted "$name" 0 1 0
    return
  fi
  set -- $(echo "$line" | sed -E 's/^[^:]*: ([0-9]+) passed, ([0-9]+) failed(, ([0-9]+) skipped)?.*/\1 \2 \4/')
  counted "$name" "$1" "$2" "${3:-0}"
}

test_all() {
  # shellcheck disable=SC2086 # one word a package
  ensure_packages brizel $BRIZEL_TEST_PACKAGES || exit 1
  mkdir -p "$LOGS"
  # The logic, settings and art tests once more under AddressSanitizer and
  # UBSan: nothing may index outside a table, whatever the settings file holds.
  build sanitize && ctest_phase sanitize sanitize
  # The settings text layer and the number parser under libFuzzer (the fuzz
  # preset), a short fixed number of inputs each (bench/fuzz.sh runs them for
  # longer).
  say "fuzz: the fuzz targets, 20000 inputs each (log: $LOGS/fuzz.log)"
  tests/fuzz/run_fuzz.sh -runs=20000 >"$LOGS/fuzz.log" 2>&1 || tail -n 40 "$LOGS/fuzz.log"
  script_phase fuzz "$LOGS/fuzz.log"
  # Windows: cross-built (the windows-tests preset), its tests run under Wine.
  say "windows: building and running the tests under Wine (log: $LOGS/windows.log)"
  BRIZEL_INSTALL_DEPS=0 BRIZEL_WERROR=ON tests/win32/run_wine_tests.sh >"$LOGS/windows.log" 2>&1 || tail -n 60 "$LOGS/windows.log"
  script_phase windows "$LOGS/windows.log"
  # The run preset without the test packages, the install rules, the Debian
  # package and the Windows ZIP.
  say "package: checking what people get (log: $LOGS/package.log)"
  tests/package/check_package.sh "$PWD/build/windows-tests" 2>&1 | tee "$LOGS/package.log" |
    grep -Ev '^(PASS |== |package: )' || true
  script_phase package "$LOGS/package.log"
  # Linux: the logic tests, the Qt backend and the real program under Xvfb.
  build linux && ctest_phase linux linux
  echo "$PASSED passed, $FAILED failed, $SKIPPED skipped"
  [ "$FAILED" -eq 0 ]
}

case "${1:-}" in
  run) shift; run "$@" ;;
  test) shift; test_all "$@" ;;
  *) echo "usage: $0 run [colour] | test" >&2; exit 2 ;;
esac
