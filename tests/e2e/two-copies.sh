#!/usr/bin/env bash
# Two copies of the real executable from one folder, sharing its trance.ini. Each copy starts
# from other values (the file is changed between the two starts, as the other copy's save
# would), and they are ended one after the other, in either order (10 rounds), or at the same
# instant as a logout ends them (20 rounds). Every time the file is exactly the last copy's
# save (at the same instant, one copy's whole save, never a mixture), with every section and
# foreign line.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
start_x_session
work_copy "$exe"
trap 'stop_process "${a:-}"; stop_process "${b:-}"; stop_x_session; rm -rf "$work"' EXIT
ini="$work/trance.ini"

# file SUGGESTION COUNT COLOUR: the file as the rounds start it.
file() {
  printf '%s\n' '; kept by hand' '[tool]' "edit1=$1" "label7=$2" '[Form7]' "Color=$3" \
    '[other tool]' 'foreign=kept' '[safety]' 'acknowledged=1'
}
# saved SUGGESTION COUNT COLOUR: the file after the save of a copy that started from those.
saved() {
  file "$1" $(( $2 + 1 )) "$3"
  local section
  for section in 1 2 3 9 10 11; do printf '%s\n' "[Form7Panel$section.]" 'Color=15780518'; done
}
# start_copy: a copy in the work folder, once it has read the file (its title window is up).
start_copy() {
  ./mirvane >>"$work/out.log" 2>&1 &
  started=$!
  for _ in $(seq 1 200); do
    [ -n "$(xdotool search --all --onlyvisible --pid "$started" --name '^Mirvane $' 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "a copy's title window never appeared"
}
ended() { # PID: waits for the copy's end (SIGTERM closes it as the user would, and it saves)
  for _ in $(seq 1 150); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && fail "round $round: a copy did not end within 15 s"
  local status=0
  wait "$1" || status=$?
  [ "$status" = 0 ] || fail "round $round: a copy ended with status $status: $(cat "$work/out.log")"
}

for round in $(seq 1 30); do
  file "alpha $round" 10 1 >"$ini"
  start_copy; a=$started
  file "beta $round" 20 2 >"$ini"
  start_copy; b=$started
  if [ "$round" -gt 10 ]; then
    kill "$a" "$b"; ended "$a"; ended "$b"; last=either
  elif [ $(( round % 2 )) = 0 ]; then
    kill "$a"; ended "$a"; kill "$b"; ended "$b"; last=b
  else
    kill "$b"; ended "$b"; kill "$a"; ended "$a"; last=a
  fi
  a="" b=""
  got=$(cat "$ini")
  from_a=$(saved "alpha $round" 10 1)
  from_b=$(saved "beta $round" 20 2)
  case $last in
    a) [ "$got" = "$from_a" ] || { echo "$got"; fail "round $round: the file is not the last copy's (the first ended last)"; } ;;
    b) [ "$got" = "$from_b" ] || { echo "$got"; fail "round $round: the file is not the last copy's (the second ended last)"; } ;;
    either) [ "$got" = "$from_a" ] || [ "$got" = "$from_b" ] || { echo "$got"; fail "round $round: ended at once, the file is no one copy's save"; } ;;
  esac
done
[ -z "$(ls -A "$work" | grep -v -e '^mirvane$' -e '^trance\.ini$' -e '^\.trance\.ini\.lock$' -e '^out\.log$')" ] ||
  fail "files left beside the settings file: $(ls -A "$work")"
echo "30 rounds (20 ended at once): the last copy's save, whole, every time"
echo "e2e passed"
