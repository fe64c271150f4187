#!/usr/bin/env bash
# Every benchmark of the spinning fan, and one table of the figures.
#
#   bench/run_all.sh [--long] [--pin] [--rounds N] [--build DIR] [--no-wine]
#
# Builds what is missing (with the linux preset, in build/linux, unless
# --build names another build folder), runs the sim benchmark of the tick
# (time and allocations per tick), then bench/x11_bench.sh on X servers of
# its own, then bench/wine_bench.sh (brizel.exe's pace under Wine, built with
# the windows-tests preset; --no-wine leaves it out), and prints a markdown
# table: figure, target, pass or fail. The speed-0 figures are taken again at
# scale 2, the loop doing the same work at that scale. About 5 minutes;
# --long samples the memory over 10 minutes instead of 1; --pin and --rounds
# go to x11_bench.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build=""
wine=1
long=()   # what goes on to x11_bench.sh
shared=() # what goes on to its run at scale 2 as well
long_run=""
while [ $# -gt 0 ]; do
  case "$1" in
    --long) long+=("$1"); long_run=1 ;;
    --pin) long+=("$1"); shared+=("$1") ;;
    --rounds) long+=(--rounds "$2"); shared+=(--rounds "$2"); shift ;;
    --build) build="$2"; shift ;;
    --no-wine) wine="" ;;
    *) echo "usage: $0 [--long] [--pin] [--rounds N] [--build DIR] [--no-wine]" >&2; exit 2 ;;
  esac
  shift
done

say() { echo "run_all: $*" >&2; }
work="$(mktemp -d /tmp/fanbench-all.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# --- build --------------------------------------------------------------------
. "$root/tests/lib/jobs.sh"
if [ -z "$build" ]; then
  build="$root/build/linux"
  say "configuring $build (the linux preset)"
  (cd "$root" && cmake --preset linux) > "$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; exit 1; }
fi
targets=(brizel)
for t in sim_tick_bench x11_shape_watch raw_xcb_loop qt_tick_loop; do
  ninja -C "$build" -t targets all 2>/dev/null | grep "^$t:" >/dev/null && targets+=("$t")
done
say "building ${targets[*]}"
cmake --build "$build" -j "$BRIZEL_JOBS" --target "${targets[@]}" > "$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; exit 1; }

results="$work/results"
: > "$results"
status=0

# --- the tick on the sim platform ----------------------------------------------
if [ -x "$build/bench/sim_tick_bench" ]; then
  say "sim benchmark"
  if "$build/bench/sim_tick_bench" --benchmark_min_time=0.5 \
      --benchmark_out="$work/sim.json" --benchmark_out_format=json > "$work/sim.log" 2>&1; then
    # Each benchmark's figures, as key=value lines.
    python3 - "$work/sim.json" >> "$results" <<'PY'
import json, sys
keys = ("cpu_time", "time_unit", "allocs_per_tick", "allocs_per_step", "error_message")
for bench in json.load(open(sys.argv[1]))["benchmarks"]:
    for key in keys:
        if key in bench:
            print(f"sim_{bench['name']}_{key}={bench[key]}")
PY
  else
    cat "$work/sim.log" >&2
    status=1
  fi
else
  say "sim_tick_bench is not built (no Google Benchmark)"
fi

# --- the real program under Xvfb -------------------------------------------------
if [ -x "$build/bench/x11_shape_watch" ] && command -v Xvfb >/dev/null; then
  say "X11 measurements (about two minutes${long_run:+; the long memory run takes ten})"
  if "$here/x11_bench.sh" --build "$build" --out "$work/x11" "${long[@]}"; then
    cat "$work/x11" >> "$results"
  else
    status=1
  fi
  # At scale 2 (a HiDPI screen): speed 0 against the loop doing the same work at that scale.
  say "X11 measurements at scale 2 (about a minute)"
  if "$here/x11_bench.sh" --build "$build" --out "$work/x11-scale2" --scale 2 --speed0-only \
      "${shared[@]}"; then
    sed 's/^/scale2_/' "$work/x11-scale2" >> "$results"
  else
    status=1
  fi
else
  say "the X11 measurements need Xvfb and the bench tools built with xcb and xcb-shape"
fi

# --- brizel.exe under Wine ----------------------------------------------------------
if [ -n "$wine" ]; then
  say "brizel.exe's pace under Wine (about a minute, more for its first build)"
  if "$here/wine_bench.sh" --out "$work/wine" > "$work/wine.log" 2>&1; then
    cat "$work/wine" >> "$results"
  else
    tail -n 30 "$work/wine.log" >&2
    status=1
  fi
