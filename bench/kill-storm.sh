#!/usr/bin/env bash
# The settings file under a storm of kills: 1,000 writers killed with SIGKILL mid-save.
# Usage: bench/kill-storm.sh [build dir, default build] [kills, default 1000]
set -euo pipefail
build=$(readlink -f "${1:-build}")
"$build/bench/bench_kill_storm" "$build/testing/ini_file_writer" "${2:-1000}"
