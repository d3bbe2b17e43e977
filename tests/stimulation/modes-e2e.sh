#!/usr/bin/env bash
# The three modes on a real X server with a window manager: each start covers the screen
# with the overlay above the picture window, the overlay turns red and green, Escape leaves
# the mode, and the two clicks (overlay, then picture) leave it too.
# Without a compositor the overlay is opaque, so the screen shows its colour exactly.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../e2e/xsession.sh"
start_x_session

work_copy "$exe"
cd "$work"
./mirvane >"$work/out.log" 2>&1 &
pid=$!

open_menu
sleep 0.5

pixel() { import -window root "$work/shot.png" && convert "$work/shot.png" -format '%[pixel:p{640,700}]' info:; }
visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# The three mode buttons of the menu window, at their centres.
for y in 60 108 156; do
  xdotool mousemove --window "$menu" 392 "$y" click 1
  wait_for_window '^Form5$' 5 >/dev/null || fail "mode at $y: the overlay did not appear"
  visible Form2 || fail "mode at $y: the picture window did not appear"
  sleep 0.3
  seen=""
  # A screenshot takes about as long as a period; random pauses keep the samples from
  # locking onto one phase.
  for _ in $(seq 1 30); do
    seen+=" $(pixel)"
    sleep "0.0$((RANDOM % 10))"
    case "$seen" in *"srgb(255,0,0)"*"srgb(0,128,0)"*|*"srgb(0,128,0)"*"srgb(255,0,0)"*) break ;; esac
  done
  case "$seen" in *"srgb(255,0,0)"*) ;; *) fail "mode at $y: never red on top:$seen" ;; esac
  case "$seen" in *"srgb(0,128,0)"*) ;; *) fail "mode at $y: never green on top:$seen" ;; esac
  echo "mode at $y flickers:$seen"
  xdotool key Escape
  sleep 0.5
  ! visible Form5 || fail "mode at $y: Escape left the overlay up"
  ! visible Form2 || fail "mode at $y: Escape left the picture window up"
done

# The clicks: the overlay goes first, then the picture window.
xdotool mousemove --window "$menu" 392 60 click 1
wait_for_window '^Form5$' 5 >/dev/null || fail "the overlay did not appear again"
sleep 0.3
xdotool mousemove 640 700 click 1
sleep 0.5
! visible Form5 || fail "a click on the overlay left it up"
visible Form2 || fail "the picture window went with the overlay"
xdotool mousemove 640 700 click 1
sleep 0.5
! visible Form2 || fail "a click on the picture left it up"

kill -0 "$pid" || fail "the program ended: $(cat "$work/out.log")"
echo "stimulation e2e passed"
