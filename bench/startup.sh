#!/usr/bin/env bash
# Start-up time (exec to the title window's first painted frame, and to its mapping), the CPU
# time of all threads to that frame, and resident memory a second after start, for the program
# and for a minimal Qt 6 Widgets program showing one empty window, under Xvfb without a window
# manager. Each turn starts each program twice: once killed at its first frame (its CPU time),
# once left for a second (its memory); the times to the frame are taken from both. Builds of
# other commits given after RUNS (their build folders) are run in the same turns, for a before
# and after of a change. STRESS=N runs `stress -c N` (package stress) meanwhile, a load of N
# busy processes on top of the machine's own.
# usage: [STRESS=N] bench/startup.sh [BUILD_DIR] [RUNS, default 15] [OTHER_BUILD_DIR...]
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

if [ -n "${STRESS:-}" ]; then
  command -v stress >/dev/null || { echo "startup.sh: STRESS needs stress (apt-get install stress)" >&2; exit 1; }
  stress -c "$STRESS" >/dev/null 2>&1 &
  stress_pid=$!
  trap 'kill "$stress_pid"; stop_x_session; rm -rf "$work"' EXIT
  sleep 1
fi

# probe NAME TITLE PROGRAM: appends "painted_ms mapped_ms cpu_ms" to NAME.cpu and
# "painted_ms mapped_ms kb" to NAME.mem
probe() {
  "$build/bench/bench_startup_probe" --cpu "$2" "$3" 2>/dev/null |
    sed -E 's/startup_ms=([0-9.]+) mapped_ms=([0-9.]+) cpu_ms=([0-9.]+)/\1 \2 \3/' >>"$1.cpu"
  "$build/bench/bench_startup_probe" "$2" "$3" 2>/dev/null |
    sed -E 's/startup_ms=([0-9.]+) mapped_ms=([0-9.]+) rss_kb=([0-9]+)/\1 \2 \3/' >>"$1.mem"
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
times() { cat "$1.cpu" "$1.mem" | cut -d' ' -f"$2" | median; } # NAME COLUMN, from both runs
cpu() { cut -d' ' -f3 "$1.cpu" | median; }
memory() { cut -d' ' -f3 "$1.mem" | median; }

load_before=$(cut -d' ' -f1 /proc/loadavg)
# Interleaved, so a busy moment of the machine falls on both alike.
for _ in $(seq 1 "$runs"); do
  probe floor 'Minimal' "$build/bench/bench_minimal_qt"
  probe prog 'Mirvane ' "$work/mirvane"
  for i in "${!others[@]}"; do
    (cd "other$i" && probe "../other$i" 'Mirvane ' ./mirvane)
  done
done
row() { # LABEL FIGURE [COLUMN]
  local f p
  f=$("$2" floor ${3:-}); p=$("$2" prog ${3:-})
  printf '%-38s %12s %12s %8.2f\n' "$1" "$f" "$p" "$(echo "$p / $f" | bc -l)"
}
printf '%-38s %12s %12s %8s\n' "median of $runs interleaved turns" "minimal Qt" "mirvane" "ratio"
row "exec to first painted frame (ms)" times 1
row "exec to window mapped (ms)" times 2
row "CPU, all threads, to first frame (ms)" cpu
row "resident memory after 1 s (KiB)" memory
echo "goal: CPU and time to the first painted frame within 1.3x, memory within 1.3x"
for i in "${!others[@]}"; do
  printf '%s, same turns: first painted frame %s ms, window mapped %s ms, CPU %s ms, memory %s KiB\n' \
    "${others[i]}" "$(times "other$i" 1)" "$(times "other$i" 2)" "$(cpu "other$i")" "$(memory "other$i")"
done
echo "load average (1 min) before and after: $load_before $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores${STRESS:+, with stress -c $STRESS}"
