#!/usr/bin/env bash
# The spinning fan's cost on a real X server: the real brizel program on an
# Xvfb of its own (no window manager), watched from outside.
#
#   bench/x11_bench.sh [--long] [--build DIR] [--out FILE]
#
#   --long   sample the private memory over 10 minutes instead of 1
#   --build  the build directory holding platform/qt/brizel and bench/ tools
#            (default: build-bench beside this folder)
#   --out    where to write the figures as key=value lines (default: stdout)
#
# What it measures, in this order, on one Xvfb:
#   1. speed 0 for the memory run (60 s, or 600 s with --long): the private
#      dirty memory every 10 s; in its last 12 s the outline changes per
#      second and the CPU time of brizel and of Xvfb over 10 s;
#   2. right after, the raw-XCB yardstick loop (bench/raw_xcb_loop), paced at
#      1 ms like the program, then unpaced, 10 s each, with the same watcher;
#   3. speeds 1, 2 and 3, 10 s each: the mean period between outline changes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../build-bench"
out=""
memory_seconds=${BRIZEL_BENCH_MEMORY_SECONDS:-60}
while [ $# -gt 0 ]; do
  case "$1" in
    --long) memory_seconds=600 ;;
    --build) build="$2"; shift ;;
    --out) out="$2"; shift ;;
    *) echo "usage: $0 [--long] [--build DIR] [--out FILE]" >&2; exit 2 ;;
  esac
  shift
done
build="$(cd "$build" && pwd)"
brizel_bin="$build/platform/qt/brizel"
watch_bin="$build/bench/x11_shape_watch"
raw_bin="$build/bench/raw_xcb_loop"
for f in "$brizel_bin" "$watch_bin" "$raw_bin"; do
  [ -x "$f" ] || { echo "x11_bench: $f is not built" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "x11_bench: Xvfb is not installed" >&2; exit 1; }

# The program runs as a copy named "fanbench" (its settings file follows its
# name) in a folder whose name says nothing of brizel either: on a shared
# machine other people's clean-ups end processes by that name.
work="$(mktemp -d /tmp/fanbench.XXXXXX)"
started=()   # every process this script started, to end them by their id
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "${BRIZEL_BENCH_KEEP:-}" ] && echo "x11_bench: kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

results="$work/results"
: > "$results"
put() { echo "$1=$2" >> "$results"; }
# The value of key $2 in the key=value file $1.
get() { sed -n "s/^$2=//p" "$1" | tail -n 1; }

# --- the X server ---------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
started+=("$xvfb")
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "x11_bench: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# --- helpers --------------------------------------------------------------
# Starts brizel at speed $1 in a directory of its own; sets $brizel.
start_brizel() {
  local dir="$work/run-speed$1"
  mkdir -p "$dir"
  cp "$brizel_bin" "$dir/fanbench"
  printf '[FAN]\r\nPOWER=0\r\nSPEED=%s\r\n[KUBI]\r\nSWITCH=0\r\nSTART=1\r\nEND=96\r\n' "$1" \
    > "$dir/fanbench.ini"
  (cd "$dir" && exec ./fanbench) >"$dir/log" 2>&1 &
  brizel=$!
  started+=("$brizel")
}
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }
# Watches process $1's outline changes for 10 s (after 2 s of warm-up) and
# the CPU of $1 and of the X server; figures into the file $2.
watch() {
  "$watch_bin" --pid "$1" --seconds 10 --warmup 2 --wait 15 --cpu "$1" --cpu "$xvfb" > "$2" && return
  if kill -0 "$1" 2>/dev/null; then
    echo "x11_bench: process $1 runs but its outline could not be watched" >&2
  else
    local code=0
    wait "$1" 2>/dev/null || code=$?
    echo "x11_bench: process $1 ended with status $code before it could be watched" >&2
    [ -f "$work/run-speed0/log" ] && sed 's/^/  /' "$work"/run-speed*/log >&2
  fi
  exit 1
}
# Private dirty memory of process $1 in kB.
private_dirty() {
  if [ -r "/proc/$1/smaps_rollup" ]; then
    awk '/^Private_Dirty:/ { kb += $2 } END { print kb + 0 }' "/proc/$1/smaps_rollup"
  else
    awk '/^Private_Dirty:/ { kb += $2 } END { print kb + 0 }' "/proc/$1/smaps"
  fi
}
per_tick_us() {  # cpu_ms of the client, cpu_ms of the server, ticks
  awk -v a="$1" -v b="$2" -v n="$3" 'BEGIN { printf "%.1f", (n > 0 ? 1000 * (a + b) / n : 0) }'
}

