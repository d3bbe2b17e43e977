#!/usr/bin/env bash
# Floods of media-control calls on the session bus (Play, Next, PlayPause, FLOOD_SECONDS long
# each, default 5: as fast as a client can have them answered, then as fast as the bus daemon
# takes them) against the real executable with a play list of three tracks: the title window
# answers _NET_WM_PING within 2 s all the while, and soon after each flood the program is
# idle again, its memory near what it was before, and it still acts on a single call. Prints
# the figures.
set -euo pipefail
exe=$(readlink -f "$1")
ping_tool=$(readlink -f "$2")
flood_tool=$(readlink -f "$3")
seconds=${FLOOD_SECONDS:-5}
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
source "$here/session-bus.sh"
for tool in dbus-daemon gdbus sox lame; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh --test)"; exit 77; }
done
start_x_session
work_copy "$exe"
trap 'stop_process "${flooder:-}"; stop_process "${pid:-}"; stop_session_bus; stop_x_session; rm -rf "$work"' EXIT
start_session_bus

export HOME="$work/home"
mkdir -p "$HOME/Desktop"
for n in 1 2 3; do
  sox -n -r 44100 -c 2 -b 16 "$work/t.wav" synth 30 sine $((300 + 100 * n)) vol 0.5
  lame --quiet -b 128 "$work/t.wav" "$HOME/Desktop/0$n track.mp3"
done

./mirvane >"$work/out.log" 2>&1 &
pid=$!
title=$(wait_for_window '^Mirvane $' 20) || fail "the title window never appeared"
player=org.mpris.MediaPlayer2.mirvane
mpris() { # METHOD: one call, answered
  gdbus call --session --dest "$player" --object-path /org/mpris/MediaPlayer2 \
    --method "org.mpris.MediaPlayer2.Player.$1" >/dev/null
}
status() {
  gdbus call --session --dest "$player" --object-path /org/mpris/MediaPlayer2 \
    --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player PlaybackStatus 2>/dev/null |
    grep -o "Playing\|Stopped" || true
}
until_status() { # STATUS SECONDS
  local _
  for _ in $(seq 1 $(($2 * 10))); do [ "$(status)" = "$1" ] && return 0; sleep 0.1; done
  fail "the player's status is \"$(status)\", not $1"
}
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
# A process's processor time so far, in clock ticks (after the name, which ends in ")").
ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
cpu_ticks() { ticks "$pid"; }
ticks_per_second=$(getconf CLK_TCK)
sanitized=0
case "$(ldd "$exe" 2>/dev/null)" in *libasan*) sanitized=1 ;; esac
# wait_idle SECONDS: until a whole second uses under 10 % of a processor (a track may play,
# under the sanitizers too);
# sets $idle_after to the milliseconds that took, empty if it never came.
wait_idle() {
  local start a b _
  start=$(date +%s%N)
  idle_after=""
  for _ in $(seq 1 "$1"); do
    a=$(cpu_ticks)
    sleep 1
    b=$(cpu_ticks)
    if [ $(((b - a) * 100)) -lt $((10 * ticks_per_second)) ]; then
      idle_after=$((($(date +%s%N) - start) / 1000000))
      return 0
    fi
  done
}
until_status Stopped 10

# Played and stopped once before: the sound device and the decoder are in the baseline.
mpris Play
until_status Playing 5
mpris Stop
until_status Stopped 5
# The title window's blend is over.
wait_idle 20
[ -n "$idle_after" ] || fail "the program was never idle before the flood"
rss_before=$(rss_kib)

# flood IN_FLIGHT: one flood of $seconds (bus_flood's IN_FLIGHT: 64 answered calls under
# way, or 0: as fast as the bus daemon takes them), the window pinged all the while; then
# idle, memory and a single call checked, and the figures printed.
flood() {
  local what="$1 calls awaiting their answer" busy bus_busy cpu_at_start bus_at_start status_of_flood ms
  [ "$1" = 0 ] && what="calls not awaiting answers"
  cpu_at_start=$(cpu_ticks)
  bus_at_start=$(ticks "$BUS_PID")
  "$flood_tool" "$player" "$seconds" "$1" >"$work/flood.log" 2>&1 &
  flooder=$!
  longest=0
  pings=0
  while kill -0 "$flooder" 2>/dev/null; do
    ms=$("$ping_tool" "$title" 2000) || fail "$what: the window did not answer a ping within 2 s"
    [ "$ms" -gt "$longest" ] && longest=$ms
    pings=$((pings + 1))
    sleep 0.2
  done
  busy=$((($(cpu_ticks) - cpu_at_start) * 100 / (seconds * ticks_per_second)))
  bus_busy=$((($(ticks "$BUS_PID") - bus_at_start) * 100 / (seconds * ticks_per_second)))
  status_of_flood=0
  wait "$flooder" || status_of_flood=$?
  flooder=""
  [ "$status_of_flood" -eq 0 ] || fail "$what: not all answered: $(cat "$work/flood.log")"
  # Each ping answered within its 2 s, or the run failed: the count shows they kept coming
  # (a sanitizer build spends a while starting wm_ping itself).
  [ "$pings" -ge $(((seconds + 1) / 2)) ] || fail "$what: only $pings pings were answered in ${seconds} s"

  wait_idle 15
  [ -n "$idle_after" ] || fail "$what: the program was still busy 15 s after the flood"
  ms=$("$ping_tool" "$title" 2000) || fail "$what: after the flood the window did not answer a ping within 2 s"
  rss_after=$(rss_kib)
  rss_peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  # Near the start: within 16 MiB of it, whatever the flood's peak. AddressSanitizer keeps
  # freed memory in quarantine (256 MiB), so its build says the figure only.
  [ "$rss_after" -le $((rss_before + 16384)) ] || [ "$sanitized" = 1 ] ||
    fail "$what: the memory stayed up: $rss_before KiB before, $rss_after KiB after (peak $rss_peak KiB)"

  # A single call still acts, as before the flood.
  mpris Stop
  until_status Stopped 5
  mpris Play
  until_status Playing 5
  mpris Stop
  until_status Stopped 5

  echo "flood of ${seconds} s, $what: $(cat "$work/flood.log"); longest ping ${longest} ms over $pings pings;" \
    "processor ${busy} % (bus daemon ${bus_busy} %); idle ${idle_after} ms after;" \
    "RSS ${rss_before} KiB before, ${rss_peak} KiB peak so far, ${rss_after} KiB after" \
    "$([ "$sanitized" = 0 ] || echo "(AddressSanitizer's, not checked)")"
}
flood 64
flood 0

close_and_wait
[ "$status" -eq 0 ] || { cat "$work/out.log"; fail "the program ended with status $status"; }
grep '^mirvane:' "$work/out.log" && fail "the program complained on standard error"
echo "e2e passed"
