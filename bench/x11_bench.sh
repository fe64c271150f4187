# The spinning fan's cost on a real X server: the real brizel program, the
# raw-XCB yardstick (bench/raw_xcb_loop), the same work with its ticks brought
# through Qt's event loop (bench/qt_tick_loop) and Debian's oneko, each on an
# Xvfb of its own, at the same time, watched from outside.
#
#   bench/x11_bench.sh [--long] [--rounds N] [--pin] [--scale K] [--speed0-only]
#                      [--build DIR] [--out FILE]
#
#   --long    sample the private memory over 10 minutes instead of 1
#   --rounds  how many 10 s rounds of the side-by-side CPU measurement (3)
#   --pin     pin each client to one CPU and its X server to another, the
#             same way for the program, the two loops and oneko, the four
#             pairs going round those CPUs from round to round
#   --scale   the program drawn at scale K (--scale K), the loop doing the
#             same work at that scale
#   --speed0-only  part 1 alone, the memory sampled only while the rounds run
#   --build   the build directory holding programs/linux/brizel and bench/ tools
#             (default: build/linux, the linux preset's)
#   --out     where to write the figures as key=value lines (default: stdout)
#
# What it measures, in this order:
#   1. speed 0 for the memory run (60 s, or 600 s with --long): the private
#      dirty memory every 10 s; meanwhile, in rounds of 10 s, the program,
#      the two loops (their windows where the program's head is) and oneko
#      side by side, each client's CPU and its X server's over the same 10 s,
#      divided by the outline changes the server reports;
#   2. the X requests, events and writes to the server per tick, of the
#      program and of the loop (xtrace, strace), in a short run of each;
#   3. speeds 1, 2 and 3, 10 s each: the mean period between outline changes,
#      and the share of a CPU the program and its server take;
#   4. the power off: the program's wake-ups over 10 s (every thread's
#      context switches).
# Speed 0 asks for 1 ms and runs at the timers' floor, every 10 ms; the loop
# ticks every 10 ms too.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../build/linux"
out=""
rounds=3
pin=0
scale=1
speed0_only=0
memory_seconds=${BRIZEL_BENCH_MEMORY_SECONDS:-60}
while [ $# -gt 0 ]; do
  case "$1" in
    --long) memory_seconds=600 ;;
    --rounds) rounds="$2"; shift ;;
    --pin) pin=1 ;;
    --scale) scale="$2"; shift ;;
    --speed0-only) speed0_only=1 ;;
    --build) build="$2"; shift ;;
    --out) out="$2"; shift ;;
    *) echo "usage: $0 [--long] [--rounds N] [--pin] [--scale K] [--speed0-only] [--build DIR] [--out FILE]" >&2
       exit 2 ;;
  esac
  shift
done
[ "$speed0_only" = 1 ] && memory_seconds=$((rounds * 13 + 4))
scale_args=(--scale "$scale")
build="$(cd "$build" && pwd)"
brizel_bin="$build/programs/linux/brizel"
watch_bin="$build/bench/x11_shape_watch"
raw_bin="$build/bench/raw_xcb_loop"
qt_bin="$build/bench/qt_tick_loop"
for f in "$brizel_bin" "$watch_bin" "$raw_bin" "$qt_bin"; do
  [ -x "$f" ] || { echo "x11_bench: $f is not built" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "x11_bench: Xvfb is not installed" >&2; exit 1; }

# oneko for scale, xtrace and strace to count requests and writes: Debian's.
. "$here/../tests/lib/packages.sh"
ensure_packages x11_bench $BRIZEL_BENCH_PACKAGES || exit 1
oneko_bin=/usr/games/oneko

# The program runs as a copy named "fanbench" (its settings file follows its
# name) in a folder whose name says nothing of brizel either: on a shared
# machine other people's clean-ups end processes by that name.
work="$(mktemp -d /tmp/fanbench.XXXXXX)"
started=()   # every process this script started, to end them by their id
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${oneko:-}" ] && kill -KILL "$oneko" 2>/dev/null || true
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

