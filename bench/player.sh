#!/usr/bin/env bash
# The folder music player's benchmarks: play list fill next to find, the gap between
# tracks through SDL's disk driver, CPU while playing next to mpg123.
#   bench/player.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/bench_playlist_fill"
echo

mkdir -p "$work/desktop"
i=1
for length in 1.25 1.5 1.75 2.1 1.4; do
  sox -n -r 44100 -c 2 -b 16 "$work/t.wav" synth "$length" sine 440 vol 0.5
  lame --quiet -b 128 "$work/t.wav" "$work/desktop/0$i.mp3"
  i=$((i + 1))
done
"$build/bench/bench_track_gap" "$work/desktop" "$work/gap.raw" 2>/dev/null
echo

sox -n -r 44100 -c 2 -b 16 "$work/long.wav" synth 20 pinknoise vol 0.3
lame --quiet -b 192 "$work/long.wav" "$work/long.mp3"
"$build/bench/bench_playback_cpu" "$work/long.mp3" 2>/dev/null
