#!/bin/sh
# The pace of brizel.exe under Wine: built with the windows-tests preset
# (build/windows-tests, beside the Windows tests), started on a Wine prefix
# and an X server of its own, and watched from outside by bench/wine_pace.cpp:
# the head's outline changes a second at the top speed, in windows of 3 s.
#
#   bench/wine_bench.sh [--windows N] [--out FILE]
#
#   --windows  how many 3 s windows to count (5)
#   --out      where to write the figures as key=value lines (default: stdout)
# Installs what the Windows tests need when it is missing and it runs as root.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
windows=5
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --windows) windows="$2"; shift ;;
    --out) out="$2"; shift ;;
    *) echo "usage: $0 [--windows N] [--out FILE]" >&2; exit 2 ;;
  esac
  shift
done

. "$root/tests/lib/packages.sh"
. "$root/tests/lib/jobs.sh"
# shellcheck disable=SC2086 # one word a package
ensure_packages wine_bench $BRIZEL_WINE_PACKAGES || exit 1
build=$root/build/windows-tests
echo "wine_bench: building brizel.exe and wine_pace.exe into $build" >&2
(cd "$root" && cmake --preset windows-tests >/dev/null &&
  cmake --build --preset windows-tests -j "$BRIZEL_JOBS" --target brizel wine_pace -- --quiet) >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/brizel-wine-bench.XXXXXX")
. "$root/tests/lib/xvfb.sh"
. "$root/tests/lib/wine.sh"
cleanup() {
  wine_stop
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
wine_start "$work" >&2 || exit 1

echo "wine_bench: counting the head's outline changes at the top speed, $windows windows of 3 s" >&2
if [ -n "$out" ]; then
  "$WINE" "$build/bench/wine_pace.exe" --windows "$windows" "$build/brizel.exe" | tr -d '\r' > "$out"
else
  "$WINE" "$build/bench/wine_pace.exe" --windows "$windows" "$build/brizel.exe" | tr -d '\r'
fi
