#!/usr/bin/env bash
# Runs every benchmark with the build directory given (default build), and a minute of fuzzing
# for each fuzz target.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
build="${1:-build}"
for script in startup fade stimulation wayland-overlay player kill-storm; do
  echo "== $script"
  "$here/$script.sh" "$build"
done
echo "== fuzz (60 s per target)"
"$here/fuzz.sh" 60
