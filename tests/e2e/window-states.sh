#!/usr/bin/env bash
# The program's windows as two window managers (openbox, then fluxbox) handle them:
# - a menu window the user minimised comes back, not minimised, when "Menu" is clicked;
# - the About box opens centred on the screen by its frame, as the user sees it;
# - the title window, the program's task-bar entry, offers the program icon at 16 and 32
#   pixels to panels.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
export XVFB_SCREEN=1280x1024x24

work_copy "$exe"

# frame_geometry WINDOW: WIDTHxHEIGHT+X+Y of the window manager's frame around it: the
# window's own geometry grown by the frame's extents (_NET_FRAME_EXTENTS: left, right, top,
# bottom).
frame_geometry() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || { echo "none"; return 0; }
  window_geometry "$1" | tr 'x+' '  ' | {
    read -r w h x y
    IFS=, read -r l r t b <<<"$extents"
    printf '%dx%d+%d+%d\n' $((w + l + r)) $((h + t + b)) $((x - l)) $((y - t))
  }
}
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }

for wm in openbox fluxbox; do
  X_WM=$wm start_x_session
  ./mirvane >>"$work/out.log" 2>&1 &
  pid=$!
  open_menu
  sleep 0.5

  xdotool windowminimize "$menu"
  for _ in $(seq 1 30); do [ "$(wm_state "$menu")" = Iconic ] && break; sleep 0.1; done
  [ "$(wm_state "$menu")" = Iconic ] || fail "$wm: the menu window did not minimise"
  xdotool windowactivate --sync "$title" 2>/dev/null || true
  xdotool mousemove --window "$title" 377 524 click 1 # "Menu"
  for _ in $(seq 1 30); do [ "$(wm_state "$menu")" = Normal ] && break; sleep 0.1; done
  [ "$(wm_state "$menu")" = Normal ] || fail "$wm: \"Menu\" left the minimised menu window minimised"
  ! net_wm_state "$menu" | grep -qx _NET_WM_STATE_HIDDEN || fail "$wm: the menu window is still hidden"
  echo "$wm: \"Menu\" brings back the minimised menu window"

  xdotool windowactivate --sync "$title" 2>/dev/null || true
  xdotool mousemove --window "$title" 59 524 click 1 # "About"
  about=$(wait_for_window '^About Program$' 5) || fail "$wm: the About box did not open"
  sleep 0.5
  frame=$(frame_geometry "$about")
  [ "$frame" != none ] || fail "$wm: the About box has no frame extents"
  read -r w h x y < <(tr 'x+' '  ' <<<"$frame")
  dx=$(( x + w / 2 - 640 )) dy=$(( y + h / 2 - 512 ))
  [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] \
    || fail "$wm: the About box's frame ${w}x${h}+${x}+${y} is off the screen's centre by $dx, $dy"
  echo "$wm: the About box's frame ${w}x${h}+${x}+${y} is centred"

  icons=$(xprop -id "$title" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
  [[ "$icons" == *"Icon (16 x 16)"* && "$icons" == *"Icon (32 x 32)"* ]] \
    || fail "$wm: the title window's icons are $icons"
  echo "$wm: the title window offers $icons"

  kill "$pid"
  wait "$pid" 2>/dev/null || true
  stop_x_session
done
echo "window states e2e passed"