fi

# --- the table -------------------------------------------------------------------
get() { sed -n "s/^$1=//p" "$results" | tail -n 1; }
# pass or FAIL for: value, comparison (le, ge, abs_le), limit; "—" when unmeasured.
verdict() {
  [ -z "$1" ] && { echo "—"; return; }
  awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN {
    a = v < 0 ? -v : v
    ok = (op == "le" && v <= l) || (op == "ge" && v >= l) || (op == "abs_le" && a <= l)
    print (ok ? "pass" : "FAIL") }'
}
or_dash() { if [ -n "$1" ]; then echo "$1"; else echo "—"; fi; }

echo
echo "| Measure | Figure | Target | Result |"
echo "|---|---|---|---|"
for bm in Timer2Tick:tick:"Timer2 tick at speed 0 (sim)" \
          Timer1SpinDownTick:tick:"Timer1 tick in a spin-down (sim)" \
          BaseDragStep:step:"base drag step, Move_Head twice (sim)"; do
  name="${bm%%:*}"; rest="${bm#*:}"; per="${rest%%:*}"; label="${rest#*:}"
  err=$(get "sim_BM_${name}_error_message")
  allocs=$(get "sim_BM_${name}_allocs_per_${per}")
  cpu=$(get "sim_BM_${name}_cpu_time")
  unit=$(get "sim_BM_${name}_time_unit")
  if [ -n "$err" ]; then
    echo "| $label | error: $err | 0 allocations per $per | FAIL |"
  elif [ -n "$allocs" ]; then
    figure=$(awk -v c="$cpu" -v u="$unit" -v a="$allocs" \
      'BEGIN { printf "%.0f %s, %g allocations per '"$per"'", c, u, a }')
    echo "| $label | $figure | 0 allocations per $per | $(verdict "$allocs" le 0) |"
  else
    echo "| $label | not run | 0 allocations per $per | — |"
  fi
done

rate=$(get speed0_rate)
# 92 to 104: the 10 ms floor, a tick or two late now and then.
in_pace() {  # rate
  [ -z "$1" ] && { echo "—"; return; }
  awk -v v="$1" 'BEGIN { print (v >= 92 && v <= 104 ? "pass" : "FAIL") }'
}
echo "| outline changes per second at speed 0, 1 ms asked, 10 ms floor (ShapeNotify, 10 s) | $(or_dash "$rate") | 92–104 | $(in_pace "$rate") |"
# The three ratio rows, from the figures under `prefix`.
ratio_rows() {  # prefix, label, note
  local part name rest limit label ratio
  for part in total:1.15:"program + server" client:1.3:"client alone" server:1.1:"X server alone"; do
    name="${part%%:*}"; rest="${part#*:}"; limit="${rest%%:*}"; label="${rest#*:}"
    ratio=$(get "${1}ratio_$name")
    echo "| $2, $label $3 | $(or_dash "$ratio") ($(get "${1}ratio_${name}_range")) | ≤ $limit | $(verdict "$ratio" le "$limit") |"
  done
}
# The same ratios without a target: the two loops, and the program against Qt's loop.
ratio_notes() {  # prefix, label
  local part name label ratio
  for part in total:"program + server" client:"client alone" server:"X server alone"; do
    name="${part%%:*}"; label="${part#*:}"
    ratio=$(get "${1}ratio_$name")
    echo "| $2, $label (median; range over the rounds) | $(or_dash "$ratio") ($(get "${1}ratio_${name}_range")) | — | — |"
  done
}
per_tick() {  # name
  echo "$(get "${1}_client_us") + $(get "${1}_server_us") = $(get "${1}_total_us") µs"
}
if [ -n "$(get program_total_us)" ]; then
  rounds=$(sed -n 's/^r\([0-9]*\)_program_rate=.*/\1/p' "$results" | tail -n 1)
  requests() {  # name
    echo "$(or_dash "$(get "${1}_requests_per_tick")") requests, $(or_dash "$(get "${1}_writes_per_tick")") writes, $(or_dash "$(get "${1}_events_per_tick")") events a tick"
  }
  echo "| CPU per tick at speed 0, brizel: client + its X server (median of $rounds rounds) | $(per_tick program); $(requests program) | — | — |"
  echo "| CPU per tick, raw XCB loop doing a tick's work every 10 ms, beside it: client + server | $(per_tick loop); $(requests loop); $(get loop_rate) ticks/s | — | — |"
  echo "| CPU per tick, the same work with its ticks through Qt's event loop (bench/qt_tick_loop), beside them: client + server | $(per_tick qtloop); $(get qtloop_rate) ticks/s | — | — |"
  echo "| CPU per outline change, oneko -time 1000 beside them (for scale): client + server | $(per_tick oneko); $(get oneko_rate) changes/s | — | — |"
  ratio_rows "" "CPU ratio brizel : raw loop" "(median; range over the rounds)"
  ratio_notes qt_ "CPU ratio Qt loop : raw loop"
  ratio_notes program_qt_ "CPU ratio brizel : Qt loop"
