#!/usr/bin/env bash
# The real executable on a real X server with a window manager: the title window appears,
# "Menu" opens the menu window, and closing the title window ends the process with 0.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
start_x_session

work_copy "$exe"

./mirvane >"$work/out.log" 2>&1 &
pid=$!

open_menu
echo "title window: $title, menu window: $menu"

wmctrl -c 'Mirvane ' || xdotool windowclose "$title"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "closing the title window did not end the program"
fi
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/out.log"; fail "the program ended with status $status"; }
[ -f "$work/trance.ini" ] || echo "note: no settings file written"
echo "e2e passed"
