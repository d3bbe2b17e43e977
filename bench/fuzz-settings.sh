#!/usr/bin/env bash
# Fuzzes the settings file's reader and writer and the integer conversion with libFuzzer for
# a while, then reports how many inputs it tried and whether anything broke.
#   bench/fuzz-settings.sh [SECONDS]      (default 60; the build goes to build-fuzz/)
# Needs clang and its run-time libraries (Debian: clang libclang-rt-14-dev) and pkg-config.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}

command -v clang++ >/dev/null || { echo "fuzz-settings: clang++ not found (apt-get install clang libclang-rt-14-dev)" >&2; exit 2; }
# Built with clang directly, apart from the normal build: only the code under test, the
# fuzzer and the sanitizers, against QtCore.
mkdir -p "$build"
clang++ -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" $(pkg-config --cflags Qt6Core) \
  "$root/bench/fuzz/IniFileFuzz.cpp" "$root/platform/core/IniText.cpp" "$root/platform/core/IntegerText.cpp" \
  $(pkg-config --libs Qt6Core) -o "$build/ini_file_fuzz"

# A few settings files to start from; the fuzzer keeps what it learns in the corpus folder.
corpus=$build/ini-file-corpus
mkdir -p "$corpus"
printf '[tool]\nedit1=\nlabel7=1\n[Form7]\nColor=-16777187\n[Form7Panel1.]\nColor=15780518\n' >"$corpus/first-run.ini"
printf '\xEF\xBB\xBF; mine\r\n[Tool]\r\n  EDIT1 = "calm" \r\nlabel7=$10\r\n\r\n[form7]\rColor=0x0000FF\r' >"$corpus/mixed.ini"
printf ' -$FF00001D' >"$corpus/integer.txt"

log=$build/ini-file-fuzz.log
status=0
"$build/ini_file_fuzz" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/" \
  "$corpus" >"$log" 2>&1 || status=$?
runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
if [ "$status" -ne 0 ]; then
  tail -n 40 "$log"
  echo "fuzz-settings: FAILED after ${runs:-?} inputs (exit $status); the input is in $build/crash-* (log: $log)"
  exit 1
fi
echo "fuzz-settings: ${runs:-?} inputs in ${seconds} s, no crash and no broken invariant (log: $log)"
