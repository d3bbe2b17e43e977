#!/usr/bin/env bash
# Sound comes back when the sound server does: with a real PulseAudio in a private runtime
# folder and SDL left to choose its driver, a track plays (a sink input, sound on the null
# sink's monitor), the server is killed and started again, and within 3 s the program's sink
# input is back and sound is recorded again; the same when the server's only sink is removed
# and comes back, and for a running mode's looping sound.
# Prints how long each return took. Skips (77) where PulseAudio cannot run.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"

for tool in pulseaudio pactl parec sox lame; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh --test)"; exit 77; }
done

work_copy "$exe"
trap 'stop_process "${pid:-}"; stop_process "${pa_pid:-}"; stop_x_session; rm -rf "$work"' EXIT

# The server's and the program's private home and runtime folder: nothing of the machine's
# own sound server is reached or changed.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME/Desktop" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER PULSE_RUNTIME_PATH
# No client may start a server of its own while the test's is down (libpulse does so for
# users other than root).
printf 'autospawn = no\n' >"$work/client.conf"
export PULSE_CLIENTCONFIG="$work/client.conf"

start_pa() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --load=module-null-sink \
    --load=module-native-protocol-unix >>"$work/pulse.log" 2>&1 &
  pa_pid=$!
  local _
  for _ in $(seq 1 100); do
    pactl info >/dev/null 2>&1 && return 0
    kill -0 "$pa_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
stop_pa() {
  kill -9 "$pa_pid" 2>/dev/null || true
  wait "$pa_pid" 2>/dev/null || true
  pa_pid=""
}
sink_inputs() { pactl list short sink-inputs 2>/dev/null | wc -l; }
# loudest SECONDS: the peak amplitude (0 to 1) on the null sink's monitor over that time.
loudest() {
  timeout "$1" parec -d null.monitor --raw --format=s16le --rate=44100 --channels=2 >"$work/rec.raw" 2>/dev/null || true
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/rec.raw" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }'
}

start_pa || { echo "SKIP: PulseAudio does not run here: $(tail -n 3 "$work/pulse.log")"; exit 77; }

start_x_session
unset SDL_AUDIODRIVER # SDL chooses, as on a desktop

# A 60 s track on the desktop, and the trance mode's sound in the working folder.
sox -n -r 44100 -c 2 "$work/track.wav" synth 60 sine 440 vol 0.5
lame --quiet "$work/track.wav" "$HOME/Desktop/01 long.mp3"
sox -n -r 44100 -c 2 -b 16 "$work/1.wav" synth 20 sine 330 vol 0.5
acknowledge_flicker

./mirvane >"$work/out.log" 2>&1 &
pid=$!
open_menu
sleep 0.5

# wait_for_sound WHAT: the program's sink input and sound on the monitor, within 3 s of now;
# prints how long the return took.
wait_for_sound() {
  local start now elapsed peak sink
  start=$(date +%s.%N)
  until [ "$(sink_inputs)" -ge 1 ]; do
    now=$(date +%s.%N)
    awk -v a="$start" -v b="$now" 'BEGIN { exit !(b - a > 3) }' && fail "$1: no sink input within 3 s"
    sleep 0.05
  done
  sink=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  # Sound, in short recordings, until 3 s have passed.
  while :; do
    peak=$(loudest 0.3)
    now=$(date +%s.%N)
    elapsed=$(awk -v a="$start" -v b="$now" 'BEGIN { printf "%.1f", b - a }')
    awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }' && break
    awk -v e="$elapsed" 'BEGIN { exit !(e > 3.3) }' && fail "$1: silence for 3 s (peak $peak)"
  done
  echo "$1: sink input after ${sink}s, sound after ${elapsed}s (peak $peak)"
}

# told_losses: how many losses the program has told so far.
told_losses() { grep -c 'sound output lost' "$work/out.log" || true; }
# wait_for_loss WHAT BEFORE: until the program has told one loss more than BEFORE (it looks at
# its output once a second).
wait_for_loss() {
  local _
  for _ in $(seq 1 20); do
    [ "$(told_losses)" -gt "$2" ] && return 0
    sleep 0.1
  done
  fail "$1: the loss was not told within 2 s: $(cat "$work/out.log")"
}

# restart WHAT DOWN: the server killed, started again DOWN seconds after the loss was told,
# and the program's sound back within 3 s.
restart() {
  local before
  before=$(told_losses)
  stop_pa
  wait_for_loss "$1" "$before"
  sleep "$2"
  start_pa || fail "PulseAudio did not start again: $(tail -n 3 "$work/pulse.log")"
  wait_for_sound "$1, server down ${2}s"
}

# remove_sink WHAT: the server's only sink removed while it runs (this server keeps no null
# sink in its place), and loaded again a second after the loss was told.
remove_sink() {
  local before
  before=$(told_losses)
  pactl unload-module module-null-sink
  wait_for_loss "$1" "$before"
  sleep 1
  pactl load-module module-null-sink >/dev/null
  wait_for_sound "$1, sink removed"
}

# The first entry is selected at start; a click plays it.
xdotool mousemove --window "$menu" 440 254 click 1
wait_for_sound "track"
restart "track" 3
restart "track" 0 # started again as soon as the loss was told
remove_sink "track"
kill -0 "$pid" || fail "the program ended: $(cat "$work/out.log")"
# The track still plays from where it was: its 60 s are far from over, and nothing moved on.
[ "$(grep -c 'Ошибка' "$work/out.log" || true)" -eq 0 ] || fail "a message came up"

# "Stop", then the trance mode: its looping sound alone.
xdotool mousemove --window "$menu" 252 392 click 1
sleep 1
peak=$(loudest 0.5)
awk -v p="$peak" 'BEGIN { exit !(p < 0.01) }' || fail "the track still sounds after Stop (peak $peak)"
xdotool mousemove --window "$menu" 392 60 click 1
wait_for_window '^Form5$' 15 >/dev/null || fail "the mode did not start"
wait_for_sound "mode sound"
restart "mode sound" 3
xdotool key Escape
sleep 0.5
peak=$(loudest 0.5)
awk -v p="$peak" 'BEGIN { exit !(p < 0.01) }' || fail "the mode's sound goes on after leaving the mode (peak $peak)"

lost=$(grep -c 'sound output lost' "$work/out.log" || true)
back=$(grep -c 'sound output back' "$work/out.log" || true)
[ "$lost" -eq 4 ] && [ "$back" -eq 4 ] || fail "expected 4 lines of loss and 4 of return: $(cat "$work/out.log")"
# The one line a run without a session bus gives is not the sound's.
other=$(grep -v -c -e 'sound output lost' -e 'sound output back' -e 'no session bus' "$work/out.log" || true)
[ "$other" -eq 0 ] || fail "other lines on standard error: $(cat "$work/out.log")"
cat "$work/out.log"
echo "sound server e2e passed"
