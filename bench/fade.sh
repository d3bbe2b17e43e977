#!/usr/bin/env bash
# The title window's fade: the processor time of the program (all its threads) from 1 to 7 s
# after its start, under Xvfb with openbox, without a compositor and with xcompmgr, next to a
# minimal Qt 6 Widgets program showing one empty window over the same seconds, in turns.
# usage: bench/fade.sh [BUILD_DIR] [TURNS, default 3]
set -euo pipefail
build=$(readlink -f "${1:-build}")
turns=${2:-3}
here=$(dirname "$(readlink -f "$0")")
source "$here/../testing/xsession.sh"
start_x_session
work=$(mktemp -d)
trap 'stop_process "${compositor:-}"; stop_x_session; rm -rf "$work"' EXIT
cp "$build/mirvane" "$work/"
cd "$work"
ticks_per_second=$(getconf CLK_TCK)

# cpu PROGRAM...: per cent of one core the program used from 1 to 7 s after its start.
cpu() {
  "$@" >/dev/null 2>&1 &
  local pid=$! t0 t1
  sleep 1
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 6
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v d=$((t1 - t0)) -v hz="$ticks_per_second" 'BEGIN {printf "%.1f", 100 * d / hz / 6}'
}

echo "CPU from 1 to 7 s after start, % of one core (load $(cut -d' ' -f1 /proc/loadavg)):"
for _ in $(seq 1 "$turns"); do
  plain=$(cpu ./mirvane)
  floor=$(cpu "$build/bench/bench_minimal_qt")
  if command -v xcompmgr >/dev/null; then
    xcompmgr >/dev/null 2>&1 &
    compositor=$!
    sleep 0.5
    composited=$(cpu ./mirvane)
    floor_composited=$(cpu "$build/bench/bench_minimal_qt")
    stop_process "$compositor"
    compositor=""
  else
    composited="-" floor_composited="-"
  fi
  echo "  no compositor: program $plain, empty Qt window $floor; xcompmgr: program $composited, empty Qt window $floor_composited"
done
