#!/usr/bin/env bash
# A mode on a desktop of two 1280x1024 monitors side by side (one 2560x1024 screen split with
# RandR monitors, as Qt sees two screens), under openbox:
# - the flashing-light notice of the first start opens centred on the monitor of the menu
#   window, the right one;
# - the mode then covers the right monitor, where the menu window is, and the left monitor
#   keeps what it showed;
# - the right monitor unplugged during the mode, the mode covers the one that is left.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
export XVFB_SCREEN=2560x1024x24

work_copy "$exe"
uniform_pictures
start_x_session
command -v xrandr >/dev/null || fail "xrandr is not installed"
xrandr --setmonitor left 1280/340x1024/270+0+0 screen >/dev/null
xrandr --setmonitor right 1280/340x1024/270+1280+0 none >/dev/null
[ "$(xrandr --listmonitors | head -n 1)" = "Monitors: 2" ] || fail "no two monitors: $(xrandr --listmonitors)"

./mirvane >>"$work/out.log" 2>&1 &
pid=$!
open_menu
sleep 0.5
# The menu window moved to the right monitor, as the user drags it there.
xdotool windowmove --sync "$menu" 1500 200
sleep 0.5
read -r mw mh mx my < <(window_geometry "$menu" | tr 'x+' '  ')
[ "$mx" -ge 1280 ] || fail "the menu window did not move to the right monitor: $(window_geometry "$menu")"
# What the left monitor shows, once the title window's fade-in is over.
sleep 8
left_monitor() { import -window root -crop 1280x1024+0+0 +repage "$work/$1.png"; }
left_monitor left-before

# "Trance relaxation", first start: the notice asks first.
xdotool mousemove --window "$menu" 392 60 click 1
notice=$(wait_for_window '^Mirvane "Solenne"$' 5) || fail "no notice at the first start"
sleep 0.5
read -r nw nh nx ny < <(window_geometry "$notice" | tr 'x+' '  ')
centre_x=$(( nx + nw / 2 )) centre_y=$(( ny + nh / 2 ))
# Centred within a few pixels (the window manager's frame is left out of the geometry).
[ $(( centre_x - 1920 )) -le 12 ] && [ $(( 1920 - centre_x )) -le 12 ] \
  && [ $(( centre_y - 512 )) -le 24 ] && [ $(( 512 - centre_y )) -le 24 ] \
  || fail "the notice is not centred on the right monitor: $(window_geometry "$notice")"
echo "the notice opens centred on the right monitor: $(window_geometry "$notice")"
xdotool windowactivate --sync "$notice" key Return

overlay=$(wait_for_window '^Form5$' 15) || fail "Return on the notice did not start the mode"
picture=$(wait_for_window '^Form2$' 15) || fail "the picture window did not come up"
sleep 0.5
for w in "$overlay" "$picture"; do
  [ "$(window_geometry "$w")" = "1280x1024+1280+0" ] \
    || fail "$(window_name "$w") does not cover the right monitor: $(window_geometry "$w")"
done
# Moved before their first show, the windows made no native windows of their owner's controls.
for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
  [ -n "$(window_name "$w")" ] || fail "an unnamed window $w ($(window_geometry "$w")) came up"
done
seen=$(flickers 1920 900) || fail "no flicker over the picture on the right monitor:$seen"
echo "the mode covers the right monitor:$seen"
left_monitor left-during
changed=$(compare -metric AE "$work/left-before.png" "$work/left-during.png" null: 2>&1 || true)
# Newer ImageMagick (Debian unstable) adds the normalised count: "0 (0)".
changed=${changed%% *}
[ "$changed" = 0 ] || fail "the left monitor changed during the mode: $changed pixels differ"
echo "the left monitor keeps what it showed (0 pixels differ)"

# The right monitor unplugged: its windows go to the one that is left, and cover it.
xrandr --delmonitor right >/dev/null
sleep 1.5
for w in "$overlay" "$picture"; do
  [ "$(window_geometry "$w")" = "1280x1024+0+0" ] \
    || fail "$(window_name "$w") did not follow to the left monitor: $(window_geometry "$w")"
done
seen=$(flickers 640 900) || fail "no flicker on the left monitor after the right one went:$seen"
echo "the mode follows to the left monitor when the right one goes:$seen"
xdotool windowactivate --sync "$overlay" key Escape
sleep 0.5
! xdotool search --onlyvisible --name '^Form5$' >/dev/null || fail "Escape did not leave the mode"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "monitors e2e passed"
