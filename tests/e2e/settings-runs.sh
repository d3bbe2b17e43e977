#!/usr/bin/env bash
# The real executable started three times in a row under Xvfb, from another working folder:
# the first run writes the settings file of a first run beside the executable; the second
# counts 2 and keeps a colour chosen in the colour dialog; the third opens the menu in that
# colour and counts 3.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
start_x_session

work_copy "$exe"
mkdir "$work/elsewhere"
cd "$work/elsewhere" # the settings file lives beside the executable, not here
ini="$work/trance.ini"

# run_once STEP: start, open the menu, do STEP, close the title window, wait for the end.
run_once() {
  "$work/mirvane" >>"$work/out.log" 2>&1 &
  pid=$!
  open_menu
  sleep 0.5
  "$1"
  wmctrl -c 'Mirvane ' || xdotool windowclose "$title"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the program did not end"; }
  wait "$pid" || { cat "$work/out.log"; fail "the program ended with an error"; }
}

nothing() { :; }

choose_colour() {
  xdotool mousemove --window "$menu" 424 488 click 1 # "Color form"
  dialog=$(wait_for_window '^Color$' 10) || fail "the colour dialog never appeared"
  sleep 0.5
  xdotool key --window "$dialog" alt+h
  xdotool key ctrl+a
  xdotool type '#804020'
  xdotool key Return
  sleep 0.5
  xdotool search --onlyvisible --name '^Color$' >/dev/null && fail "the colour dialog did not close"
  return 0
}

check_colour() {
  import -window "$menu" "$work/menu.png"
  local px
  px=$(convert "$work/menu.png" -format '%[pixel:p{10,300}]' info:)
  case "$px" in
    "srgb(128,64,32)" | "#804020") ;;
    *) fail "the menu window is $px, not the colour chosen in the run before" ;;
  esac
}

[ ! -e "$ini" ] || fail "a settings file exists before the first run"
run_once nothing
expected=$(printf '%s\n' '[tool]' 'edit1=' 'label7=1' '[Form7]' 'Color=-16777187' \
  '[Form7Panel1.]' 'Color=15780518' '[Form7Panel2.]' 'Color=15780518' '[Form7Panel3.]' 'Color=15780518' \
  '[Form7Panel9.]' 'Color=15780518' '[Form7Panel10.]' 'Color=15780518' '[Form7Panel11.]' 'Color=15780518')
[ "$(cat "$ini")" = "$expected" ] || { cat "$ini"; fail "the first run's settings file differs"; }
[ ! -e "$work/elsewhere/trance.ini" ] || fail "a settings file was written in the working folder"
echo "run 1: first-run file as expected"

run_once choose_colour
grep -qx 'label7=2' "$ini" || fail "the second run did not count 2"
sed -n '5p' "$ini" | grep -qx 'Color=2113664' || fail "the chosen colour was not saved"
echo "run 2: counter 2, colour saved"

run_once check_colour
grep -qx 'label7=3' "$ini" || fail "the third run did not count 3"
echo "run 3: colour back, counter 3"
echo "e2e passed"
