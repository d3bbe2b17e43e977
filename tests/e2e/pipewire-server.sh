#!/usr/bin/env bash
# Sound comes back when PipeWire does, on whichever driver SDL uses: a private PipeWire
# (pipewire, wireplumber, pipewire-pulse, a null sink) in a private runtime folder, first with
# SDL left to choose its driver (through pipewire-pulse), then with SDL_AUDIODRIVER=pipewire.
# In each, a track plays (recorded with pw-record), the three servers are killed and started
# again, and within 3 s of their return sound is recorded again; meanwhile the media controls
# (playerctl over a private session bus) say Paused, then Playing with a Seeked signal. The
# same for a running mode's looping sound. One line on standard error at each loss and each
# return, naming the driver. Prints how long each return took. Skips (77) where PipeWire, its
# tools or SDL's pipewire driver are missing.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
source "$here/session-bus.sh"

for tool in pipewire wireplumber pipewire-pulse pw-record pw-cli pw-metadata pactl playerctl gdbus sox lame; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh --test)"; exit 77; }
done
start_bus_run "$exe"
trap 'stop_process "${pid:-}"; stop_process "${monitor_pid:-}"; stop_pw; stop_session_bus; stop_x_session; rm -rf "$work"' EXIT

# The servers' and the program's private home, runtime, configuration and state folders:
# nothing of the machine's own sound server is reached or changed, and no sound card or
# camera is opened (the session manager's device monitors are off, in the configuration
# forms of WirePlumber 0.4 and 0.5).
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
mkdir -p "$HOME/Desktop" "$XDG_RUNTIME_DIR" "$XDG_STATE_HOME" "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d" \
  "$XDG_CONFIG_HOME/wireplumber/main.lua.d" "$XDG_CONFIG_HOME/wireplumber/wireplumber.conf.d"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER PULSE_RUNTIME_PATH PIPEWIRE_REMOTE
printf 'autospawn = no\n' >"$work/client.conf"
export PULSE_CLIENTCONFIG="$work/client.conf"
# SDL lists a sink only with a description, and then names it the default.
cat >"$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/null-sink.conf" <<'EOF'
context.objects = [
  { factory = adapter
    args = { factory.name = support.null-audio-sink node.name = "null" node.description = "Null output"
             media.class = Audio/Sink audio.position = [ FL FR ] monitor.channel-volumes = true
             object.linger = true } } ]
EOF
cat >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/51-no-devices.lua" <<'EOF'
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
EOF
cat >"$XDG_CONFIG_HOME/wireplumber/wireplumber.conf.d/51-no-devices.conf" <<'EOF'
wireplumber.profiles = { main = { monitor.alsa = disabled, monitor.v4l2 = disabled,
  monitor.libcamera = disabled, monitor.bluez = disabled } }
EOF

pw_pids=()
# start_pw: the three servers, as a session starts them; returns once the null sink is the
# default (the session manager has set it) and the PulseAudio server answers.
start_pw() {
  pipewire >>"$work/pipewire.log" 2>&1 &
  pw_pids=($!)
  local _
  for _ in $(seq 1 100); do
    pw-cli info 0 >/dev/null 2>&1 && break
    sleep 0.05
  done
  wireplumber >>"$work/wireplumber.log" 2>&1 &
  pw_pids+=($!)
  pipewire-pulse >>"$work/pipewire-pulse.log" 2>&1 &
  pw_pids+=($!)
  for _ in $(seq 1 100); do
    pw-metadata 0 default.audio.sink 2>/dev/null | grep -q '"null"' && pactl info >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}
stop_pw() {
  local p
  for p in "${pw_pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  for p in "${pw_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pw_pids=()
}
server_logs() { tail -n 3 "$work/pipewire.log" "$work/wireplumber.log" "$work/pipewire-pulse.log" 2>/dev/null; }

# loudest SECONDS: the peak amplitude (0 to 1) recorded from the null sink over that time.
loudest() {
  rm -f "$work/rec.wav"
  timeout "$1" pw-record --target null --rate 44100 --channels 2 --format s16 "$work/rec.wav" 2>/dev/null || true
  [ -s "$work/rec.wav" ] || { echo 0; return; }
  sox "$work/rec.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }'
}
since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }

# wait_for_sound WHAT: sound recorded within 3 s of now; prints how long the return took.
wait_for_sound() {
  local start peak elapsed
  start=$(date +%s.%N)
  while :; do
    peak=$(loudest 0.4)
    elapsed=$(since "$start")
    awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }' && break
    awk -v e="$elapsed" 'BEGIN { exit !(e > 3.4) }' && fail "$1: silence for 3 s (peak $peak): $(cat "$work/out.log")"
  done
  echo "$1: sound after ${elapsed}s (peak $peak)"
}

