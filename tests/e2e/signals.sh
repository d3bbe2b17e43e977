#!/usr/bin/env bash
# The system's requests to close end the real executable as closing its title window does:
# started three times, a suggestion typed each time, then SIGTERM, SIGHUP and SIGINT in turn.
# The last of the three has a mode running, its sound playing (SDL would catch SIGINT and
# SIGTERM itself if let); a fourth run gets SIGTERM as its title window appears. Each time the
# process ends within a second, with status 0 (130 after SIGINT, as after Ctrl+C), and the
# settings file holds that run's counter and text.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
start_x_session

work_copy "$exe"
ini="$work/trance.ini"
acknowledge_flicker
sox -n -r 44100 -c 2 "$work/1.wav" synth 2 sine 330 vol 0.1 2>/dev/null

run=0
for case in "TERM 0" "HUP 0" "INT 130"; do
  read -r signal expected <<<"$case"
  run=$((run + 1))
  ./mirvane >>"$work/out.log" 2>&1 &
  pid=$!
  open_menu
  sleep 0.5
  xdotool key ctrl+a # the suggestion box has the focus; the text of the run before goes
  xdotool type "calm $signal"
  sleep 0.3
  if [ "$signal" = INT ]; then
    xdotool mousemove --window "$menu" 392 60 click 1
    wait_for_window '^Form5$' 15 >/dev/null || fail "the mode did not start"
    sleep 0.5
  fi
  t0=$(date +%s%N)
  kill -s "$signal" "$pid"
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  kill -0 "$pid" 2>/dev/null && fail "SIG$signal: still running a second later"
  ms=$(( ($(date +%s%N) - t0) / 1000000 ))
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq "$expected" ] || { cat "$work/out.log"; fail "SIG$signal: ended with status $status, not $expected"; }
  [ -f "$ini" ] || fail "SIG$signal: no settings file saved"
  grep -qx "label7=$run" "$ini" || { cat "$ini"; fail "SIG$signal: the counter of run $run was not saved"; }
  grep -qx "edit1=calm $signal" "$ini" || { cat "$ini"; fail "SIG$signal: the typed suggestion was not saved"; }
  echo "SIG$signal: ended after $ms ms with status $status, counter $run and suggestion saved"
done

# A SIGTERM as soon as the title window is there, about its first frame, when the menu window
# may not be made yet: the run ends as promptly, counts its start, and leaves the suggestion
# as the run before saved it.
run=$((run + 1))
./mirvane >>"$work/out.log" 2>&1 &
pid=$!
for _ in $(seq 1 1000); do
  xdotool search --name '^Mirvane $' >/dev/null 2>&1 && break
  sleep 0.005
done
kill -s TERM "$pid"
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.02
done
kill -0 "$pid" 2>/dev/null && fail "SIGTERM at the start: still running a second later"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/out.log"; fail "SIGTERM at the start: ended with status $status, not 0"; }
grep -qx "label7=$run" "$ini" || { cat "$ini"; fail "SIGTERM at the start: the counter of run $run was not saved"; }
grep -qx "edit1=calm INT" "$ini" || { cat "$ini"; fail "SIGTERM at the start: the suggestion of the run before was lost"; }
echo "SIGTERM at the start: ended with status 0, counter $run saved, suggestion kept"
echo "signals e2e passed"