else
  echo "| CPU per tick, brizel : raw loop | — | ≤ 1.15 | — |"
fi
wine_best=$(get wine_speed0_best_rate)
if [ -n "$wine_best" ]; then
  wine_verdict=$(awk -v b="$wine_best" -v u="$(get wine_speed0_outlines_of_no_frame)" \
    'BEGIN { print (b <= 104 && b >= 80 && u == 0 ? "pass" : "FAIL") }')
  echo "| under Wine: outline changes per second at speed 0, best of $(get wine_speed0_windows) windows of 3 s (median, least) | $wine_best ($(get wine_speed0_median_rate), $(get wine_speed0_least_rate)) | best 80–104, no outline of no frame | $wine_verdict |"
elif [ -n "$wine" ]; then
  echo "| under Wine: outline changes per second at speed 0 | — | 80–104 | — |"
fi
rate2=$(get scale2_speed0_rate)
echo "| at scale 2: outline changes per second at speed 0 (10 s) | $(or_dash "$rate2") | 92–104 | $(in_pace "$rate2") |"
if [ -n "$(get scale2_program_total_us)" ]; then
  echo "| at scale 2: CPU per tick at speed 0, brizel and the raw loop at scale 2: client + server | $(per_tick scale2_program); loop $(per_tick scale2_loop) | — | — |"
  ratio_rows scale2_ "at scale 2: CPU ratio brizel : raw loop" "(median; range over the rounds)"
  ratio_notes scale2_qt_ "at scale 2: CPU ratio Qt loop : raw loop"
  ratio_notes scale2_program_qt_ "at scale 2: CPU ratio brizel : Qt loop"
fi
tick=$(get tick_own_ms)
for s in 1 2 3; do
  period=$(get "speed${s}_period_ms"); dev=$(get "speed${s}_deviation_pct")
  nominal=$(get "speed${s}_nominal_ms")
  if [ -n "$period" ]; then
    figure="$period ms vs $nominal ms ($dev %)"
  else
    figure="—"
  fi
  echo "| mean tick period at speed $s (nominal: interval + ${tick:-?} ms, the speed-0 period beyond 10 ms) | $figure | within 3 % | $(verdict "$dev" abs_le 3) |"
done
# The share of one CPU, program and its X server (the program alone).
share0=$(get speed0_share_pct); share3=$(get speed3_share_pct)
[ -n "$share0" ] && echo "| share of one CPU at speed 0 (最強), program + X server (program alone) | $share0 % ($(get speed0_client_share_pct) %) | — | — |"
[ -n "$share3" ] && echo "| share of one CPU at speed 3 (弱), program + X server (program alone) | $share3 % ($(get speed3_client_share_pct) %) | — | — |"
wakeups=$(get off_wakeups_10s)
if [ -n "$wakeups" ]; then
  echo "| wake-ups of the program with the power off, 10 s, all $(get off_threads) threads | $wakeups | 0 | $(verdict "$wakeups" le 0) |"
fi
mstart=$(get memory_start_kb); mend=$(get memory_end_kb); mmax=$(get memory_max_kb)
slope=$(get memory_slope_kb_per_min); msecs=$(get memory_seconds)
if [ -n "$mmax" ]; then
  echo "| private dirty memory over $msecs s (start / end / max) | $mstart / $mend / $mmax kB | < 4096 kB | $(verdict "$mmax" le 4095) |"
  growth=$(awk -v s="$slope" 'BEGIN { printf "%.1f", s * 10 }')
  echo "| private dirty memory slope | $slope kB/min ($growth kB per 10 min) | flat: grows ≤ 100 kB per 10 min | $(verdict "$growth" le 100) |"
else
  echo "| private dirty memory | — | < 4096 kB, flat | — |"
fi
echo
series=$(get memory_series)
[ -n "$series" ] && echo "Private dirty memory every 10 s (kB): $series" && echo
echo "Machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1); $(date -u '+%Y-%m-%d %H:%M UTC')"
exit "$status"
