#!/usr/bin/env bash
# The title window's fade on a real X server, with openbox. With a compositor (xcompmgr) the
# window's opacity rises through the fade and ends opaque; without one, where an opacity
# shows nothing, the window is opaque at once. Either way a fade step repaints nothing: the
# program's processor time from about 1 to 7 s after its start stays under a few per cent of
# a core (a repaint per step cost over 20 %).
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
start_x_session
work_copy "$exe"

max_cpu_percent=5
opaque=4294967295
ticks_per_second=$(getconf CLK_TCK)

# cpu_ticks PID: user and system time so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# opacity WINDOW: the window's _NET_WM_WINDOW_OPACITY, the opaque value when it has none.
opacity() {
  local value
  value=$(xprop -id "$1" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/.* = //p')
  echo "${value:-$opaque}"
}

# fade WHERE: starts the program, samples the title window's opacity twice a second for six
# seconds from one second after it appeared, and notes the program's CPU over them. Sets
# $samples and $cpu_percent.
fade() {
  ./mirvane >"$work/out.log" 2>&1 &
  pid=$!
  title=$(wait_for_window '^Mirvane $' 20) || fail "$1: the title window never appeared"
  sleep 1
  local t0 t1 i
  t0=$(cpu_ticks "$pid")
  samples=()
  for i in $(seq 1 12); do
    sleep 0.5
    samples+=("$(opacity "$title")")
  done
  t1=$(cpu_ticks "$pid")
  cpu_percent=$(( (t1 - t0) * 100 / ticks_per_second / 6 ))
  echo "$1: opacity ${samples[*]}; CPU ${cpu_percent} % of a core"
  [ "$cpu_percent" -le "$max_cpu_percent" ] \
    || fail "$1: the fade cost the program ${cpu_percent} % of a core (at most $max_cpu_percent)"
  kill_program
}

fade "no compositor"
for value in "${samples[@]}"; do
  [ "$value" = "$opaque" ] || fail "no compositor: the title window's opacity was $value, not opaque at once"
done

if command -v xcompmgr >/dev/null; then
  xcompmgr >/dev/null 2>&1 &
  compositor=$!
  sleep 0.5
  fade "xcompmgr"
  kill "$compositor"
  wait "$compositor" 2>/dev/null || true
  previous=0 between=0
  for value in "${samples[@]}"; do
    [ "$value" -ge "$previous" ] || fail "xcompmgr: the opacity fell from $previous to $value during the fade"
    [ "$value" -gt 0 ] && [ "$value" -lt "$opaque" ] && between=$((between + 1))
    previous=$value
  done
  [ "$between" -ge 6 ] || fail "xcompmgr: only $between of 12 samples were between clear and opaque: no fade seen"
else
  echo "SKIP part: xcompmgr is not installed (Debian xcompmgr): no check of the fade under a compositor"
fi
echo "e2e passed"