# --- 1. speed 0: memory over the run, rate and CPU at its end --------------
echo "x11_bench: speed 0 for ${memory_seconds} s (memory every 10 s)" >&2
start_brizel 0
sleep 2
samples="$work/memory"
: > "$samples"
(
  for ((t = 0; t <= memory_seconds; t += 10)); do
    [ -r "/proc/$brizel/smaps_rollup" ] || [ -r "/proc/$brizel/smaps" ] || exit 0
    echo "$t $(private_dirty "$brizel")" >> "$samples"
    [ "$t" -lt "$memory_seconds" ] && sleep 10
  done
) &
sampler=$!
started+=("$sampler")
sleep $((memory_seconds - 12))
watch "$brizel" "$work/speed0"
wait "$sampler" || true
kill -0 "$brizel" 2>/dev/null || { echo "x11_bench: brizel ended during the run" >&2; exit 1; }
stop "$brizel"

events=$(get "$work/speed0" events)
prog_ms=$(get "$work/speed0" "cpu_ms_$brizel")
x_ms=$(get "$work/speed0" "cpu_ms_$xvfb")
put speed0_rate "$(get "$work/speed0" rate_per_s)"
put speed0_period_ms "$(get "$work/speed0" mean_period_ms)"
put speed0_max_gap_ms "$(get "$work/speed0" max_gap_ms)"
put speed0_cpu_brizel_ms "$prog_ms"
put speed0_cpu_xvfb_ms "$x_ms"
put speed0_ticks "$events"
put speed0_cpu_per_tick_us "$(per_tick_us "$prog_ms" "$x_ms" "$events")"

awk '
  { t[NR] = $1; kb[NR] = $2; if (NR == 1 || $2 > max) max = $2 }
  END {
    n = NR; if (n == 0) exit
    for (i = 1; i <= n; i++) { st += t[i]; sk += kb[i] }
    mt = st / n; mk = sk / n
    for (i = 1; i <= n; i++) { num += (t[i] - mt) * (kb[i] - mk); den += (t[i] - mt) ^ 2 }
    slope = (den > 0 ? num / den * 60 : 0)
    printf "memory_start_kb=%d\nmemory_end_kb=%d\nmemory_max_kb=%d\n", kb[1], kb[n], max
    printf "memory_slope_kb_per_min=%.1f\nmemory_samples=%d\nmemory_seconds=%d\n", slope, n, t[n]
  }' "$samples" >> "$results"
put memory_series "$(awk '{ printf "%s%d", (NR > 1 ? " " : ""), $2 }' "$samples")"

# --- 2. the raw-XCB yardstick, right after, on the same server -------------
for mode in paced free; do
  echo "x11_bench: raw XCB loop, $mode" >&2
  flags=()
  [ "$mode" = free ] && flags=(--free)
  "$raw_bin" --seconds 13 "${flags[@]}" > "$work/raw-$mode.out" &
  raw=$!
  started+=("$raw")
  watch "$raw" "$work/raw-$mode"
  wait "$raw" || { echo "x11_bench: the raw loop failed" >&2; exit 1; }
  events=$(get "$work/raw-$mode" events)
  loop_ms=$(get "$work/raw-$mode" "cpu_ms_$raw")
  x_ms=$(get "$work/raw-$mode" "cpu_ms_$xvfb")
  put "raw_${mode}_rate" "$(get "$work/raw-$mode" rate_per_s)"
  put "raw_${mode}_cpu_loop_ms" "$loop_ms"
  put "raw_${mode}_cpu_xvfb_ms" "$x_ms"
  put "raw_${mode}_frames" "$events"
  put "raw_${mode}_cpu_per_frame_us" "$(per_tick_us "$loop_ms" "$x_ms" "$events")"
done
put cpu_ratio "$(awk -v p="$(get "$results" speed0_cpu_per_tick_us)" \
  -v r="$(get "$results" raw_paced_cpu_per_frame_us)" 'BEGIN { printf "%.2f", (r > 0 ? p / r : 0) }')"

# --- 3. the pace at speeds 1, 2, 3 ------------------------------------------
# The tick's own time, from speed 0: its period beyond the 1 ms asked for.
tick_ms=$(awk -v p="$(get "$results" speed0_period_ms)" 'BEGIN { t = p - 1; printf "%.4f", (t > 0 ? t : 0) }')
put tick_own_ms "$tick_ms"
for speed in 1 2 3; do
  echo "x11_bench: speed $speed" >&2
  start_brizel "$speed"
  watch "$brizel" "$work/speed$speed"
  stop "$brizel"
  interval=$((speed == 1 ? 20 : speed == 2 ? 40 : 80))
  period=$(get "$work/speed$speed" mean_period_ms)
  put "speed${speed}_period_ms" "$period"
  put "speed${speed}_nominal_ms" "$(awk -v i="$interval" -v t="$tick_ms" 'BEGIN { printf "%.3f", i + t }')"
  put "speed${speed}_deviation_pct" "$(awk -v p="$period" -v i="$interval" -v t="$tick_ms" \
    'BEGIN { printf "%+.2f", 100 * (p - (i + t)) / (i + t) }')"
done

if [ -n "$out" ]; then cp "$results" "$out"; else cat "$results"; fi
