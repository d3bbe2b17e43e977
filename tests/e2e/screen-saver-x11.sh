#!/usr/bin/env bash
# The X server's own screen saver held off by a mode of the real executable: with the saver
# set to come on after 2 idle seconds (`xset s 2 2`), xssstate reads "off" all through a
# 6-second mode nobody touches, and the saver comes on again 2 s after the mode is left.
# Then, where xscreensaver is installed, it runs on the display and is told at the mode's
# start that the user is active (xscreensaver-command -deactivate), and not before.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
for tool in xssstate:suckless-tools xset:x11-xserver-utils xdotool:xdotool dbus-daemon:dbus; do
  command -v "${tool%%:*}" >/dev/null || { echo "SKIP: ${tool%%:*} is not installed (${tool#*:}; scripts/install-deps.sh --test)"; exit 77; }
done
source "$here/../../testing/xsession.sh"
source "$here/session-bus.sh"
start_x_session
work_copy "$exe"
trap 'stop_process "${pid:-}"; stop_process "${xss:-}"; stop_session_bus; stop_x_session; rm -rf "$work"' EXIT
start_session_bus # of its own, with no service: the X server's saver alone keeps the screen on
acknowledge_flicker
export HOME="$work/home"
mkdir -p "$HOME"

xset s 2 2
xset q | grep -q 'timeout:  2 ' || fail "the X server did not take the saver's timeout: $(xset q | grep timeout | xargs)"
state() { xssstate -s; }

./mirvane >"$work/out.log" 2>&1 &
pid=$!
open_menu
sleep 3
[ "$(state)" = on ] || fail "the saver did not come on after 2 idle seconds with no mode ($(state))"

xdotool mousemove --window "$menu" 392 60 click 1
wait_for_window '^Form5$' 15 >/dev/null || fail "the mode did not start"
seen=""
for _ in $(seq 1 12); do
  sleep 0.5
  seen+=" $(state)"
done
echo "the saver through 6 s of the mode:$seen"
[ "$(echo "$seen" | tr ' ' '\n' | sort -u | grep .)" = off ] || fail "the saver came on during the mode:$seen"
xdotool key Escape
sleep 3
[ "$(state)" = on ] || fail "the saver did not come on again after the mode ($(state))"
echo "the saver is off through the mode and on again after it"

if ! command -v xscreensaver >/dev/null || ! command -v xscreensaver-command >/dev/null; then
  echo "xscreensaver part SKIPPED: xscreensaver is not installed"
else
  xscreensaver -no-splash -verbose >"$work/xscreensaver.log" 2>&1 &
  xss=$!
  for _ in $(seq 1 50); do
    xprop -root _SCREENSAVER_STATUS 2>/dev/null | grep -q = && break
    sleep 0.1
  done
  xprop -root _SCREENSAVER_STATUS | grep -q = || fail "xscreensaver did not start: $(tail -5 "$work/xscreensaver.log")"
  told() { grep -c 'ClientMessage DEACTIVATE' "$work/xscreensaver.log" || true; }
  sleep 0.5
  [ "$(told)" -eq 0 ] || fail "xscreensaver was told before any mode"
  xdotool mousemove --window "$menu" 392 60 click 1
  wait_for_window '^Form5$' 15 >/dev/null || fail "the mode did not start with xscreensaver running"
  for _ in $(seq 1 50); do [ "$(told)" -ge 1 ] && break; sleep 0.1; done
  [ "$(told)" -eq 1 ] || { tail "$work/xscreensaver.log"; fail "xscreensaver was told $(told) times at the mode's start, not once"; }
  xdotool key Escape
  echo "xscreensaver is told at a mode's start"
fi

close_and_wait
[ "$status" -eq 0 ] || { cat "$work/out.log"; fail "the program ended with status $status"; }
echo "X11 screen saver e2e passed"
