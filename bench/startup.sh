#!/usr/bin/env bash
# Start-up time (exec to the title window mapped) and resident memory a second after start,
# for the program and for a minimal Qt 6 Widgets program, under Xvfb without a window manager.
# usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(readlink -f "${1:-build}")
runs=${2:-10}
here=$(dirname "$(readlink -f "$0")")
NO_WM=1 source "$here/../tests/e2e/xsession.sh"
NO_WM=1 start_x_session
work=$(mktemp -d)
trap 'stop_x_session; rm -rf "$work"' EXIT
cp "$build/mirvane" "$work/"
cd "$work"

probe() { # TITLE PROGRAM -> prints "ms kb"
  "$build/bench/bench_startup_probe" "$1" "$2" 2>/dev/null | sed -E 's/startup_ms=([0-9.]+) rss_kb=([0-9]+)/\1 \2/'
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# Interleaved, so a busy moment of the machine falls on both alike.
for _ in $(seq 1 "$runs"); do
  probe 'Minimal' "$build/bench/bench_minimal_qt" >>floor.txt
  probe 'Mirvane ' "$work/mirvane" >>prog.txt
done
f_ms=$(cut -d' ' -f1 floor.txt | median); f_kb=$(cut -d' ' -f2 floor.txt | median)
p_ms=$(cut -d' ' -f1 prog.txt | median); p_kb=$(cut -d' ' -f2 prog.txt | median)
printf '%-28s %14s %14s %8s\n' "median of $runs runs" "minimal Qt" "mirvane" "ratio"
printf '%-28s %14s %14s %8.2f\n' "start-up to mapped (ms)" "$f_ms" "$p_ms" "$(echo "$p_ms / $f_ms" | bc -l)"
printf '%-28s %14s %14s %8.2f\n' "resident memory (KiB)" "$f_kb" "$p_kb" "$(echo "$p_kb / $f_kb" | bc -l)"
echo "goal: both ratios within 1.5"
