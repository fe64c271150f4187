#!/usr/bin/env bash
# What a tick at speed 0 costs the processor, from its counters: the raw-XCB
# loop and one or more builds of the program, one after the other on one Xvfb,
# round after round, each counted by `perf stat` over the same 4 s in which
# bench/x11_shape_watch counts its outline changes.
#
#   bench/tick_counters.sh [--rounds N] [--build DIR] [PROGRAM...]
#
# PROGRAM defaults to DIR/programs/linux/brizel; VAR=VALUE:PATH runs PATH with
# VAR set. --build names the build holding bench/raw_xcb_loop and
# bench/x11_shape_watch (default build/linux, the linux preset's). Per tick: cycles and
# instructions in user space and in the kernel, and the user-space misses of
# the instruction and data TLBs; then each one's median over the rounds and
# each program's ratio to the loop. Installs Debian's linux-perf when missing.
#
# CPU time on a shared machine moves with whatever else runs; the counters
# move much less, and they tell instructions from the waits for memory.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../tests/lib/xvfb.sh"
. "$here/../tests/lib/packages.sh"
build="$here/../build/linux"
rounds=3
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    -*) echo "usage: $0 [--rounds N] [--build DIR] [PROGRAM...]" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || set -- "$build/programs/linux/brizel"
ensure_packages tick_counters $BRIZEL_COUNTER_PACKAGES || exit 1
raw_bin="$build/bench/raw_xcb_loop"
watch_bin="$build/bench/x11_shape_watch"
for tool in "$raw_bin" "$watch_bin"; do
  [ -x "$tool" ] || { echo "tick_counters: $tool is not built" >&2; exit 1; }
done

work="$(mktemp -d /tmp/fanbench-counters.XXXXXX)"
running=""
cleanup() {
  [ -n "$running" ] && kill "$running" 2>/dev/null || true
  wait 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
xvfb_start "$work" 1024x768x24 || exit 1
export DISPLAY=$XVFB_DISPLAY

events=cycles:u,cycles:k,instructions:u,instructions:k,iTLB-load-misses:u,dTLB-load-misses:u
names=(user_cycles kernel_cycles user_instructions kernel_instructions itlb_misses dtlb_misses)

# Counts process $1 for 4 s while its outline changes are counted; appends a
# line of figures a tick to the file $2.
count() {
  local pid=$1 file=$2
  "$watch_bin" --pid "$pid" --seconds 4 --warmup 0 --wait 15 > "$work/watch" &
  local watcher=$!
  perf stat -x, -e "$events" -p "$pid" -- sleep 4 2> "$work/perf" >/dev/null
  wait "$watcher"
  local ticks
  ticks=$(sed -n 's/^events=//p' "$work/watch")
  awk -F, -v n="$ticks" 'NF > 2 && $1 ~ /^[0-9]+$/ { printf "%.0f ", $1 / n } END { print "" }' \
    "$work/perf" >> "$file"
}

# The settings a program at speed 0 starts with, in a folder of its own.
prepare() {
  rm -rf "$work/p"
  mkdir "$work/p"
  cp "$1" "$work/p/fanbench"
  printf '[FAN]\r\nPOWER=0\r\nSPEED=0\r\n[KUBI]\r\nSWITCH=0\r\nSTART=1\r\nEND=96\r\n' > "$work/p/fanbench.ini"
}

for ((r = 1; r <= rounds; r++)); do
  "$raw_bin" --seconds 7 --period 10 --at 100,100 >/dev/null &
  running=$!
  sleep 1.5
  count "$running" "$work/loop"
  wait "$running"; running=""
  i=0
  for given in "$@"; do
    program=$given setting=
    case "$given" in *=*:*) setting=${given%%:*}; program=${given#*:} ;; esac
    prepare "$program"
    (cd "$work/p" && exec env $setting ./fanbench) >/dev/null 2>&1 &
    running=$!
    sleep 2.5
    count "$running" "$work/program$i"
    kill "$running"; wait "$running" 2>/dev/null || true; running=""
    i=$((i + 1))
  done
  echo "tick_counters: round $r done" >&2
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
column() { awk -v c="$2" '{ print $c }' "$1" | median; }
printf '| a tick | loop'
i=0; for given in "$@"; do printf ' | %s | ÷ loop' "$given"; done; echo ' |'
printf '|---|---'; for given in "$@"; do printf '|---|---'; done; echo '|'
for c in "${!names[@]}"; do
  floor=$(column "$work/loop" $((c + 1)))
  printf '| %s | %s' "${names[$c]}" "$floor"
  i=0
  for given in "$@"; do
    value=$(column "$work/program$i" $((c + 1)))
    printf ' | %s | %s' "$value" "$(awk -v a="$value" -v b="$floor" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
    i=$((i + 1))
  done
  echo ' |'
done
