#!/usr/bin/env bash
# Two or more builds of the program at speed 0, side by side: each on an Xvfb
# of its own, each client and each server pinned to a CPU of its own, all at
# the same time, so that a change is measured against what it changes under
# the same load.
#
#   bench/side_by_side.sh [--rounds N] [--build DIR] [--desktop D] PROGRAM PROGRAM...
#
# --desktop starts a window manager on each server, on a CPU of its own, and
# counts its CPU (and its compositor's) beside the client's and the
# server's: openbox, openbox-picom, mutter, kwin (as the tests start them).
#
# A PROGRAM may be given as VAR=VALUE:PATH to run it with VAR set, for the
# same build drawn two ways (BRIZEL_SURFACE=argb:build/linux/programs/linux/brizel),
# and with its arguments after the path, in one word: a yardstick beside the
# program ("build/linux/bench/raw_xcb_loop --argb-input --seconds 1000"), its
# window at its own place, off the pointer as the fan's head is.
#
# Per round and program: the client's CPU and its X server's per outline
# change (10 s, after 2 s of warm-up), the outline changes a second, and what
# the whole costs a second (% of a core); then each program's median and its
# ratio to the first program's, round by round, an outline change and a
# second. Where a compositor draws fewer frames than the fan steps, the fan
# changes its outline less often: a second is then the measure of what a
# user pays.
# --build names the build holding bench/x11_shape_watch (default build/linux, the linux preset's).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../tests/lib/xvfb.sh"
build="$here/../build/linux"
rounds=5
desktop=
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --desktop) desktop="$2"; shift 2 ;;
    --) shift; break ;;
    -*) echo "usage: $0 [--rounds N] [--build DIR] [--desktop D] PROGRAM PROGRAM..." >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { echo "usage: $0 [--rounds N] [--build DIR] [--desktop D] PROGRAM PROGRAM..." >&2; exit 2; }
