#!/usr/bin/env bash
# Escape leaves a mode after a box shown over it: escape-after-box-e2e.sh EXE [WM]
# (WM as testing/xsession.sh names them, default openbox, "none" for no window manager;
# skips (77) when it is not installed).
# - a broken 1.jpg: the mode starts and the error box shows over it; after OK the keyboard
#   focus is back in the mode and Escape leaves it: overlay and picture window gone, the
#   focus in the menu window;
# - a track that cannot be opened, reached by the player while a mode runs: the same after
#   the player's message.
set -euo pipefail
exe=$(readlink -f "$1")
wm=${2:-openbox}
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
if [ "$wm" != none ] && ! have_wm "$wm"; then
  echo "SKIP: $wm is not installed as an X11 window manager (needs: $(wm_programs "$wm"))"
  exit 77
fi
for tool in sox lame; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ "$wm" = none ]; then export NO_WM=1; else export X_WM=$wm; fi
export X_COMPOSITOR=off
start_x_session
work_copy "$exe"
acknowledge_flicker
box_title='^Mirvane "Solenne"$'

focused() { xdotool getwindowfocus 2>/dev/null || true; }
where_focus() { local w; w=$(focused); echo "\"$(window_name "$w" 2>/dev/null)\" ($w)"; }
# wait_for_mode_focus SECONDS: until the overlay or the picture window, whose Escape leaves
# the mode, has the keyboard.
wait_for_mode_focus() {
  for _ in $(seq 1 $(( $1 * 10 ))); do
    case "$(focused)" in "$overlay" | "$picture") return 0 ;; esac
    sleep 0.1
  done
  return 1
}
# answer_box WHEN: the box is up over the mode; OK (Enter) once it has the keyboard; then
# Escape leaves the mode and the menu window has the focus back.
answer_box() {
  local box
  box=$(wait_for_window "$box_title" 20) || fail "$wm, $1: no box over the mode"
  wait_for_focus "$box" 10 || fail "$wm, $1: the box has no keyboard focus: it is in $(where_focus)"
  xdotool key Return
  gone "${box_title:1:-1}" || fail "$wm, $1: OK left the box up"
  wait_for_mode_focus 5 || fail "$wm, $1: after OK the focus is in $(where_focus), not in the mode"
  xdotool key Escape
  gone Form5 Form2 || fail "$wm, $1: Escape after the box did not leave the mode"
  visible Menu || fail "$wm, $1: the menu window is gone"
  wait_for_focus "$menu" 5 || fail "$wm, $1: after Escape the focus is in $(where_focus), not in the menu window"
  echo "$wm, $1: OK, then Escape leaves the mode"
}
start_trance() {
  xdotool mousemove --window "$menu" 392 60 click 1
  overlay=$(wait_for_window '^Form5$' 15) || fail "$wm, $1: the mode did not start"
  picture=$(wait_for_window '^Form2$' 15) || fail "$wm, $1: the picture window did not come up"
}

# The player's desktop folder: a track of a few seconds, then one that is not music.
export HOME="$work/home"
mkdir -p "$HOME/Desktop"
# Long enough for the mode to be up before its end, however slow the start.
sox -n -r 44100 -c 2 -b 16 "$work/long.wav" synth 8 sine 440 vol 0.5
lame --quiet -b 128 "$work/long.wav" "$HOME/Desktop/01 long.mp3"
echo "not music" >"$HOME/Desktop/02 broken.mp3"

echo "not a picture" >"$work/1.jpg"
./mirvane >"$work/out.log" 2>&1 &
pid=$!
open_menu
sleep 0.5

start_trance "a broken picture"
answer_box "the error box for a broken picture"

# The first track plays; the mode starts during it; the player reaches the broken one.
convert -size 64x64 xc:'rgb(0,0,255)' "$work/1.jpg"
xdotool mousemove --window "$menu" 440 254 click 1
start_trance "the player's message"
! visible "${box_title:1:-1}" || fail "$wm: the player's message came before the mode"
answer_box "the player's message"

kill -0 "$pid" || fail "the program ended: $(cat "$work/out.log")"
echo "escape-after-box e2e passed: $wm"
