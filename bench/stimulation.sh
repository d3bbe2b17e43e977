#!/usr/bin/env bash
# The stimulation benchmarks on Xvfb with a window manager: flicker timing and CPU at
# 1280x1024 (without and with a compositor), the overlay's own blend next to a compositor's
# at 1280x1024, 1920x1080 and 3840x2160, then the JPEG show time at 1920x1080, then the mode
# start with a 10-minute sound. STRESS=N runs the overlay's part again under `stress -c N`
# (package stress), a load of N processes that never sleep.
# Usage: bench/stimulation.sh [build dir, default build] [seconds per mode and timing, default 30]
set -euo pipefail
build=$(readlink -f "${1:-build}")
seconds="${2:-30}"
here=$(dirname "$(readlink -f "$0")")
source "$here/../testing/xsession.sh"
# The benchmarks keep their settings file (trance.ini) and look for mode pictures in the
# working directory: a fresh one, not the caller's.
work=$(mktemp -d)
stress_group=
stop_stress() {
  [ -z "$stress_group" ] || kill -- -"$stress_group" 2>/dev/null || true
  stress_group=
}
trap 'stop_stress; stop_x_session; rm -rf "$work"' EXIT
cd "$work"
# The photosensitivity notice has been seen, so that a mode starts at its button.
printf '[safety]\nacknowledged=1\n' > trance.ini

XVFB_SCREEN=1280x1024x24 start_x_session
"$build/bench/flicker_bench" "$seconds" 10
if command -v xcompmgr >/dev/null; then
  xcompmgr >/dev/null 2>&1 &
  compositor=$!
  sleep 0.5
  echo
  echo "With a compositor (xcompmgr), the overlay at opacity 100:"
  "$build/bench/flicker_bench" 0 10 | grep CPU
  kill "$compositor"
fi
stop_x_session

overlay_at_each_size() {
  echo "load average (1 min) before: $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores${1:+, $1}"
  for size in 1280x1024 1920x1080 3840x2160; do
    XVFB_SCREEN=${size}x24 start_x_session
    "$build/bench/overlay_bench" 4 5 "$XVFB_PID"
    stop_x_session
  done
  echo "load average (1 min) after: $(cut -d' ' -f1 /proc/loadavg)"
}

echo
if command -v xcompmgr >/dev/null; then
  overlay_at_each_size
  if [ -n "${STRESS:-}" ]; then
    command -v stress >/dev/null || fail "STRESS needs stress (apt-get install stress)"
    # In a process group of its own: its workers go with it.
    setsid stress -c "$STRESS" >/dev/null 2>&1 &
    stress_group=$!
    sleep 1
    echo
    overlay_at_each_size "with stress -c $STRESS"
    stop_stress
  fi
else
  echo "SKIP the overlay's blend: xcompmgr, its reference, is not installed"
fi

echo
XVFB_SCREEN=1920x1080x24 start_x_session
"$build/bench/jpeg_show_bench"

echo
mkdir "$work/mode-start"
"$build/bench/mode_start_bench" "$work/mode-start"
