#!/usr/bin/env bash
# The player's media controls (MPRIS) in the real executable, driven by the real client
# playerctl over a private session bus, with SDL's disk driver recording what plays: the
# status at start, play, the track's title, next, play-pause, stop, the advance at a track's
# end seen by --follow, a track's tags and cover, and Quit, which ends the program with its
# settings saved. Then the same program without a session bus.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
source "$here/session-bus.sh"
start_bus_run "$exe" playerctl gdbus sox lame cjpeg

export HOME="$work/home"
mkdir -p "$HOME/Desktop"
# Three tracks of their own pitch: 1st and 3rd long enough to act on, the 2nd short, so that
# its end and the advance come while the test watches. The 3rd has tags and a cover.
tone() { # NAME SECONDS HZ [LAME TAG OPTIONS...]
  sox -n -r 44100 -c 2 -b 16 "$work/t.wav" synth "$2" sine "$3" vol 0.5
  lame --quiet -b 128 "${@:4}" "$work/t.wav" "$HOME/Desktop/$1"
}
{ printf 'P6\n4 4\n255\n'; for _ in $(seq 16); do printf '\x00\x80\xff'; done; } >"$work/cover.ppm"
cjpeg "$work/cover.ppm" >"$work/cover.jpg"
tone "01 first.mp3" 30 440
tone "02 second.mp3" 2 550
tone "03 third.mp3" 30 660 --tt "Third Light" --ta "Solenne Ensemble" --tl "Evening Calm" --tn 3 --ti "$work/cover.jpg"
export XDG_CACHE_HOME="$work/cache"
covers() { ls "$XDG_CACHE_HOME/mirvane" 2>/dev/null | wc -l; }
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"

# A recording PowerManagement service: the sleep request while music plays.
recording "$work/power.log" power

./mirvane >"$work/out.log" 2>&1 &
pid=$!
wait_for_window '^Mirvane $' 20 >/dev/null || fail "the title window never appeared"

pc() { playerctl -p mirvane "$@" 2>&1 || return 1; }
# act COMMAND...: a playerctl command that must succeed.
act() {
  local out
  out=$(pc "$@") || { kill -0 "$pid" 2>/dev/null || echo "the program is gone: $(cat "$work/out.log")"; fail "playerctl $* failed: $out"; }
}
# until_is EXPECTED COMMAND...: waits up to 5 s for the command to print EXPECTED.
until_is() {
  local want=$1 got="" _
  shift
  for _ in $(seq 1 50); do
    got=$("$@" || true)
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "$* printed \"$got\", not \"$want\""
}
heard_bytes() { stat -c %s "$work/out.raw" 2>/dev/null || echo 0; }

until_is Stopped pc status
[ "$(pc metadata xesam:title)" = "01 first.mp3" ] || fail "the selected entry is not the track shown: $(pc metadata xesam:title)"
url=$(pc metadata xesam:url)
[ "$url" = "file://$HOME/Desktop/01%20first.mp3" ] || fail "xesam:url is $url"

act play
until_is Playing pc status
until_is "01 first.mp3" pc metadata xesam:title
before=$(heard_bytes)
sleep 1
[ "$(heard_bytes)" -gt "$before" ] || fail "nothing reached the sound device after play"
length=$(pc metadata mpris:length)
awk -v l="$length" 'BEGIN { exit !(l > 29000000 && l < 31000000) }' || fail "mpris:length is $length"

act next
until_is "02 second.mp3" pc metadata xesam:title
until_is Playing pc status

# The second track ends on its own; the player moves on to the third, and --follow sees it.
playerctl -p mirvane --follow metadata xesam:title >"$work/follow.log" 2>&1 &
follow=$!
bus_peers+=("$follow")
for _ in $(seq 1 60); do
  grep -qx "Third Light" "$work/follow.log" && break
  sleep 0.1
done
grep -qx "Third Light" "$work/follow.log" || { cat "$work/follow.log"; fail "--follow never saw the advance"; }