watch_bin="$(cd "$build" && pwd)/bench/x11_shape_watch"
[ -x "$watch_bin" ] || { echo "side_by_side: $watch_bin is not built" >&2; exit 1; }
ncpu=$(nproc)
per=2; [ -n "$desktop" ] && per=3
[ "$ncpu" -ge $((per * $#)) ] || { echo "side_by_side: needs $per CPUs a program" >&2; exit 1; }

work="$(mktemp -d /tmp/fanbench-sbs.XXXXXX)"
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  # The desktops, each a process group of its own (started from a subshell).
  for p in $(cat "$work/desktop_groups" 2>/dev/null); do kill -- "-$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Each program runs as a copy named fanbench (see x11_bench.sh), its client
# on CPU ncpu-1-per*i, its server on ncpu-2-per*i, its desktop on ncpu-3-per*i.
programs=("$@") clients=() servers=() displays=() desktops=()
cpu_of() { echo $((ncpu - 1 - $2 - per * $1)); }  # program, 0 client 1 server 2 desktop

# start_desktop I DISPLAY: the window manager (and compositor) of program I;
# prints the pids whose CPU counts as the desktop's.
start_desktop() {
  local i=$1 d=$2 home="$work/desk$1" cpu pid counted=""
  cpu=$(cpu_of "$i" 2)
  mkdir -p "$home/runtime"; chmod 700 "$home/runtime"
  local env=(env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$d")
  case "$desktop" in
    openbox | openbox-picom)
      setsid "${env[@]}" taskset -c "$cpu" openbox --sm-disable >"$home/log" 2>&1 &
      pid=$!; echo "$pid" >> "$work/desktop_groups"; counted="$pid"
      sleep 1
      if [ "$desktop" = openbox-picom ]; then
        setsid "${env[@]}" taskset -c "$cpu" picom --backend xrender -c --config /dev/null >"$home/picom.log" 2>&1 &
        pid=$!; echo "$pid" >> "$work/desktop_groups"; counted="$counted $pid"
      fi ;;
    mutter | kwin)
      local wm=(mutter --x11 --replace) name=mutter
      [ "$desktop" = kwin ] && wm=(env QT_QPA_PLATFORM=xcb kwin_x11 --replace) name=kwin_x11
      setsid "${env[@]}" taskset -c "$cpu" dbus-run-session -- "${wm[@]}" >"$home/log" 2>&1 &
      pid=$!; echo "$pid" >> "$work/desktop_groups"
      for _ in $(seq 100); do counted=$(pgrep -s "$pid" -x "$name" || true); [ -n "$counted" ] && break; sleep 0.2; done ;;
    *) echo "side_by_side: no desktop $desktop" >&2; exit 2 ;;
  esac
  [ -n "$counted" ] || { echo "side_by_side: $desktop did not start" >&2; exit 1; }
  sleep 3  # composited and managing
  echo "$counted"
}
i=0
for given in "$@"; do
  program=$given setting= args=
  case "$given" in
    *=*:*) setting=${given%%:*}; program=${given#*:} ;;
  esac
  case "$program" in
    *" "*) args=${program#* }; program=${program%% *} ;;
  esac
  [ -x "$program" ] || { echo "side_by_side: $program is not a program" >&2; exit 1; }
  xvfb_start "$work" 1024x768x24 taskset -c "$(cpu_of "$i" 1)" || exit 1
  pids+=("$XVFB_PID"); servers+=("$XVFB_PID")
  displays+=("$XVFB_DISPLAY")
  if [ -n "$desktop" ]; then desktops+=("$(start_desktop "$i" "$XVFB_DISPLAY")"); else desktops+=(""); fi
  # The pointer away from the fan, in a corner, as while a person works beside it.
  DISPLAY=$XVFB_DISPLAY xdotool mousemove 1020 764
  mkdir "$work/p$i"
  cp "$program" "$work/p$i/fanbench"
  printf '[FAN]\r\nPOWER=0\r\nSPEED=0\r\n[KUBI]\r\nSWITCH=0\r\nSTART=1\r\nEND=96\r\n' > "$work/p$i/fanbench.ini"
  (cd "$work/p$i" && DISPLAY=${displays[$i]} exec env $setting taskset -c "$(cpu_of "$i" 0)" ./fanbench $args) \
    >"$work/p$i/log" 2>&1 &
  pids+=($!); clients+=($!)
  i=$((i + 1))
done
count=$i

value() { sed -n "s/^$2=//p" "$1" | tail -n 1; }
for ((r = 1; r <= rounds; r++)); do
  # The CPUs go round the programs from round to round, so that no program
  # keeps a CPU that the machine's other work happens to slow.
  if [ "$r" -gt 1 ]; then
    for ((j = 0; j < count; j++)); do
      k=$(((j + r - 1) % count))
      taskset -a -c -p "$(cpu_of "$k" 0)" "${clients[$j]}" >/dev/null
      taskset -a -c -p "$(cpu_of "$k" 1)" "${servers[$j]}" >/dev/null
      for p in ${desktops[$j]}; do taskset -a -c -p "$(cpu_of "$k" 2)" "$p" >/dev/null; done
    done
  fi
  watchers=()
  for ((j = 0; j < count; j++)); do
    DISPLAY=${displays[$j]} "$watch_bin" --pid "${clients[$j]}" --seconds 10 --warmup 2 --wait 15 \
      --cpu "${clients[$j]}" --cpu "${servers[$j]}" $(for p in ${desktops[$j]}; do echo --cpu "$p"; done) \
      > "$work/r$r-$j" &
    watchers+=($!)
  done
  for w in "${watchers[@]}"; do wait "$w"; done
  line="round $r:"
  for ((j = 0; j < count; j++)); do
    f="$work/r$r-$j"
    desk_ms=0
    for p in ${desktops[$j]}; do desk_ms=$(awk -v a="$desk_ms" -v b="$(value "$f" "cpu_ms_$p")" 'BEGIN { print a + b }'); done
    # client, server and desktop µs a tick, outline changes a second
    read -r client server desk rate < <(awk -v c="$(value "$f" "cpu_ms_${clients[$j]}")" \
      -v s="$(value "$f" "cpu_ms_${servers[$j]}")" -v d="$desk_ms" -v n="$(value "$f" events)" \
      'BEGIN { printf "%.3f %.3f %.3f %.0f\n", 1000 * c / n, 1000 * s / n, 1000 * d / n, n / 10 }')
    echo "$client $server $desk" >> "$work/figures$j"
    # What the machine pays a second, whatever the outline changes: ms of CPU a second.
    awk -v c="$(value "$f" "cpu_ms_${clients[$j]}")" -v s="$(value "$f" "cpu_ms_${servers[$j]}")" \
      -v d="$desk_ms" -v t="$(value "$f" elapsed_s)" 'BEGIN { printf "%.3f\n", (c + s + d) / t }' >> "$work/persec$j"
    if [ -n "$desktop" ]; then
      line="$line  [$((j + 1))] $(printf '%.1f + %.1f + %.1f µs, %s/s, %.1f %% of a core' "$client" "$server" "$desk" "$rate" "$(awk -v v="$(tail -n 1 "$work/persec$j")" 'BEGIN { print v / 10 }')")"
    else
      line="$line  [$((j + 1))] $(printf '%.1f + %.1f µs, %s/s' "$client" "$server" "$rate")"
    fi
  done
  echo "$line"
done

# Medians, and each program's ratio to the first worked out round by round.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
for ((j = 0; j < count; j++)); do
  client=$(awk '{ print $1 }' "$work/figures$j" | median)
  server=$(awk '{ print $2 }' "$work/figures$j" | median)
  desk=$(awk '{ print $3 }' "$work/figures$j" | median)
  summary="[$((j + 1))] ${programs[$j]}: median client $client + server $server"
  [ -n "$desktop" ] && summary="$summary + $desktop $desk"
  summary="$summary µs an outline change, $(median < "$work/persec$j" | awk '{ printf "%.2f", $1 / 10 }') % of a core in all"
  if [ "$j" -gt 0 ]; then
    ratios=$(paste "$work/figures$j" "$work/figures0" |
      awk '{ print $1 / $4, $2 / $5, ($1 + $2 + $3) / ($4 + $5 + $6), ($6 > 0 ? $3 / $6 : 0) }')
    summary="$summary; to [1]: client $(awk '{ print $1 }' <<< "$ratios" | median | xargs printf '%.3f'),"
    summary="$summary server $(awk '{ print $2 }' <<< "$ratios" | median | xargs printf '%.3f'),"
    [ -n "$desktop" ] && summary="$summary $desktop $(awk '{ print $4 }' <<< "$ratios" | median | xargs printf '%.3f'),"
    summary="$summary total $(awk '{ print $3 }' <<< "$ratios" | median | xargs printf '%.3f') an outline change,"
    summary="$summary $(paste "$work/persec$j" "$work/persec0" | awk '{ print $1 / $2 }' | median | xargs printf '%.3f') a second"
  fi
  echo "$summary"
done
