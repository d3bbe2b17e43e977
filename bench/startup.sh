#!/usr/bin/env bash
# Start-up time (exec to the title window's first painted frame, and to its mapping) and
# resident memory a second after start, for the program and for a minimal Qt 6 Widgets
# program showing one empty window, under Xvfb without a window manager. Builds of other
# commits given after RUNS (their build folders) are run in the same turns, for a before and
# after of a change.
# usage: bench/startup.sh [BUILD_DIR] [RUNS, default 15] [OTHER_BUILD_DIR...]
set -euo pipefail
build=$(readlink -f "${1:-build}")
runs=${2:-15}
others=("${@:3}")
here=$(dirname "$(readlink -f "$0")")
NO_WM=1 source "$here/../testing/xsession.sh"
NO_WM=1 start_x_session
work=$(mktemp -d)
trap 'stop_x_session; rm -rf "$work"' EXIT
cp "$build/mirvane" "$work/"
for i in "${!others[@]}"; do
  mkdir -p "$work/other$i"
  cp "${others[i]}/mirvane" "$work/other$i/"
done
cd "$work"

probe() { # TITLE PROGRAM -> prints "painted_ms mapped_ms kb"
  "$build/bench/bench_startup_probe" "$1" "$2" 2>/dev/null |
    sed -E 's/startup_ms=([0-9.]+) mapped_ms=([0-9.]+) rss_kb=([0-9]+)/\1 \2 \3/'
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
column() { cut -d' ' -f"$2" "$1" | median; }

load_before=$(cut -d' ' -f1 /proc/loadavg)
# Interleaved, so a busy moment of the machine falls on both alike.
for _ in $(seq 1 "$runs"); do
  probe 'Minimal' "$build/bench/bench_minimal_qt" >>floor.txt
  probe 'Mirvane ' "$work/mirvane" >>prog.txt
  for i in "${!others[@]}"; do
    (cd "other$i" && probe 'Mirvane ' ./mirvane) >>"other$i.txt"
  done
done
row() { # LABEL COLUMN
  local f p
  f=$(column floor.txt "$2"); p=$(column prog.txt "$2")
  printf '%-34s %12s %12s %8.2f\n' "$1" "$f" "$p" "$(echo "$p / $f" | bc -l)"
}
printf '%-34s %12s %12s %8s\n' "median of $runs interleaved runs" "minimal Qt" "mirvane" "ratio"
row "exec to first painted frame (ms)" 1
row "exec to window mapped (ms)" 2
row "resident memory after 1 s (KiB)" 3
echo "goal: first painted frame within 1.5x, memory within 1.4x"
for i in "${!others[@]}"; do
  printf '%s, same turns: first painted frame %s ms, window mapped %s ms, memory %s KiB\n' "${others[i]}" \
    "$(column "other$i.txt" 1)" "$(column "other$i.txt" 2)" "$(column "other$i.txt" 3)"
done
echo "load average (1 min) before and after: $load_before $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores"
