#!/usr/bin/env bash
# A running mode on an openbox desktop, with the menu, Help and Licence windows open:
# - the title window is the program's one task-bar entry: every other mapped window of the
#   process asks to be left out of task bars and pagers;
# - minimising the title window and restoring it brings everything back as it was: the
#   windows in their stacking order, none minimised, the overlay on top with the keyboard
#   focus, still flickering, and Escape still leaves the mode;
# - after a click hides the overlay, Escape leaves the picture window too, even when the
#   user went to the menu window during the mode.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
start_x_session

work_copy "$exe"
uniform_pictures
acknowledge_flicker
./mirvane >"$work/out.log" 2>&1 &
pid=$!

ours() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort; }
# The program's windows in the stacking list, bottom to top.
our_stacking() {
  local mine w
  mine=$(ours)
  for w in $(stacking); do grep -qx "$w" <<<"$mine" && echo "$w"; done
  return 0
}
start_trance() {
  xdotool windowactivate --sync "$menu"
  xdotool mousemove --window "$menu" 392 60 click 1
  overlay=$(wait_for_window '^Form5$' 15) || fail "the mode did not start"
  picture=$(wait_for_window '^Form2$' 15) || fail "the picture window did not come up"
  sleep 0.5
}

open_menu
xdotool windowactivate --sync "$title"
xdotool mousemove --window "$title" 653 524 click 1 # "Help"
help=$(wait_for_window '^Help$' 5) || fail "Help did not open"
xdotool windowactivate --sync "$menu"
xdotool mousemove --window "$menu" 336 488 click 1 # "Licence"
licence=$(wait_for_window '^Licence$' 5) || fail "Licence did not open"
start_trance

# One task-bar entry.
for w in $(ours); do
  states=$(net_wm_state "$w")
  if [ "$w" = "$title" ]; then
    ! grep -q SKIP <<<"$states" || fail "the title window is left out of the task bar: $states"
  else
    grep -qx _NET_WM_STATE_SKIP_TASKBAR <<<"$states" && grep -qx _NET_WM_STATE_SKIP_PAGER <<<"$states" \
      || fail "\"$(window_name "$w")\" has an entry of its own in task bars or pagers: $(echo $states)"
  fi
done
[ "$(ours | wc -l)" -eq 6 ] || fail "expected six mapped windows, found: $(for w in $(ours); do window_name "$w"; done)"
echo "one task-bar entry: the title window's"

# Minimise and restore.
before=$(our_stacking | grep -vx "$title")
[ "$(tail -n 1 <<<"$before")" = "$overlay" ] || fail "the overlay was not on top before the minimise"
xdotool windowminimize "$title"
sleep 1
[ "$(ours | wc -l)" -eq 0 ] || fail "windows stayed on the screen: $(for w in $(ours); do window_name "$w"; done)"
xdotool windowactivate "$title" # as a click on its task-bar entry does
sleep 1.5
after=$(our_stacking | grep -vx "$title")
[ "$after" = "$before" ] || fail "the stacking order changed: $(echo $before) before, $(echo $after) after"
for w in $overlay $picture $menu $help $licence; do
  xprop -id "$w" WM_STATE | grep -q 'window state: Normal' || fail "\"$(window_name "$w")\" did not come back Normal"
  ! net_wm_state "$w" | grep -qx _NET_WM_STATE_HIDDEN || fail "\"$(window_name "$w")\" is still minimised"
done
active=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# *//p')
[ "$((active))" = "$overlay" ] || fail "the focus is in \"$(window_name "$((active))")\", not in the overlay"
seen=$(flickers 640 700) || fail "no flicker after the restore:$seen"
xdotool key Escape
sleep 0.5
! visible Form5 || fail "Escape after the restore left the overlay up"
! visible Form2 || fail "Escape after the restore left the picture window up"
echo "minimise and restore bring the mode back as it was:$seen"

# Escape from the picture window once a click has hidden the overlay, after the user has
# gone to the menu window during the mode to type a new suggestion (as Alt+Tab does): the
# window manager would hand the focus back to the menu window, not to the picture.
start_trance
xdotool windowactivate --sync "$menu"
xdotool type calm
sleep 0.3
xdotool mousemove 640 700 click 1
sleep 0.5
! visible Form5 || fail "a click on the overlay left it up"
visible Form2 || fail "the picture window went with the overlay"
xdotool key Escape
sleep 0.5
! visible Form2 || fail "Escape did not leave the picture window once the overlay was gone"
echo "Escape leaves the picture window"

kill -0 "$pid" || fail "the program ended: $(cat "$work/out.log")"
echo "restore e2e passed"
