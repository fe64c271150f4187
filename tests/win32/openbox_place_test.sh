#!/bin/sh
# brizel.exe under Wine on an X server of its own with openbox, a window
# manager that reparents: a fan that was never moved must save the place
# where it stands on the screen, start after start (the manager's new frame
# once made the system believe the fan stood at 0, 0). Each round starts the
# fan in a fresh folder, reads the head's place from the X server, closes the
# fan as the manager does (Alt+F4) and compares the saved place.
#   tests/win32/openbox_place_test.sh BRIZEL_EXE [ROUNDS]
# Needs WINEPREFIX (run_wine_tests.sh sets it), openbox and xdotool.
set -eu
exe=$1
rounds=${2:-8}
root=$(cd "$(dirname "$0")/../.." && pwd)
wine=$(command -v wine64 2>/dev/null || echo /usr/lib/wine/wine64)
for tool in openbox xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "openbox_place_test: $tool is missing" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/brizel-openbox.XXXXXX")
. "$root/tests/lib/xvfb.sh"
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
xvfb_start "$work" 1280x1024x24 || exit 1
export DISPLAY="$XVFB_DISPLAY"
openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1

failed=0
round=1
while [ "$round" -le "$rounds" ]; do
  folder="$work/round-$round"
  mkdir "$folder"
  cp "$exe" "$folder/brizel.exe"
  (cd "$folder" && "$wine" brizel.exe >"$folder/out.txt" 2>&1) &
  fan=$!
  # The head and the base, once both are on the screen.
  waited=0
  while [ "$(xdotool search --onlyvisible --name '^Brizel$' 2>/dev/null | wc -l)" -lt 2 ]; do
    waited=$((waited + 1))
    [ "$waited" -le 100 ] || { echo "round $round: the fan did not come up" >&2; exit 1; }
    sleep 0.1
  done
  sleep 1.5
  # The head is the window that ends above the base: the last of the stack.
  head=$(xdotool search --onlyvisible --name '^Brizel$' | tail -n 1)
  x=$(xwininfo -id "$head" | awk '/Absolute upper-left X/ {print $NF}')
  y=$(xwininfo -id "$head" | awk '/Absolute upper-left Y/ {print $NF}')
  xdotool windowactivate "$head" >/dev/null 2>&1 || true
  sleep 0.3
  xdotool key alt+F4
  wait "$fan" || true
  saved=$(tr -d '\r' <"$folder/brizel.ini" | awk '/^\[Location\]/ {on=1; next} /^\[/ {on=0} on' | tr '\n' ' ')
  want="Left=$((x * 15)) Top=$((y * 15)) "
  if [ "$saved" = "$want" ]; then
    echo "round $round: stood at $x,$y; saved $saved"
  else
    echo "round $round: stood at $x,$y, so $want; saved '$saved'" >&2
    failed=$((failed + 1))
  fi
  round=$((round + 1))
done
echo "openbox_place_test: $failed of $rounds rounds saved another place"
[ "$failed" -eq 0 ]
