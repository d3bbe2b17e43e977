#!/usr/bin/env bash
# The folder music player's benchmarks: play list fill next to find, the gap between
# tracks through SDL's disk driver, CPU and memory while playing next to mpg123 (a 20 s track
# whole, then 30 s of a 100 MB and of a 600 MB one: memory must not grow with the track), and
# what the mixer's buffer size costs and buys.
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
echo
"$build/bench/bench_mixer_buffer" "$work/long.mp3" 10 2>/dev/null
echo
# Copies of a track without a length tag play as one long track.
lame --quiet -t -b 192 "$work/long.wav" "$work/untagged.mp3"
for _ in $(seq 1 210); do cat "$work/untagged.mp3"; done >"$work/100mb.mp3"
"$build/bench/bench_playback_cpu" "$work/100mb.mp3" 30 2>/dev/null
echo
for _ in 1 2 3 4 5 6; do cat "$work/100mb.mp3"; done >"$work/600mb.mp3"
rm "$work/100mb.mp3"
"$build/bench/bench_playback_cpu" "$work/600mb.mp3" 30 2>/dev/null