# --- pinning -----------------------------------------------------------------
# With --pin: CPUs counted down from the last, two for each pair of a client
# and its server; "" (no pinning) otherwise or on a machine of fewer than 8.
ncpu=$(nproc)
[ "$pin" = 1 ] && [ "$ncpu" -lt 8 ] && { echo "x11_bench: --pin needs 8 CPUs; not pinning" >&2; pin=0; }
cpu_of() {  # pair index (0 program, 1 loop, 2 oneko, 3 Qt loop), 0 client or 1 server
  if [ "$pin" = 1 ]; then echo $((ncpu - 1 - 2 * $1 - $2)); fi
}
# With --pin, round r of the side-by-side measurement moves the four pairs
# round the CPUs (the program to the loop's CPUs, and so on), so that over the
# rounds each has the same CPUs and none keeps one that the machine's other
# work happens to slow.
repin() {  # round, then a client and its server for the program, the loop, oneko, the Qt loop
  [ "$pin" = 1 ] || return 0
  local r=$1 i k; shift
  local pids=("$@")
  for i in 0 1 2 3; do
    k=$(((i + r - 1) % 4))
    taskset -a -c -p "$(cpu_of "$k" 0)" "${pids[$((2 * i))]}" >/dev/null
    taskset -a -c -p "$(cpu_of "$k" 1)" "${pids[$((2 * i + 1))]}" >/dev/null
  done
}
# Runs the command in place of the shell (a background job's subshell), so
# that $! is the command's own pid.
pinned() {  # cpu or "", command...
  local cpu="$1"; shift
  if [ -n "$cpu" ]; then exec taskset -c "$cpu" "$@"; else exec "$@"; fi
}

# --- the X servers -------------------------------------------------------------
# Starts an Xvfb, pinned as `cpu` says; sets xvfb_pid and xvfb_display.
. "$here/../tests/lib/xvfb.sh"
start_xvfb() {  # name, cpu
  local cpu=$2
  xvfb_start "$work" 1024x768x24 ${cpu:+taskset -c "$cpu"} || exit 1
  xvfb_pid=$XVFB_PID
  started+=("$xvfb_pid")
  xvfb_display=$XVFB_DISPLAY
}

start_xvfb program "$(cpu_of 0 1)"; xvfb=$xvfb_pid; display_program=$xvfb_display
start_xvfb loop "$(cpu_of 1 1)"; xvfb_loop=$xvfb_pid; display_loop=$xvfb_display
start_xvfb oneko "$(cpu_of 2 1)"; xvfb_oneko=$xvfb_pid; display_oneko=$xvfb_display
start_xvfb qtloop "$(cpu_of 3 1)"; xvfb_qt=$xvfb_pid; display_qt=$xvfb_display
export DISPLAY=$display_program
# The pointer rests in a corner of each server, away from the windows, as a
# person's does while the fan spins beside their work: a window under it
# that changes its outline at every tick crosses it at nearly every tick,
# and the events of those crossings would count against one yardstick and
# not another. (oneko's cat runs after the pointer: its server is left as it is.)
for d in "$display_program" "$display_loop" "$display_qt"; do DISPLAY=$d xdotool mousemove 1020 764; done