told() { grep -c "$1" "$work/out.log" || true; }
# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; fails after SECONDS.
wait_until() {
  local seconds=$1 what=$2 _
  shift 2
  for _ in $(seq 1 $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$what: $(cat "$work/out.log")"
}
on_bus() { playerctl -p mirvane status >/dev/null 2>&1; }
status_is() { [ "$(playerctl -p mirvane status 2>/dev/null)" = "$1" ]; }
seeks() { grep -c 'Player.Seeked' "$work/monitor.log" || true; }
more_than() { [ "$("$1")" -gt "$2" ]; }
told_more() { [ "$(told "$1")" -gt "$2" ]; }

# restart WHAT DOWN: the servers killed and started again DOWN seconds after the loss was told;
# sound within 3 s of their return. With a track and a DOWN long enough for the player's
# one-second tick, the media controls say Paused meanwhile, and Playing with a Seeked after.
restart() {
  local what=$1 down=$2 losses seeked
  losses=$(told 'sound output lost')
  seeked=$(seeks)
  stop_pw
  wait_until 3 "$what: the loss was not told within 3 s" told_more 'sound output lost' "$losses"
  if [ "$what" = track ] && [ "$down" -ge 2 ]; then
    wait_until 2 "$what: the media controls do not say Paused" status_is Paused
  fi
  sleep "$down"
  start_pw || fail "PipeWire did not start again: $(server_logs)"
  wait_for_sound "$driver_name $what, servers down ${down}s"
  if [ "$what" = track ]; then
    wait_until 2 "$what: the media controls do not say Playing again" status_is Playing
    [ "$down" -ge 2 ] && wait_until 2 "$what: no Seeked signal after the return" more_than seeks "$seeked"
  fi
  return 0
}

sox -n -r 44100 -c 2 "$work/track.wav" synth 90 sine 440 vol 0.5
lame --quiet "$work/track.wav" "$HOME/Desktop/01 long.mp3"
sox -n -r 44100 -c 2 -b 16 "$work/1.wav" synth 20 sine 330 vol 0.5
acknowledge_flicker

# run_pass DRIVER: one run of the program on SDL_AUDIODRIVER=DRIVER (empty: SDL's choice).
run_pass() {
  if [ -n "$1" ]; then export SDL_AUDIODRIVER=$1; else unset SDL_AUDIODRIVER; fi
  driver_name=${1:-"SDL's choice"}
  start_pw || fail "PipeWire does not run here: $(server_logs)"
  acknowledge_flicker # and the last pass's settings gone
  ./mirvane >"$work/out.log" 2>&1 &
  pid=$!
  open_menu
  wait_until 5 "the program is not on the bus" on_bus
  gdbus monitor --session --dest org.mpris.MediaPlayer2.mirvane --object-path /org/mpris/MediaPlayer2 \
    >"$work/monitor.log" 2>&1 &
  monitor_pid=$!
  sleep 0.5

  # The first entry is selected at start; a click plays it.
  xdotool mousemove --window "$menu" 440 254 click 1
  sleep 0.5
  if grep -q "not available" "$work/out.log"; then
    echo "SKIP: SDL here has no $1 driver: $(cat "$work/out.log")"
    exit 77
  fi
  wait_for_sound "$driver_name track"
  status_is Playing || fail "the media controls do not say Playing: $(playerctl -p mirvane status 2>&1)"
  restart track 2
  restart track 0 # started again as soon as the loss was told

  # "Stop", then the trance mode: its looping sound alone.
  xdotool mousemove --window "$menu" 252 392 click 1
  sleep 1
  peak=$(loudest 0.5)
  awk -v p="$peak" 'BEGIN { exit !(p < 0.01) }' || fail "the track still sounds after Stop (peak $peak)"
  xdotool mousemove --window "$menu" 392 60 click 1
  wait_for_window '^Form5$' 15 >/dev/null || fail "the mode did not start"
  wait_for_sound "$driver_name mode sound"
  restart "mode sound" 1
  xdotool key Escape
  kill -0 "$pid" || fail "the program ended: $(cat "$work/out.log")"
  [ "$(told 'Ошибка')" -eq 0 ] || fail "a message came up"

  local lost back drivers other
  lost=$(told 'sound output lost')
  back=$(told 'sound output back')
  [ "$lost" -eq 3 ] && [ "$back" -eq 3 ] || fail "expected 3 lines of loss and 3 of return: $(cat "$work/out.log")"
  # Each line names the driver it was on, the one asked for if any (SDL 2.26's own choice is
  # its pulseaudio driver, through pipewire-pulse).
  drivers=$(grep -o -e 'lost ([a-z]*)' -e 'back ([a-z]*)' "$work/out.log" | grep -o '([a-z]*)' | sort -u)
  [ "$(echo "$drivers" | wc -l)" -eq 1 ] && { [ -z "$1" ] || [ "$drivers" = "($1)" ]; } ||
    fail "the lines name the drivers $drivers"
  other=$(grep -v -c -e 'sound output lost' -e 'sound output back' "$work/out.log" || true)
  [ "$other" -eq 0 ] || fail "other lines on standard error: $(cat "$work/out.log")"
  cat "$work/out.log"
  stop_process "$monitor_pid"
  stop_process "$pid"
  monitor_pid="" pid=""
  stop_pw
}

run_pass ""
run_pass pipewire
echo "PipeWire server e2e passed"
