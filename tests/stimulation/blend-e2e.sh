#!/usr/bin/env bash
# A mode on a desktop without a compositor shows the picture and its text line through the
# overlay, blended as a compositor would blend a window at the overlay's opacity (100 of
# 255): the overlay paints the blend itself.
# - openbox, no compositor: at a point of the picture the screen is the blend of the picture
#   with red and with green; the suggestion is seen in the text line during its flashes;
# - a compositor (xcompmgr) that starts during the mode, and stops again, changes nothing;
# - a click still hides the overlay, and the screen then shows the picture itself;
# - without a window manager, after the screen's size changed during the mode.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
export XVFB_SCREEN=1280x1024x24

work_copy "$exe"
uniform_pictures
# A suggestion of capitals, wider than the row of sixty digits: right of the digits the text
# line shows only the suggestion.
suggestion=$(printf 'M%.0s' $(seq 1 72))
printf '[tool]\nedit1=%s\n[safety]\nacknowledged=1\n' "$suggestion" >"$work/trance.ini"
# Right of the digit row, inside the text line (it starts at (88, 32), 25 pixels high).
line_area=240x16+990+38

# suggestion_flashes WHERE: the text line right of the digits shows the suggestion at some
# moments (drawn there: pixels of more than one colour, the brightest the line's white
# blended) and only the blended picture at others (the digit row, which ends before it).
suggestion_flashes() {
  local i stats text=0 plain=0 white_red white_green
  white_red=$(blend 255,255,255 255,0,0)
  white_green=$(blend 255,255,255 0,128,0)
  for i in $(seq 1 60); do
    import -window root "$work/line.png"
    # The spread of the area's colours, then its brightest pixel.
    stats=$(convert "$work/line.png" -crop "$line_area" +repage \
      -format '%[fx:standard_deviation > 0.02 ? 1 : 0] %[fx:int(255*maxima.r+0.5)],%[fx:int(255*maxima.g+0.5)],%[fx:int(255*maxima.b+0.5)]' info:)
    if [ "${stats% *}" = 1 ]; then
      near "srgb(${stats#* })" "$white_red" || near "srgb(${stats#* })" "$white_green" \
        || fail "$1: the text line's brightest pixel ${stats#* } is not its white under red ($white_red) or green ($white_green)"
      text=$((text + 1))
    else
      plain=$((plain + 1))
    fi
    [ "$text" -ge 1 ] && [ "$plain" -ge 3 ] && { echo "$1: the suggestion flashes in the text line ($text of $i shots)"; return 0; }
    sleep "0.0$((RANDOM % 10))"
  done
  fail "$1: the suggestion was seen in $text of 60 shots, the digits alone in $plain"
}

start_x_session
launch_trance "openbox"
flicker_at "openbox, no compositor" 640 700
suggestion_flashes "openbox, no compositor"

if command -v xcompmgr >/dev/null; then
  xcompmgr >/dev/null 2>&1 &
  compositor=$!
  sleep 1
  flicker_at "openbox, a compositor started during the mode" 640 700
  suggestion_flashes "openbox, with the compositor"
  kill "$compositor"
  wait "$compositor" 2>/dev/null || true
  sleep 0.5
  flicker_at "openbox, the compositor gone again" 640 700
else
  echo "SKIP part: xcompmgr is not installed (Debian xcompmgr): no check under a compositor"
fi

xdotool mousemove 640 700 click 1
sleep 0.5
! xdotool search --onlyvisible --name '^Form5$' >/dev/null || fail "a click on the overlay left it up"
near "$(screen_pixel 640 700)" "$picture_rgb" \
  || fail "after the click the screen shows $(screen_pixel 640 700), not the picture ($picture_rgb)"
echo "openbox: a click hides the overlay, the picture shows beneath"
kill_program
stop_x_session

NO_WM=1 start_x_session
launch_trance "no window manager"
xrandr --setmonitor smaller 1024/260x768/195+0+0 screen >/dev/null
sleep 1
flicker_at "no window manager, the screen smaller" 600 600
xrandr --delmonitor smaller >/dev/null
sleep 1
flicker_at "no window manager, the screen back" 1200 1000
kill_program
echo "blend e2e passed"
