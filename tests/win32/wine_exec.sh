#!/bin/sh
# Runs a Windows program under Wine: the emulator through which ctest runs the
# Windows tests of a cross build. run_wine_tests.sh gives it a Wine prefix
# (WINEPREFIX) and an X display (DISPLAY) of its own before it runs ctest.
#
# On a loaded machine Wine itself now and then fails to start a program: it
# ends at once, having run nothing and said nothing. Such a start is tried
# again, up to three times in all; a program that ran and failed is not.
set -eu
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "wine_exec.sh: WINEPREFIX and DISPLAY must be set (tests/win32/run_wine_tests.sh sets them)" >&2
  exit 2
fi
wine=$(command -v wine64 2>/dev/null || echo /usr/lib/wine/wine64)
out=$(mktemp "${TMPDIR:-/tmp}/brizel-wine-run.XXXXXX")
trap 'rm -f "$out"' EXIT
attempt=1
while :; do
  status=0
  "$wine" "$@" >"$out" 2>&1 || status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ "$attempt" -ge 3 ]; then break; fi
  echo "wine_exec.sh: Wine ended at once with status $status and no output; starting it again" >&2
  attempt=$((attempt + 1))
  sleep 1
done
cat "$out"
exit "$status"
