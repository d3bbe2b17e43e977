#!/usr/bin/env bash
# The real executable where the desktop lacks something, one row each:
#   no-audio    SDL can open no audio driver at all: the program runs, a mode starts silent
#               and a track shows the player's message once
#   no-display  no DISPLAY: one clear line and status 2
#   no-home     HOME unset: the folder tree falls back without an error box, and the
#               settings beside the executable are written at the end
#   dead-home   HOME a folder that does not exist and cannot be made: the same
set -euo pipefail
exe=$(readlink -f "$1")
fixtures=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
start_x_session
work_copy "$exe"
# Every row starts a settings file that has seen the photosensitivity notice.
fresh_settings() { printf '[safety]\nacknowledged=1\n' > "$work/trance.ini"; }

# end_program: closes the title window the way a user does and waits for the end.
end_program() {
  wmctrl -c 'Mirvane ' || xdotool windowclose "$title"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "$row: the program did not end"; }
  wait "$pid" || fail "$row: the program ended with an error"
}

error_boxes() { xdotool search --onlyvisible --name '^Mirvane "Solenne"$' 2>/dev/null | wc -l; }

row=no-display
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/mirvane" 2>&1) && status=0 || status=$?
[ "$status" -eq 2 ] || fail "$row: status $status instead of 2"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "$row: more than one line: $out"
grep -q DISPLAY <<<"$out" || fail "$row: the line does not name DISPLAY: $out"
echo "$row: ok ($out)"

row=no-audio
fresh_settings
mkdir -p "$work/home/Desktop"
cp "$fixtures/tone-1s.mp3" "$work/home/Desktop/01 tone.mp3"
HOME="$work/home" SDL_AUDIODRIVER=no-such-driver "$work/mirvane" >"$work/$row.log" 2>&1 &
pid=$!
open_menu
sleep 0.5
xdotool mousemove --window "$menu" 392 60 click 1 # "Trance relaxation"
overlay=$(wait_for_window '^Form5$' 15) || fail "$row: the mode did not start"
wait_for_focus "$overlay" 10 || fail "$row: the mode has no keyboard focus"
xdotool key Escape
sleep 0.5
[ "$(error_boxes)" -eq 0 ] || fail "$row: a mode without sound showed a box"
xdotool mousemove --window "$menu" 440 254 click 1 # the first track
box=$(wait_for_window '^Mirvane "Solenne"$' 5) || fail "$row: no message for a track without a device"
sleep 2.2
[ "$(error_boxes)" -eq 1 ] || fail "$row: $(error_boxes) message boxes instead of one"
xdotool windowactivate --sync "$box" key Return || true
sleep 0.3
end_program
echo "$row: ok"

for row in no-home dead-home; do
  fresh_settings
  if [ "$row" = no-home ]; then
    env -u HOME "$work/mirvane" >"$work/$row.log" 2>&1 &
  else
    HOME=/nonexistent/home "$work/mirvane" >"$work/$row.log" 2>&1 &
  fi
  pid=$!
  open_menu
  sleep 1
  [ "$(error_boxes)" -eq 0 ] || fail "$row: an error box at start"
  end_program
  grep -q '^label7=1$' "$work/trance.ini" || fail "$row: the settings were not written beside the executable"
  echo "$row: ok"
done
echo "e2e passed"