# --- helpers --------------------------------------------------------------
# Writes the program's copy and its settings for speed $1 into a directory of
# its own; sets $dir.
prepare_brizel() {  # speed, name suffix, power (0 on, 4 off)
  dir="$work/run-speed$1${2:-}"
  mkdir -p "$dir"
  cp "$brizel_bin" "$dir/fanbench"
  printf '[FAN]\r\nPOWER=%s\r\nSPEED=%s\r\n[KUBI]\r\nSWITCH=0\r\nSTART=1\r\nEND=96\r\n' \
    "${3:-0}" "$1" > "$dir/fanbench.ini"
}
# Starts brizel at speed $1 (power $3, on by default); sets $brizel.
start_brizel() {
  prepare_brizel "$1" "${2:-}" "${3:-0}"
  local cpu
  cpu=$(cpu_of 0 0)
  (cd "$dir" && if [ -n "$cpu" ]; then exec taskset -c "$cpu" ./fanbench "${scale_args[@]}"
                else exec ./fanbench "${scale_args[@]}"; fi) \
    >"$dir/log" 2>&1 &
  brizel=$!
  started+=("$brizel")
}
stop() {  # pid [signal]
  kill "-${2:-TERM}" "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
# Watches the outline changes of process $1's windows (or, for "any", of any
# window on the display) for 10 s after 2 s of warm-up, and the CPU of the
# processes $3...; figures into the file $2.
watch() {
  local who="$1" file="$2"; shift 2
  local select=(--pid "$who") cpus=() p
  [ "$who" = any ] && select=(--any)
  for p in "$@"; do cpus+=(--cpu "$p"); done
  "$watch_bin" "${select[@]}" --seconds 10 --warmup 2 --wait 15 "${cpus[@]}" > "$file" && return
  echo "x11_bench: the outline of $who could not be watched" >&2
  [ -f "$work/run-speed0/log" ] && sed 's/^/  /' "$work"/run-speed*/log >&2
  return 1
}
# Private dirty memory of process $1 in kB.
private_dirty() {
  if [ -r "/proc/$1/smaps_rollup" ]; then
    awk '/^Private_Dirty:/ { kb += $2 } END { print kb + 0 }' "/proc/$1/smaps_rollup"
  else
    awk '/^Private_Dirty:/ { kb += $2 } END { print kb + 0 }' "/proc/$1/smaps"
  fi
}
per_tick_us() {  # cpu_ms, ticks
  awk -v a="$1" -v n="$2" 'BEGIN { printf "%.1f", (n > 0 ? 1000 * a / n : 0) }'
}
median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END {
  if (NR == 0) exit; print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
range() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'; }

# --- 1. speed 0: memory over the run; the side-by-side rounds meanwhile -----
echo "x11_bench: speed 0 for ${memory_seconds} s (memory every 10 s), $rounds rounds side by side" >&2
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
began=$(date +%s)

# Where the head is, so that the loop's window is there too.
"$watch_bin" --pid "$brizel" --seconds 0.2 --warmup 1 --wait 15 > "$work/place" ||
  { echo "x11_bench: the program's head could not be found" >&2; sed 's/^/  /' "$work/run-speed0/log" >&2; exit 1; }
at="$(get "$work/place" x),$(get "$work/place" y)"
put head_place "$at"
loop_seconds=$((rounds * 13 + 8))
DISPLAY=$display_loop pinned "$(cpu_of 1 0)" "$raw_bin" --seconds "$loop_seconds" --period 10 --at "$at" "${scale_args[@]}" \
  > "$work/raw.out" &
raw=$!
started+=("$raw")
DISPLAY=$display_qt pinned "$(cpu_of 3 0)" "$qt_bin" --seconds "$loop_seconds" --period 10 --at "$at" "${scale_args[@]}" \
  > "$work/qt.out" 2>"$work/qt.log" &
qt=$!
started+=("$qt")
DISPLAY=$display_oneko pinned "$(cpu_of 2 0)" "$oneko_bin" -time 1000 >/dev/null 2>&1 &
oneko=$!
started+=("$oneko")
sleep 1

for ((r = 1; r <= rounds; r++)); do
  repin "$r" "$brizel" "$xvfb" "$raw" "$xvfb_loop" "$oneko" "$xvfb_oneko" "$qt" "$xvfb_qt"
  DISPLAY=$display_program watch "$brizel" "$work/r$r-program" "$brizel" "$xvfb" &
  w1=$!
  DISPLAY=$display_loop watch "$raw" "$work/r$r-loop" "$raw" "$xvfb_loop" &
  w2=$!
  DISPLAY=$display_oneko watch any "$work/r$r-oneko" "$oneko" "$xvfb_oneko" &
  w3=$!
  DISPLAY=$display_qt watch "$qt" "$work/r$r-qtloop" "$qt" "$xvfb_qt" &
  w4=$!
  wait $w1 && wait $w2 && wait $w3 && wait $w4 || exit 1
  for side in program:$brizel:$xvfb loop:$raw:$xvfb_loop oneko:$oneko:$xvfb_oneko qtloop:$qt:$xvfb_qt; do
    IFS=: read -r name client server <<< "$side"
    f="$work/r$r-$name"
    n=$(get "$f" events)
    put "r${r}_${name}_rate" "$(get "$f" rate_per_s)"
    put "r${r}_${name}_client_us" "$(per_tick_us "$(get "$f" "cpu_ms_$client")" "$n")"
    put "r${r}_${name}_server_us" "$(per_tick_us "$(get "$f" "cpu_ms_$server")" "$n")"
  done
  echo "x11_bench: round $r: program $(get "$results" "r${r}_program_client_us") + $(get "$results" "r${r}_program_server_us") µs," \
    "loop $(get "$results" "r${r}_loop_client_us") + $(get "$results" "r${r}_loop_server_us") µs," \
    "Qt loop $(get "$results" "r${r}_qtloop_client_us") + $(get "$results" "r${r}_qtloop_server_us") µs," \
    "oneko $(get "$results" "r${r}_oneko_client_us") + $(get "$results" "r${r}_oneko_server_us") µs" >&2
done
stop "$raw"
stop "$qt"
stop "$oneko" KILL  # oneko ignores SIGTERM

# Each figure: the median over the rounds, and its range; each ratio worked
# out within its round, then the median.
all() { local k; for ((r = 1; r <= rounds; r++)); do k=$(get "$results" "r${r}_$1"); echo -n "$k "; done; }
for name in program loop qtloop oneko; do
  for k in rate client_us server_us; do
    put "${name}_$k" "$(all "${name}_$k" | median)"
  done
  put "${name}_total_us" "$(awk -v a="$(get "$results" "${name}_client_us")" \
    -v b="$(get "$results" "${name}_server_us")" 'BEGIN { printf "%.1f", a + b }')"
done
ratios() {  # part (client, server or total), the measured one, the one it is held against
  local r pc ps lc ls
  for ((r = 1; r <= rounds; r++)); do
    pc=$(get "$results" "r${r}_${2}_client_us"); ps=$(get "$results" "r${r}_${2}_server_us")
    lc=$(get "$results" "r${r}_${3}_client_us"); ls=$(get "$results" "r${r}_${3}_server_us")
    awk -v pc="$pc" -v ps="$ps" -v lc="$lc" -v ls="$ls" -v part="$1" 'BEGIN {
      p = part == "client" ? pc : part == "server" ? ps : pc + ps
      l = part == "client" ? lc : part == "server" ? ls : lc + ls
      printf "%.3f ", (l > 0 ? p / l : 0) }'
  done
}
# ratio_*: the program against the raw loop; qt_ratio_*: the Qt loop against
# the raw loop (what Qt's event loop costs a tick); program_qt_ratio_*: the
# program against the Qt loop (what the fan's code adds to Qt's).
for pairing in ":program:loop" "qt_:qtloop:loop" "program_qt_:program:qtloop"; do
  IFS=: read -r prefix measured against <<< "$pairing"
  for part in total client server; do
    put "${prefix}ratio_$part" "$(ratios "$part" "$measured" "$against" | median | awk '{ printf "%.2f", $1 }')"
    put "${prefix}ratio_${part}_range" "$(ratios "$part" "$measured" "$against" | range | awk -F- '{ printf "%.2f-%.2f", $1, $2 }')"
  done
done
put speed0_rate "$(get "$results" program_rate)"
# The share of one CPU at speed 0: the program's and its server's CPU a tick
# times the ticks a second.
put speed0_share_pct "$(awk -v t="$(get "$results" program_total_us)" -v r="$(get "$results" program_rate)" \
  'BEGIN { printf "%.2f", t * r / 1e4 }')"
put speed0_client_share_pct "$(awk -v t="$(get "$results" program_client_us)" -v r="$(get "$results" program_rate)" \
  'BEGIN { printf "%.2f", t * r / 1e4 }')"

# How the program's ticks are spaced, from a round's watch.
put speed0_period_ms "$(get "$work/r1-program" mean_period_ms)"
put speed0_max_gap_ms "$(get "$work/r1-program" max_gap_ms)"

# The writes to the server per tick: the writes strace sees in 3 s, over the
# ticks of 3 s at the rate measured (the pace is the timer's, strace or not).
writes_per_tick() {  # pid, file, ticks a second
  timeout 3 strace -f -qq -e trace=writev,sendmsg -p "$1" -o "$2" 2>/dev/null || true
  awk -v rate="$3" '/writev\(|sendmsg\(/ { w++ } END { printf "%.2f", (rate > 0 ? w / (3 * rate) : 0) }' "$2"
}
put program_writes_per_tick "$(writes_per_tick "$brizel" "$work/strace-program" "$(get "$results" program_rate)")"

left=$((memory_seconds - ($(date +%s) - began)))
[ "$left" -gt 0 ] && sleep "$left"
wait "$sampler" || true
kill -0 "$brizel" 2>/dev/null || { echo "x11_bench: brizel ended during the run" >&2; exit 1; }
stop "$brizel"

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

if [ "$speed0_only" = 1 ]; then
  if [ -n "$out" ]; then cp "$results" "$out"; else cat "$results"; fi
  exit 0
fi

# --- 2. requests, events and writes per tick ---------------------------------
# A display number that no server uses, for xtrace's pretend display.
free_display() {
  local n
  for n in $(seq 140 240); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
  done
  return 1
}
# xtrace's log of a client run for about 7 s: requests and events per tick,
# a tick being one SHAPE Rectangles request, counted after the first 100.
traced() {  # name, command...
  local name="$1" fake; shift
  fake=$(free_display)
  xtrace -n -d "$display_program" -D ":$fake" -o "$work/xtrace-$name" -- "$@" >/dev/null 2>&1 &
  local tracer=$!
  started+=("$tracer")
  sleep 7
  pkill -P "$tracer" 2>/dev/null || true
  stop "$tracer"
  awk '/SHAPE-Request\(129,1\): Rectangles/ { s++ }
       s > 100 && /^[0-9]+:<:/ { q++; if (/Rectangles/) t++; last_q = q; last_t = t; ev_at = e }
       s > 100 && /^[0-9]+:>:/ && /Event/ { e++ }
       END { if (last_t > 1) printf "%.2f %.2f", (last_q - 1) / (last_t - 1), ev_at / (last_t - 1) }' \
    "$work/xtrace-$name"
}
echo "x11_bench: requests per tick (xtrace)" >&2
prepare_brizel 0 -traced
read -r q e <<< "$(cd "$dir" && traced program ./fanbench "${scale_args[@]}")"
put program_requests_per_tick "${q:-}"
put program_events_per_tick "${e:-}"
read -r q e <<< "$(traced loop "$raw_bin" --seconds 6.5 --period 10 "${scale_args[@]}")"
put loop_requests_per_tick "${q:-}"
put loop_events_per_tick "${e:-}"
DISPLAY=$display_loop "$raw_bin" --seconds 4 --period 10 "${scale_args[@]}" >/dev/null &
raw=$!
started+=("$raw")
sleep 0.5
put loop_writes_per_tick "$(writes_per_tick "$raw" "$work/strace-loop" 100)"
stop "$raw"

# --- 3. the pace at speeds 1, 2, 3 ------------------------------------------
# The tick's own time, from speed 0: its period beyond the floor's 10 ms.
tick_ms=$(awk -v p="$(get "$results" speed0_period_ms)" 'BEGIN { t = p - 10; printf "%.4f", (t > 0 ? t : 0) }')
put tick_own_ms "$tick_ms"
for speed in 1 2 3; do
  echo "x11_bench: speed $speed" >&2
  start_brizel "$speed"
  watch "$brizel" "$work/speed$speed" "$brizel" "$xvfb"
  stop "$brizel"
  put "speed${speed}_share_pct" "$(awk -v a="$(get "$work/speed$speed" "cpu_ms_$brizel")" \
    -v b="$(get "$work/speed$speed" "cpu_ms_$xvfb")" 'BEGIN { printf "%.2f", (a + b) / 100 }')"
  put "speed${speed}_client_share_pct" "$(awk -v a="$(get "$work/speed$speed" "cpu_ms_$brizel")" \
    'BEGIN { printf "%.2f", a / 100 }')"
  interval=$((speed == 1 ? 20 : speed == 2 ? 40 : 80))
  period=$(get "$work/speed$speed" mean_period_ms)
  put "speed${speed}_period_ms" "$period"
  put "speed${speed}_nominal_ms" "$(awk -v i="$interval" -v t="$tick_ms" 'BEGIN { printf "%.3f", i + t }')"
  put "speed${speed}_deviation_pct" "$(awk -v p="$period" -v i="$interval" -v t="$tick_ms" \
    'BEGIN { printf "%+.2f", 100 * (p - (i + t)) / (i + t) }')"
done

# --- 4. the power off: nothing wakes the program -----------------------------
# Every thread's context switches (each wake-up from a wait makes one), over
# 10 s once the program has settled.
context_switches() {  # pid
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
echo "x11_bench: the power off" >&2
start_brizel 0 -off 4
sleep 3
before=$(context_switches "$brizel")
sleep 10
after=$(context_switches "$brizel")
kill -0 "$brizel" 2>/dev/null || { echo "x11_bench: brizel ended with the power off" >&2; exit 1; }
put off_threads "$(ls /proc/"$brizel"/task | wc -l)"
stop "$brizel"
put off_wakeups_10s $((after - before))

if [ -n "$out" ]; then cp "$results" "$out"; else cat "$results"; fi
