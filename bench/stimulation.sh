#!/usr/bin/env bash
# The stimulation benchmarks on Xvfb with a window manager: flicker timing and CPU at
# 1280x1024 (without and with a compositor), then the JPEG show time at 1920x1080, then the
# mode start with a 10-minute sound.
# Usage: bench/stimulation.sh [build dir, default build] [seconds per mode, default 10]
set -euo pipefail
build=$(readlink -f "${1:-build}")
seconds="${2:-10}"
here=$(dirname "$(readlink -f "$0")")
source "$here/../tests/e2e/xsession.sh"
trap 'stop_x_session' EXIT

XVFB_SCREEN=1280x1024x24 start_x_session
"$build/bench/flicker_bench" "$seconds" "$seconds"
if command -v xcompmgr >/dev/null; then
  xcompmgr >/dev/null 2>&1 &
  compositor=$!
  sleep 0.5
  echo
  echo "With a compositor (xcompmgr), the overlay at opacity 100:"
  "$build/bench/flicker_bench" 0 "$seconds" | grep CPU
  kill "$compositor"
fi
stop_x_session

echo
XVFB_SCREEN=1920x1080x24 start_x_session
"$build/bench/jpeg_show_bench"

echo
work=$(mktemp -d)
trap 'stop_x_session; rm -rf "$work"' EXIT
"$build/bench/mode_start_bench" "$work"
