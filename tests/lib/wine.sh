# Sourced by the scripts that run Windows programs under Wine (the Windows
# tests, the bench): a Wine prefix and an X server (Xvfb) of their own.
#
#   wine_start SCRATCH   makes both inside the folder SCRATCH and exports
#                        DISPLAY, WINEPREFIX, WINEARCH and WINEDEBUG; sets WINE
#                        (the loader) and WINESERVER
#   wine_stop            ends the prefix's wineserver and the X server
# Needs tests/lib/xvfb.sh sourced first.
wine_start() {
  WINE=$(command -v wine64 2>/dev/null || { [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64; } || true)
  WINESERVER=$(command -v wineserver 2>/dev/null ||
               { [ -x /usr/lib/wine/wineserver64 ] && echo /usr/lib/wine/wineserver64; } || true)
  if [ -z "$WINE" ] || [ -z "$WINESERVER" ]; then
    echo "wine: wine64 and wineserver are not installed" >&2
    return 1
  fi
  xvfb_start "$1" || return 1
  export DISPLAY="$XVFB_DISPLAY" WINEPREFIX="$1/wine" WINEARCH=win64 WINEDEBUG=-all
  # No Mono or Gecko: nothing here needs them, and their installers would ask.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  echo "== Making a Wine prefix in $WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1
  "$WINESERVER" -w
}

wine_stop() {
  if [ -n "${WINESERVER:-}" ] && [ -n "${WINEPREFIX:-}" ]; then
    "$WINESERVER" -k >/dev/null 2>&1 || true
  fi
  xvfb_stop
}
