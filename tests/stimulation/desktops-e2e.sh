#!/usr/bin/env bash
# A mode on a desktop's window manager: desktops-e2e.sh EXE WM [on|off], WM one of xfwm4
# (with xfce4-panel; its compositor on or off), mutter, kwin, muffin, marco (each with a tint2
# dock reserving a strip; marco's compositor on or off), openbox (with tint2) or fluxbox (with
# its toolbar). Skips (77) when WM is not installed.
# - the overlay lies above the picture window, both full screen, and its flicker is seen
#   at a point of the picture and inside the panel's strip; no window asks for attention;
# - Escape leaves, and the keyboard focus is back in the menu window;
# - one click hides the overlay and the screen shows the picture, which has the focus;
#   Escape then leaves it and the focus is back in the menu window;
# - the title window's minimise and restore bring the mode back whole: full screen (not
#   maximised), the overlay on top, flickering, and Escape still leaves;
# - "show desktop" and back, and a minimised overlay: the mode is whole again (full screen,
#   overlay on top, flickering, Escape leaves) or ended, never half.
# The picture is one uniform blue, so the screen tells the picture from the overlay's red and
# green, blended by a compositor or not.
set -euo pipefail
exe=$(readlink -f "$1")
wm=$2
export X_COMPOSITOR=${3:-off}
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
if ! have_wm "$wm"; then
  echo "SKIP: $wm is not installed as an X11 window manager (needs: $(wm_programs "$wm"))"
  exit 77
fi
name="$wm, compositor $X_COMPOSITOR"

export X_WM=$wm
start_x_session
[ "$wm" = openbox ] && start_dock
work_copy "$exe"
acknowledge_flicker
convert -size 64x64 xc:'rgb(0,0,255)' "$work/1.jpg"
./mirvane >"$work/out.log" 2>&1 &
pid=$!

active() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# *\(0x[0-9a-f]*\).*/\1/p')"; }
# wait_active WINDOW: until the window manager says WINDOW has the focus (3 s at most).
wait_active() {
  for _ in $(seq 1 30); do
    [ "$(active)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# colour_kind X Y: red or green (the overlay's, pure or blended over the blue picture), blue
# (the picture alone), or other.
colour_kind() {
  screen_pixel "$1" "$2" | tr -d 'srgb()' | awk -F, '{
    if ($1 >= 90 && $2 < 40) print "red"; else if ($2 >= 40 && $1 < 40 && $3 < 200) print "green";
    else if ($3 >= 200 && $1 < 40 && $2 < 40) print "blue"; else print "other(" $0 ")" }'
}
# tinted X Y: true once the point has shown both of the overlay's colours.
tinted() {
  local seen="" _
  for _ in $(seq 1 30); do
    seen+=" $(colour_kind "$1" "$2")"
    case "$seen" in *red*green* | *green*red*) return 0 ;; esac
    sleep "0.0$((RANDOM % 10))"
  done
  echo "$seen"
  return 1
}
start_trance() {
  xdotool windowactivate --sync "$menu" 2>/dev/null || true
  xdotool mousemove --window "$menu" 392 60 click 1
  overlay=$(wait_for_window '^Form5$' 15) || fail "$name: the mode did not start"
  picture=$(wait_for_window '^Form2$' 15) || fail "$name: the picture window did not come up"
  sleep 1
}
# whole WHEN: the mode is up as it should be: both windows full screen, the overlay above the
# picture window, flickering over the picture and the panel's strip, nobody asking for attention.
whole() {
  local ours w top seen
  ours=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort)
  top=""
  for w in $(stacking); do
    { [ "$w" = "$overlay" ] || [ "$w" = "$picture" ]; } && top=$w
  done
  [ "$top" = "$overlay" ] || fail "$name, $1: the picture window lies above the overlay"
  for w in $overlay $picture; do
    net_wm_state "$w" | grep -qx _NET_WM_STATE_FULLSCREEN \
      || fail "$name, $1: \"$(window_name "$w")\" is not full screen: $(net_wm_state "$w" | tr '\n' ' ') $(window_geometry "$w")"
    ! net_wm_state "$w" | grep -qx _NET_WM_STATE_DEMANDS_ATTENTION || fail "$name, $1: \"$(window_name "$w")\" asks for attention"
    [ "$(window_geometry "$w")" = 1280x1024+0+0 ] || fail "$name, $1: \"$(window_name "$w")\" at $(window_geometry "$w")"
  done
  seen=$(tinted 640 512) || fail "$name, $1: no flicker over the picture:$seen"
  seen=$(tinted 640 "$strip_y") || fail "$name, $1: no flicker over the panel's strip at y $strip_y (focus in \"$(window_name "$(active)")\"; stacking, bottom to top: $(for w in $(stacking); do printf '"%s" ' "$(window_name "$w")"; done)):$seen"
}
# whole_or_ended WHEN: after the desktop took a window away and gave it back.
whole_or_ended() {
  if visible Form5 || visible Form2; then
    visible Form5 && visible Form2 || fail "$name, $1: half a mode: $(visible Form5 && echo overlay || echo picture) alone"
    whole "$1"
    xdotool key Escape
    gone Form5 Form2 || fail "$name, $1: Escape no longer leaves"
    echo "$name, $1: the mode came back whole"
  else
    echo "$name, $1: the mode ended"
  fi
  wait_active "$menu" || fail "$name, $1: the focus is in \"$(window_name "$(active)")\", not in the menu window"
}

open_menu
wait_for_strut 1 || true
if [ "${work_top:-0}" -gt 0 ]; then strip_y=$(( work_top / 2 )); else strip_y=$(( (work_bottom + 1024) / 2 )); fi

start_trance
whole "mode start"
xdotool key Escape
gone Form5 Form2 || fail "$name: Escape did not leave the mode"
wait_active "$menu" || fail "$name: after Escape the focus is in \"$(window_name "$(active)")\", not in the menu window"
echo "$name: flicker over the picture and the panel, Escape leaves, focus back in the menu"

start_trance
xdotool mousemove 640 512 click 1
gone Form5 || fail "$name: a click left the overlay up"
sleep 0.5
visible Form2 || fail "$name: the picture window went with the overlay"
[ "$(colour_kind 640 512)" = blue ] || fail "$name: after the click the screen shows $(colour_kind 640 512), not the picture"
wait_active "$picture" || fail "$name: after the click the focus is in \"$(window_name "$(active)")\", not in the picture window"
xdotool key Escape
gone Form2 || fail "$name: Escape did not leave the picture window"
wait_active "$menu" || fail "$name: after the picture the focus is in \"$(window_name "$(active)")\", not in the menu window"
echo "$name: one click shows the picture, Escape leaves it"

start_trance
xdotool windowminimize "$title"
sleep 1.5
! visible Form5 && ! visible Form2 || fail "$name: the mode stayed on the screen when the title window was minimised"
xdotool windowactivate "$title" # as a click on its task-bar entry does
sleep 2
visible Form5 && visible Form2 || fail "$name: the title window's restore did not bring the mode back"
whole "the title window's minimise and restore"
xdotool key Escape
gone Form5 Form2 || fail "$name: Escape after the title window's restore did not leave"
echo "$name: the title window's minimise and restore bring the mode back full screen"

start_trance
wmctrl -k on
sleep 1
wmctrl -k off
sleep 1.5
whole_or_ended "show desktop and back"

start_trance
xdotool windowminimize "$overlay"
sleep 1.5
whole_or_ended "a minimised overlay"

kill -0 "$pid" || fail "the program ended: $(cat "$work/out.log")"
echo "desktops e2e passed: $name"
