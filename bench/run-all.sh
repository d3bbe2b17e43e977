#!/usr/bin/env bash
# Runs every benchmark script of this folder with the build directory given (default build).
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
build="${1:-build}"
for script in "$here"/*.sh; do
  [ "$(basename "$script")" = run-all.sh ] && continue
  echo "== $(basename "$script")"
  "$script" "$build"
done
