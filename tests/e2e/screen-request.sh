#!/usr/bin/env bash
# The request that keeps the screen on, as the real executable makes it over a private
# session bus to recording services (recorder.py): one Inhibit with the program's name and a
# reason at a mode's start, kept while a second mode starts over it and while the picture
# still shows after the overlay's click, and given back with its cookie at every way out
# (Escape, the picture's click, SIGTERM, SIGHUP, SIGINT); a program killed outright leaves it to the bus,
# which the service sees as its caller gone. Where no ScreenSaver service runs, the portal's
# Inhibit with the idle flag 8, released by Close on its request. The player's playing asks
# for the sleep request alone, never for the screen.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
source "$here/session-bus.sh"
start_bus_run "$exe" xdotool sox lame
acknowledge_flicker
uniform_pictures # the modes' pictures, one colour each; the third one of its own
convert -size 64x48 xc:'rgb(200,180,40)' -quality 100 "$work/3.jpg"
export HOME="$work/home"
mkdir -p "$HOME/Desktop"
sox -n -r 44100 -c 2 -b 16 "$work/t.wav" synth 20 sine 440 vol 0.5
lame --quiet -b 128 "$work/t.wav" "$HOME/Desktop/01 tone.mp3"

# The portal's request paths hold the program's name on the bus: SENDER here.
calls() { { grep -v '^ready' "$1" || true; } | sed -E 's#/request/[0-9_]+/#/request/SENDER/#'; }
# expect LOG LINE...: waits up to 5 s for the service's calls to be exactly these lines.
expect() {
  local log=$1 want
  shift
  want=$(printf '%s\n' "$@")
  for _ in $(seq 1 50); do [ "$(calls "$log")" = "$want" ] && return 0; sleep 0.1; done
  echo "--- the service saw:"; calls "$log"; echo "--- expected:"; echo "$want"
  fail "the calls to the service were not as expected"
}
# still LOG LINE...: the calls stay these lines for a second (nothing more comes).
still() {
  expect "$@"
  sleep 1
  expect "$@"
}

start_program() {
  ./mirvane >>"$work/out.log" 2>&1 &
  pid=$!
  open_menu
  sleep 0.3
}
mode() { # mode Y: the menu's mode button at that height, once the last mode's windows are gone
  sleep 0.5
  xdotool mousemove --window "$menu" 392 "$1" click 1
  wait_for_window '^Form5$' 15 >/dev/null || fail "the mode at $1 did not start"
  sleep 0.3
}
gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

saver="org.freedesktop.ScreenSaver"
recording "$work/saver.log" --watch "$saver:/org/freedesktop/ScreenSaver"
saver_service=$recorder
recording "$work/power.log" --watch power
asked="Inhibit $saver Mirvane|A relaxation session is running ->"

start_program
# The player (a click on the list's entry plays it): the sleep request, and no screen request.
xdotool mousemove --window "$menu" 440 254 click 1
expect "$work/power.log" "Inhibit power Mirvane|Playing music -> 41"
sleep 0.6 # not a double click
xdotool mousemove --window "$menu" 252 392 click 1 # the Play/Stop button, now "Stop"
expect "$work/power.log" "Inhibit power Mirvane|Playing music -> 41" "UnInhibit power 41"
still "$work/saver.log"
echo "the player asks only for the sleep request"

# Escape.
mode 60
still "$work/saver.log" "$asked 41"
xdotool key Escape
expect "$work/saver.log" "$asked 41" "UnInhibit $saver 41"
echo "Escape gives the request back"

# The overlay's click leaves the picture up, and the request held; the picture's gives it back.
mode 108
xdotool mousemove 640 700 click 1
sleep 0.5
gone Form5 || fail "a click on the overlay left it up"
still "$work/saver.log" "$asked 41" "UnInhibit $saver 41" "$asked 42"
xdotool mousemove 640 700 click 1
expect "$work/saver.log" "$asked 41" "UnInhibit $saver 41" "$asked 42" "UnInhibit $saver 42"
echo "the overlay's click keeps it, the picture's gives it back"

# A second mode started while one runs: a click reaches the menu window's third mode button
# under the overlay (sent to that window, as a second screen or a task switcher would let a
# user reach it); the screen then shows the third mode's own picture, and the one request is
# kept until Escape gives it back.
mode 60
xdotool mousemove --window "$menu" 392 156
xdotool click --window "$menu" 1
convert -size 64x48 xc:'rgb(200,180,40)' -quality 100 "$work/probe.jpg"
picture_rgb=$(convert "$work/probe.jpg" -format '%[pixel:p{5,5}]' info: | tr -dc '0-9,')
seen=$(flickers 640 700) || fail "the second mode did not show its own picture:$seen"
still "$work/saver.log" "$asked 41" "UnInhibit $saver 41" "$asked 42" "UnInhibit $saver 42" "$asked 43"
xdotool key Escape
expect "$work/saver.log" "$asked 41" "UnInhibit $saver 41" "$asked 42" "UnInhibit $saver 42" "$asked 43" \
  "UnInhibit $saver 43"
echo "a mode started over a running one keeps the one request"

# SIGTERM, SIGHUP or SIGINT in the middle of a mode ends the program as closing it does,
# giving the request back (the first run's program gets SIGTERM).
before=$(calls "$work/saver.log")
cookie=44
for case in "TERM 0" "HUP 0" "INT 130"; do
  read -r signal expected <<<"$case"
  [ -z "$pid" ] && start_program
  mode 60
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq "$expected" ] || { cat "$work/out.log"; fail "SIG$signal: the program ended with status $status"; }
  before=$(printf '%s\n%s\n%s' "$before" "$asked $cookie" "UnInhibit $saver $cookie")
  expect "$work/saver.log" "$before"
  echo "SIG$signal during a mode gives the request back"
  cookie=$((cookie + 1))
done

# Killed outright, the program gives nothing back; its bus connection goes, and the service
# sees its caller gone (a desktop's service releases the request then).
start_program
mode 60
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=""
expect "$work/saver.log" "$before" "$asked 47" "Gone $saver 47"
echo "SIGKILL during a mode: the bus drop ends the request"

# No ScreenSaver service: the portal, with the idle flag; the player's request through the
# portal carries the suspend flag alone.
kill "$saver_service"
wait "$saver_service" 2>/dev/null || true
recording "$work/portal.log" --watch portal
request=/org/freedesktop/portal/desktop/request/SENDER/mirvane
start_program
xdotool mousemove --window "$menu" 440 254 click 1
expect "$work/portal.log" "Inhibit portal flags=4 reason=Playing music -> ${request}1"
sleep 0.6
xdotool mousemove --window "$menu" 252 392 click 1
expect "$work/portal.log" "Inhibit portal flags=4 reason=Playing music -> ${request}1" "Close ${request}1"
sleep 0.5
mode 60
still "$work/portal.log" "Inhibit portal flags=4 reason=Playing music -> ${request}1" "Close ${request}1" \
  "Inhibit portal flags=8 reason=A relaxation session is running -> ${request}2"
xdotool key Escape
expect "$work/portal.log" "Inhibit portal flags=4 reason=Playing music -> ${request}1" "Close ${request}1" \
  "Inhibit portal flags=8 reason=A relaxation session is running -> ${request}2" "Close ${request}2"
echo "the portal: the idle flag at a mode's start, Close at its end"

close_and_wait
[ "$status" -eq 0 ] || { cat "$work/out.log"; fail "the program ended with status $status"; }
grep '^mirvane:' "$work/out.log" && fail "the program complained on standard error"
echo "screen request e2e passed"
