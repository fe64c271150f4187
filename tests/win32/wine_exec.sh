#!/bin/sh
# Runs a Windows program under Wine: the emulator through which ctest runs the
# Windows tests of a cross build. run_wine_tests.sh gives it a Wine prefix
# (WINEPREFIX) and an X display (DISPLAY) of its own before it runs ctest.
set -eu
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "wine_exec.sh: WINEPREFIX and DISPLAY must be set (tests/win32/run_wine_tests.sh sets them)" >&2
  exit 2
fi
wine=$(command -v wine64 2>/dev/null || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
