#!/usr/bin/env bash
# A running mode covers the whole screen on a real desktop:
# - under fluxbox, whose toolbar stays on top at the bottom of the screen, the flicker is
#   seen inside the toolbar;
# - under openbox with a panel (tint2) that stays on top and reserves a strut at the bottom,
#   the flicker is seen inside the strut, and still covers panel and screen once a window
#   of another program (a message, as a notification would be) has come up and taken the
#   focus, while the program's own error box comes above it;
# - without a window manager the windows are sized to the screen, and follow it when its
#   size changes during the mode.
# The modes' pictures are of one colour, so the screen shows a known blend of it with the
# overlay's red and green (the overlay paints the blend itself: no compositor runs here).
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
export XVFB_SCREEN=1280x1024x24

work_copy "$exe"
uniform_pictures

X_WM=fluxbox start_x_session
acknowledge_flicker
launch_trance fluxbox
flicker_at "fluxbox, inside its toolbar" 640 $(( (work_bottom + 1024) / 2 ))
kill_program
stop_x_session

start_x_session
start_dock
acknowledge_flicker
launch_trance "openbox with a panel"
strut_y=$(( (work_bottom + 1024) / 2 ))
flicker_at "openbox, inside the panel's strut" 640 "$strut_y"
xmessage -center "A message of another program" 2>/dev/null &
message=$!
wait_for_window '^xmessage$' 5 >/dev/null || fail "the other program's message did not come up"
sleep 0.5
flicker_at "openbox, panel, after another program's window" 640 "$strut_y"
flicker_at "openbox, panel, over another program's window" 640 512
kill "$message"
# The program's own boxes still come above the flicker: a start whose picture is broken.
xdotool windowactivate --sync "$overlay" key Escape
sleep 0.5
! xdotool search --onlyvisible --name '^Form5$' >/dev/null || fail "Escape did not leave the mode"
echo "not a picture" >"$work/1.jpg"
xdotool windowactivate --sync "$menu"
xdotool mousemove --window "$menu" 392 60 click 1
box=$(wait_for_window '^Mirvane "Solenne"$' 5) || fail "no error box for the broken picture"
sleep 0.5
[ "$(stacking | tail -n 1)" = "$box" ] || fail "the error box is under the overlay"
echo "openbox: the error box of a mode start is above the overlay"
xdotool key Return
rm "$work/1.jpg"
kill_program
stop_x_session

NO_WM=1 start_x_session
acknowledge_flicker
launch_trance "no window manager"
for w in "$overlay" "$picture"; do
  [ "$(window_geometry "$w")" = "1280x1024+0+0" ] || fail "$(window_name "$w") is at $(window_geometry "$w")"
done
xrandr --setmonitor smaller 1024/260x768/195+0+0 screen >/dev/null
sleep 1
for w in "$overlay" "$picture"; do
  [ "$(window_geometry "$w")" = "1024x768+0+0" ] \
    || fail "$(window_name "$w") did not follow the screen to 1024x768: $(window_geometry "$w")"
done
xrandr --delmonitor smaller >/dev/null
sleep 1
for w in "$overlay" "$picture"; do
  [ "$(window_geometry "$w")" = "1280x1024+0+0" ] \
    || fail "$(window_name "$w") did not follow the screen back: $(window_geometry "$w")"
done
echo "no window manager: the windows follow the screen's size"
kill_program
echo "cover e2e passed"
