#!/usr/bin/env bash
# The three modes on a real X server with a window manager: the first start of a fresh
# settings file asks through the flashing-light notice (Escape starts nothing, Enter starts
# the mode); each start covers the screen with the overlay above the picture window, the
# overlay turns red and green, Escape leaves the mode, and the two clicks (overlay, then
# picture) leave it too. The answer is saved when the program ends.
# The modes' pictures are of one colour, so the screen shows a known blend of it with the
# overlay's red and green (the overlay paints the blend itself: no compositor runs here).
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
start_x_session

work_copy "$exe"
uniform_pictures
./mirvane >"$work/out.log" 2>&1 &
pid=$!

open_menu
sleep 0.5

notice_title='^Mirvane "Solenne"$'

# The notice, first answered with Escape, then with Enter ("Start", the default).
xdotool mousemove --window "$menu" 392 60 click 1
wait_for_window "$notice_title" 5 >/dev/null || fail "no notice before the first flicker"
sleep 0.3
! visible Form5 || fail "the overlay came up before the notice was answered"
xdotool key Escape
sleep 0.5
! visible "${notice_title:1:-1}" || fail "Escape left the notice up"
! visible Form5 || fail "Escape on the notice started the mode"
xdotool mousemove --window "$menu" 392 60 click 1
wait_for_window "$notice_title" 5 >/dev/null || fail "the notice did not ask again after Escape"
sleep 0.3
xdotool key Return
overlay=$(wait_for_window '^Form5$' 15) || fail "Enter on the notice did not start the mode"
wait_for_focus "$overlay" 10 || fail "the mode the notice started has no keyboard focus"
xdotool key Escape
gone Form5 && gone Form2 || fail "Escape did not leave the mode the notice started"
echo "notice: Escape starts nothing, Enter starts the mode"

# The three mode buttons of the menu window, at their centres; no notice any more.
for y in 60 108 156; do
  xdotool mousemove --window "$menu" 392 "$y" click 1
  overlay=$(wait_for_window '^Form5$' 15) || fail "mode at $y: the overlay did not appear"
  visible Form2 || fail "mode at $y: the picture window did not appear"
  ! visible "${notice_title:1:-1}" || fail "mode at $y: the notice asked again"
  sleep 0.3
  seen=$(flickers 640 700) || fail "mode at $y: not both red and green on top:$seen"
  echo "mode at $y flickers:$seen"
  wait_for_focus "$overlay" 10 || fail "mode at $y: the overlay has no keyboard focus"
  xdotool key Escape
  gone Form5 || fail "mode at $y: Escape left the overlay up"
  gone Form2 || fail "mode at $y: Escape left the picture window up"
done

# The clicks: the overlay goes first, then the picture window.
xdotool mousemove --window "$menu" 392 60 click 1
wait_for_window '^Form5$' 15 >/dev/null || fail "the overlay did not appear again"
sleep 0.3
xdotool mousemove 640 700 click 1
sleep 0.5
! visible Form5 || fail "a click on the overlay left it up"
visible Form2 || fail "the picture window went with the overlay"
xdotool mousemove 640 700 click 1
sleep 0.5
! visible Form2 || fail "a click on the picture left it up"

kill -0 "$pid" || fail "the program ended: $(cat "$work/out.log")"
wmctrl -c 'Mirvane ' || xdotool windowclose "$title"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
wait "$pid" || fail "the program ended with an error"
[ "$(tail -n 2 "$work/trance.ini")" = "$(printf '[safety]\nacknowledged=1')" ] \
  || { cat "$work/trance.ini"; fail "the answer to the notice was not saved"; }
echo "stimulation e2e passed"
