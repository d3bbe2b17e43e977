#!/usr/bin/env bash
# Soak: the real executable under Xvfb for a long stretch, sampled every 10 s for resident
# memory, open file descriptors, threads and the X server's resources held for it.
#   modes   the 60 ms mode, left and started again every 30 s in turn with the other two
#           (each start reads 1.jpg/2.jpg/3.jpg and the sounds again)
#   player  three short tracks with "Replay all", every track end an advance, counted from
#           what SDL's disk driver recorded
# Goal, after a one-minute warm-up: resident memory grows by less than 1 MiB, the others by 0.
# Usage: bench/soak.sh [build dir, default build] [minutes per part, default 10] [part]
# where part is modes, player or both (the default). Two parts run as two commands at once
# take half the time; each has its own X server. With SOAK_SAMPLES=FOLDER the samples of each
# part are kept there as PART.samples ("seconds rss_kib fds threads x_resources" a line).
set -euo pipefail
build=$(readlink -f "${1:-build}")
minutes="${2:-10}"
parts="${3:-both}"
case "$parts" in modes | player | both) ;; *) echo "soak: unknown part $parts" >&2; exit 2 ;; esac
runs() { [ "$parts" = both ] || [ "$parts" = "$1" ]; }
here=$(dirname "$(readlink -f "$0")")
source "$here/../testing/xsession.sh"
command -v xrestop >/dev/null || fail "xrestop is not installed (apt-get install xrestop)"
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
cp "$build/mirvane" "$work/mirvane"
printf '[safety]\nacknowledged=1\n' > "$work/trance.ini"
cd "$work"

# sample SECONDS_SINCE_START: one line "t rss_kib fds threads x_resources" for $pid.
sample() {
  local rss threads fds xres
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status")
  fds=$(ls "/proc/$pid/fd" | wc -l)
  # The X resources of the client whose windows carry our pid (xrestop finds it by _NET_WM_PID).
  xres=$(xrestop -b -m 1 2>/dev/null | awk -v pid="$pid" '
    /^[0-9]+ - / { mine = ($0 ~ "PID: *" pid " *\\)") }
    mine && /^\t(windows|GCs|fonts|pixmaps|pictures|glyphsets|colormaps|passive grabs|cursors|unknowns) *:/ { total += $NF; found = 1 }
    END { print found ? total : "?" }')
  echo "$1 $rss $fds $threads $xres"
}

# soak NAME STEP_EVERY_30S: runs for $minutes, sampling; prints the part's table row.
soak() {
  local name=$1 step=$2 start now t next_step=30 log="$work/$1.samples"
  : > "$log"
  start=$(date +%s)
  while :; do
    now=$(date +%s); t=$((now - start))
    [ "$t" -ge $((minutes * 60)) ] && break
    [ $((t % 10)) -eq 0 ] && sample "$t" >> "$log"
    if [ "$t" -ge "$next_step" ]; then "$step"; next_step=$((next_step + 30)); fi
    sleep 1
  done
  [ -z "${SOAK_SAMPLES:-}" ] || cp "$log" "$SOAK_SAMPLES/$name.samples"
  awk -v name="$name" -v extra="${3:-}" '
    $1 >= 60 && !base { base = 1; r0 = $2; f0 = $3; h0 = $4; x0 = $5 }
    { r = $2; f = $3; h = $4; x = $5 }
    END {
      printf "| %s | %d samples | %+.2f MiB (%d -> %d KiB) | %+d | %+d | %s |%s\n", name, NR,
             (r - r0) / 1024, r0, r, f - f0, h - h0, (x0 == "?" ? "?" : sprintf("%+d", x - x0)), extra
      if ((r - r0) >= 1024 || f != f0 || h != h0 || x != x0) exit 1
    }' "$log"
}

XVFB_SCREEN=1280x1024x24 start_x_session
convert -size 640x480 plasma:fractal -seed 1 "$work/1.jpg" 2>/dev/null || convert -size 640x480 xc:navy "$work/1.jpg"
cp "$work/1.jpg" "$work/2.jpg"; cp "$work/1.jpg" "$work/3.jpg"
for n in 1 2 3; do sox -n -r 44100 -c 2 -b 16 "$work/$n.wav" synth 2 sine $((200 + 50 * n)) vol 0.2; done

echo "| part | samples | resident memory after warm-up | fds | threads | X resources | |"
echo "|---|---|---|---|---|---|---|"
status=0

if runs modes; then
  # Modes: energy (60 ms), then every 30 s Escape and the next of trance, energy, meditation.
  SDL_AUDIODRIVER=dummy ./mirvane >"$work/modes.log" 2>&1 &
  pid=$!
  open_menu
  sleep 1
  mode_y=(60 108 156)
  mode=1
  xdotool mousemove --window "$menu" 392 "${mode_y[$mode]}" click 1
  next_mode() {
    xdotool key Escape; sleep 0.3
    mode=$(((mode + 1) % 3))
    xdotool mousemove --window "$menu" 392 "${mode_y[$mode]}" click 1
  }
  soak modes next_mode || status=1
  kill "$pid"; wait "$pid" 2>/dev/null || true
fi

if runs player; then
  # Player: three tracks of 5.5 s with "Replay all"; the recorded sound is cut at its
  # silences. Each track ends in half a second of silence of its own: a track change found
  # right at a track's end follows with no gap, and would not be seen in the sound otherwise.
  export HOME="$work/home"
  mkdir -p "$HOME/Desktop"
  for n in 1 2 3; do
    sox -n -r 44100 -c 2 -b 16 "$work/t.wav" synth 5 sine $((300 + 100 * n)) vol 0.5 pad 0 0.5
    lame --quiet -b 128 "$work/t.wav" "$HOME/Desktop/0$n.mp3"
  done
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/player.raw" ./mirvane >"$work/player.log" 2>&1 &
  pid=$!
  open_menu
  sleep 1
  xdotool mousemove --window "$menu" 520 416 click 1 # "Replay all"
  xdotool mousemove --window "$menu" 440 254 click 1 # the first track
  nothing() { :; }
  soak player nothing "" || status=1
  kill "$pid"; wait "$pid" 2>/dev/null || true
  mkdir "$work/parts"
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/player.raw" "$work/player.wav"
  recorded=$(soxi -D "$work/player.wav")
  sox "$work/player.wav" "$work/parts/track.wav" silence 1 0.01 1% 1 0.15 1% : newfile : restart 2>/dev/null
  tracks=$(ls "$work/parts" | wc -l)
  # A lost advance stops the music for good: the end of the recording would be silent.
  tail_rms=$(sox "$work/player.wav" -n trim -10 stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
  echo
  echo "player: $tracks tracks of 5.5 s heard in ${recorded%.*} s recorded (one every $(awk -v t="$tracks" -v r="$recorded" 'BEGIN { printf "%.1f", r / t }') s); RMS of the last 10 s: $tail_rms"
  # With "Replay all" the list never runs out, and the one-second poll finds each end within
  # a second: a track at least every 6.6 s (5.5 s and the longest wait, with a little slack
  # for the first and last track) and music at the end, or an advance was lost or late.
  awk -v t="$tracks" -v r="$recorded" -v rms="$tail_rms" 'BEGIN { exit !(rms > 0.01 && t >= int(r / 6.6) - 1) }' \
    || { echo "player: advances were lost or late"; status=1; }
fi
exit $status