# The third track is shown by its tags, its cover a file in the cache folder.
[ "$(pc metadata xesam:artist)" = "Solenne Ensemble" ] || fail "xesam:artist is $(pc metadata xesam:artist)"
[ "$(pc metadata xesam:album)" = "Evening Calm" ] || fail "xesam:album is $(pc metadata xesam:album)"
[ "$(pc metadata xesam:trackNumber)" = 3 ] || fail "xesam:trackNumber is $(pc metadata xesam:trackNumber)"
art=$(pc metadata mpris:artUrl)
case "$art" in "file://$XDG_CACHE_HOME/mirvane/"*) ;; *) fail "mpris:artUrl is $art" ;; esac
cmp -s "${art#file://}" "$work/cover.jpg" || fail "the cover file does not hold the track's picture"
[ "$(pc metadata xesam:url)" = "file://$HOME/Desktop/03%20third.mp3" ] || fail "xesam:url is $(pc metadata xesam:url)"
# Not stop_process: its watchdog, a subshell, would run this script's exit trap when ended.
kill "$follow"
wait "$follow" 2>/dev/null || true
follow=""

act play-pause
until_is Stopped pc status
act play-pause
until_is Playing pc status
until_is "Third Light" pc metadata xesam:title
act stop
until_is Stopped pc status
act previous
until_is "02 second.mp3" pc metadata xesam:title
until_is Playing pc status
# A track without tags: no artist, and its picture gone.
[ -z "$(playerctl -p mirvane metadata xesam:artist 2>/dev/null || true)" ] || fail "the second track has an artist: $(pc metadata xesam:artist)"
until_is 0 covers
act pause
until_is Stopped pc status

# One request per stretch of playing, the advance and next included, each given back.
asked="Inhibit power Mirvane|Playing music ->"
expected=$(printf '%s\n' "$asked 41" "UnInhibit power 41" "$asked 42" "UnInhibit power 42" "$asked 43" "UnInhibit power 43")
for _ in $(seq 1 30); do [ "$(grep -v ready "$work/power.log")" = "$expected" ] && break; sleep 0.1; done
[ "$(grep -v ready "$work/power.log")" = "$expected" ] || { cat "$work/power.log"; fail "the sleep requests were not one per playing stretch"; }

# What the sound device got: music.
sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/out.raw" -n stat 2>"$work/stat.txt"
amplitude=$(awk '/Maximum amplitude/ { print $3 }' "$work/stat.txt")
awk -v a="$amplitude" 'BEGIN { exit !(a > 0.3) }' || fail "the disk file holds no music (maximum amplitude $amplitude)"

# The tagged track again, its cover shown while the program ends.
act next
until_is "Third Light" pc metadata xesam:title
until_is 1 covers

# Quit on the root interface ends the program as closing the title window does.
name=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.ListNames | grep -o "org.mpris.MediaPlayer2.mirvane[^']*" | head -n 1)
[ "$name" = org.mpris.MediaPlayer2.mirvane ] || fail "the bus name is $name"
[ "$(gdbus call --session --dest "$name" --object-path /org/mpris/MediaPlayer2 \
  --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2 Identity)" = "(<'Mirvane'>,)" ] || fail "Identity"
gdbus call --session --dest "$name" --object-path /org/mpris/MediaPlayer2 --method org.mpris.MediaPlayer2.Quit >/dev/null
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Quit did not end the program"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { cat "$work/out.log"; fail "the program ended with status $status"; }
grep -q '^label7=1$' "$work/trance.ini" || { cat "$work/trance.ini"; fail "the settings were not saved"; }
[ "$(covers)" -eq 0 ] || fail "the cover file outlived the program: $(ls "$XDG_CACHE_HOME/mirvane")"
grep '^mirvane:' "$work/out.log" && fail "the program complained on standard error"

# Without a session bus the program runs as before and says so once: a track plays from a
# click, and closing the title window ends the program.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work/runtime" # no bus socket in it
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export SDL_DISKAUDIOFILE="$work/nobus.raw"
./mirvane >"$work/nobus.log" 2>&1 &
pid=$!
open_menu
xdotool mousemove --window "$menu" 440 254 click 1
sleep 1.5
sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/nobus.raw" -n stat 2>"$work/stat.txt"
amplitude=$(awk '/Maximum amplitude/ { print $3 }' "$work/stat.txt")
awk -v a="$amplitude" 'BEGIN { exit !(a > 0.3) }' || fail "without a bus, a click played nothing (maximum amplitude $amplitude)"
close_and_wait
[ "$status" -eq 0 ] || { cat "$work/nobus.log"; fail "without a bus the program ended with status $status"; }
[ "$(grep -c '^mirvane:' "$work/nobus.log")" -eq 1 ] || { cat "$work/nobus.log"; fail "without a bus: not exactly one line said"; }
echo "e2e passed"
