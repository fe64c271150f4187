#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan; the
# fuzz preset, build/fuzz) and runs each on a copy of its seed corpus:
#   tests/fuzz/run_fuzz.sh [-runs=N | -max_total_time=SECONDS]
# The test command runs a short fixed number of executions; bench/fuzz.sh
# runs them as long as one asks. A broken property or a sanitizer's report
# ends the run and leaves the input as crash-* in the work folder it names.
# Debian packages: clang libclang-rt-14-dev cmake ninja-build.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build/fuzz"
limit="-runs=20000"
while [ $# -gt 0 ]; do
  case "$1" in
    -runs=*|-max_total_time=*) limit="$1" ;;
    *) echo "usage: $0 [-runs=N | -max_total_time=SECONDS]" >&2; exit 2 ;;
  esac
  shift
done

. "$root/tests/lib/jobs.sh"
# A folder that the fuzz targets' former project of their own left is made afresh.
if [ -f "$build/CMakeCache.txt" ] &&
   ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
(cd "$root" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$BRIZEL_JOBS")

work=$(mktemp -d "${TMPDIR:-/tmp}/brizel-fuzz.XXXXXX")
failed="" passed=0
for target in settings_text parse_number; do
  mkdir -p "$work/$target"
  cp "$here/corpus/$target/"* "$work/$target/"
  echo "== ${target}_fuzz $limit"
  if ! (cd "$work" && "$build/tests/fuzz/${target}_fuzz" "$limit" -print_final_stats=0 "$work/$target" \
        >"$work/$target.log" 2>&1); then
    tail -n 30 "$work/$target.log" >&2
    failed="$failed $target"
  else
    grep -E "^Done" "$work/$target.log" || true
    passed=$((passed + 1))
  fi
done
if [ -n "$failed" ]; then
  echo "FAILED:$failed (inputs and logs in $work)" >&2
  echo "fuzz: $passed passed, $(echo $failed | wc -w) failed"
  exit 1
fi
rm -rf "$work"
echo "fuzz: $passed passed, 0 failed"
