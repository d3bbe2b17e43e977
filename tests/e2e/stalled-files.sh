#!/usr/bin/env bash
# The real executable beside a file system that stops answering (a FUSE view whose listings
# and reads sleep while a flag file exists, stall/stallfs.py), one row each:
#   folder    the desktop folder's listing stalls: the windows come up, the list stays empty
#             and fills with its first entry selected once the listing comes
#   open      a track's reads stall at its open: the window goes on, and the player's
#             message comes after the late open's limit; once the reads come back it plays
#   playing   the reads stall while a track plays: it plays on, no message, no advance
#   big       the reads stall while a track bigger than its read-ahead plays: as `playing`
#   mode      1.jpg and 1.wav stall: the mode starts, as without them
#   settings  trance.ini stalls at start: the program runs on defaults, says so on standard
#             error, ends at once and never writes the file
#   save      trance.ini stalls at the end: the failed write's error box, and the program ends
# In every row the window's thread answers the window manager's _NET_WM_PING within 300 ms
# while the file system stalls (wm_ping measures it); the longest answer is printed.
set -euo pipefail
exe=$(readlink -f "$1")
ping_tool=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
# Debian's own Python, which has the module, whatever python3 comes first on PATH.
[ -e /dev/fuse ] || { echo "SKIP: no /dev/fuse here (a container without FUSE)"; exit 77; }
/usr/bin/python3 -c "import fusepy" 2>/dev/null || { echo "SKIP: python3-fusepy is not installed (scripts/install-deps.sh --test)"; exit 77; }
for tool in fusermount3 playerctl dbus-daemon sox lame convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh --test)"; exit 77; }
done
source "$here/../../testing/xsession.sh"
source "$here/session-bus.sh"

fs=$(mktemp -d)
flag="$fs/stalled"
mkdir "$fs/src" "$fs/mnt"
# The mount goes first, before anything removes a folder: a stalled request is let go (the
# flag removed), then the view unmounted, lazily if it is still busy.
unmount_view() {
  rm -f "$flag"
  if [ -n "${FS_PID:-}" ]; then
    fusermount3 -u "$fs/mnt" 2>/dev/null || umount -l "$fs/mnt" 2>/dev/null || true
    stop_process "$FS_PID"
    FS_PID=""
  fi
  mountpoint -q "$fs/mnt" || rm -rf "$fs"
}
start_x_session
work_copy "$exe"
trap 'rm -f "$flag"; stop_process "${pid:-}"; unmount_view; stop_session_bus; stop_x_session; rm -rf "$work"' EXIT
start_session_bus

tone() { # FILE SECONDS
  sox -n -r 44100 -c 2 -b 16 "$work/t.wav" synth "$2" sine 440 vol 0.5
  lame --quiet -b 128 "$work/t.wav" "$1"
}
mkdir "$fs/src/slow" "$fs/src/music" "$fs/src/modes" "$fs/src/conf"
tone "$fs/src/slow/01 first.mp3" 2
tone "$fs/src/music/01 long.mp3" 30
tone "$fs/src/music/02 next.mp3" 2
convert -size 64x64 xc:blue "$fs/src/modes/1.jpg"
sox -n -r 44100 -c 2 -b 16 "$fs/src/modes/1.wav" synth 3 sine 330 vol 0.3
printf '[tool]\nedit1=kept words\nlabel7=41\n[safety]\nacknowledged=1\n' >"$fs/src/conf/trance.ini"
cp "$fs/src/conf/trance.ini" "$work/trance.ini.before"

/usr/bin/python3 "$here/stall/stallfs.py" "$fs/src" "$fs/mnt" "$flag" --stall-list /slow \
  --stall-read '/music/*' --stall-read '/modes/*' --stall-read '/conf/*' 2>"$work/fs.log" &
FS_PID=$!
for _ in $(seq 1 50); do mountpoint -q "$fs/mnt" && break; sleep 0.1; done
mountpoint -q "$fs/mnt" || { cat "$work/fs.log"; fail "the FUSE view did not mount"; }

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
longest=0
# answers WINDOW SECONDS: pings the window for that long; fails past 300 ms.
answers() {
  local end=$(( $(date +%s%N) + $2 * 1000000000 )) ms
  while [ "$(date +%s%N)" -lt "$end" ]; do
    ms=$("$ping_tool" "$1" 2000) || fail "$row: the window did not answer a ping within 2 s"
    [ "$ms" -le 300 ] || fail "$row: the window answered a ping after $ms ms"
    [ "$ms" -gt "$longest" ] && longest=$ms
    sleep 0.2
  done
}
pc() { playerctl -p mirvane "$@" 2>/dev/null || true; }
# until SECONDS COMMAND...: polls the command until it succeeds.
until_ok() {
  local i n=$(( $1 * 10 )); shift
  for i in $(seq 1 "$n"); do "$@" && return 0; sleep 0.1; done
  return 1
}
title_is() { [ "$(pc metadata xesam:title)" = "$1" ]; }
status_is() { [ "$(pc status)" = "$1" ]; }
error_boxes() { xdotool search --onlyvisible --name '^Mirvane "Solenne"$' 2>/dev/null | wc -l; }
# start_program DESKTOP [FOLDER]: the program with that desktop folder, in FOLDER (default the
# work folder), up to its menu window.
start_program() {
  export HOME="$work/home"
  mkdir -p "$HOME/.config"
  echo "XDG_DESKTOP_DIR=\"$1\"" >"$HOME/.config/user-dirs.dirs"
  (cd "${2:-$work}" && exec "$work/mirvane") >"$work/$row.log" 2>&1 &
  pid=$!
  open_menu
}
end_program() {
  rm -f "$flag"
  wmctrl -c 'Mirvane ' || xdotool windowclose "$title"
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$row: the program did not end within 5 s"
  wait "$pid" || fail "$row: the program ended with an error: $(cat "$work/$row.log")"
  pid=""
}
printf '[safety]\nacknowledged=1\n' >"$work/trance.ini"

row=folder
touch "$flag"
start_program "$fs/mnt/slow"
answers "$menu" 3
[ -z "$(pc metadata xesam:title)" ] || fail "$row: a track is listed while the listing stalls"
rm -f "$flag"
until_ok 5 title_is "01 first.mp3" || fail "$row: the list was not filled once the listing came: '$(pc metadata xesam:title)'"
end_program
echo "$row: ok"

row=open
start_program "$fs/mnt/music"
until_ok 5 title_is "01 long.mp3" || fail "$row: the list was not filled"
touch "$flag"
xdotool mousemove --window "$menu" 440 254 click 1 # the first entry
answers "$menu" 3
box=$(wait_for_window '^Mirvane "Solenne"$' 8) || fail "$row: no message for a track that never opened"
[ "$(error_boxes)" -eq 1 ] || fail "$row: $(error_boxes) boxes instead of the one message"
xdotool windowactivate --sync "$box" key Return || true
rm -f "$flag"
sleep 0.3
xdotool mousemove --window "$menu" 440 254 click 1
until_ok 5 status_is Playing || fail "$row: the track did not play once its reads came back"
echo "$row: ok"

row=playing
touch "$flag"
answers "$menu" 4
status_is Playing || fail "$row: the playback ended while the reads stalled ($(pc status))"
[ "$(error_boxes)" -eq 0 ] || fail "$row: a box came while the reads stalled"
title_is "01 long.mp3" || fail "$row: the player advanced while the reads stalled"
rm -f "$flag"
end_program
echo "$row: ok"

row=big
# Four times what the player reads ahead: the decoder goes on through the read-ahead while
# the share is stopped, and the window's one-second look at the track never waits on it.
mkdir "$fs/src/music/big"
sox -n -r 44100 -c 2 -b 16 "$work/t.wav" synth 30 sine 440 vol 0.5
lame --quiet -t -b 128 "$work/t.wav" "$work/no-tag.mp3" # without a length tag: copies make one track
for _ in $(seq 1 18); do cat "$work/no-tag.mp3"; done >"$fs/src/music/big/01 big.mp3" # 9 min, 8.6 MB
start_program "$fs/mnt/music/big"
until_ok 5 title_is "01 big.mp3" || fail "$row: the list was not filled"
xdotool mousemove --window "$menu" 440 254 click 1
until_ok 5 status_is Playing || fail "$row: the track did not play"
touch "$flag"
answers "$menu" 6
status_is Playing || fail "$row: the playback ended while the reads stalled ($(pc status))"
[ "$(error_boxes)" -eq 0 ] || fail "$row: a box came while the reads stalled"
title_is "01 big.mp3" || fail "$row: the player advanced while the reads stalled"
rm -f "$flag"
end_program
echo "$row: ok"

row=mode
touch "$flag"
start_program "$work/home" "$fs/mnt/modes"
xdotool mousemove --window "$menu" 392 60 click 1 # "Trance relaxation"
form5=$(wait_for_window '^Form5$' 5) || fail "$row: the mode did not start"
answers "$form5" 3
[ "$(error_boxes)" -eq 0 ] || fail "$row: a box for the stalled mode files"
xdotool key Escape
sleep 0.3
end_program
echo "$row: ok"

row=settings
# LeakSanitizer's check at the end stops every thread first, which one held in a FUSE request
# never allows: in the sanitizer build the end would wait for the stall. Off for the rows that
# end while stalled (this changes nothing in any other build).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
rm -f "$work/trance.ini"
ln -s "$fs/mnt/conf/trance.ini" "$work/trance.ini"
touch "$flag"
start_program "$work/home"
answers "$menu" 2
grep -q 'did not answer' "$work/$row.log" || fail "$row: no line on standard error: $(cat "$work/$row.log")"
# Still stalled at the end: nothing in the program waits for it. The process itself is held
# by the kernel until the stalled read returns (a FUSE request already handed to its server
# cannot be cancelled), so what is looked at is its main thread, a zombie once it has ended.
wmctrl -c 'Mirvane ' || xdotool windowclose "$title"
main_thread_ended() { ! kill -0 "$pid" 2>/dev/null || [ "$(awk '{ print $3 }' "/proc/$pid/stat")" = Z ]; }
until_ok 3 main_thread_ended || fail "$row: the program did not end within 3 s"
[ -z "$(xdotool search --onlyvisible --name '^(Mirvane |Menu)$' 2>/dev/null)" ] || fail "$row: windows left after the end"
rm -f "$flag"
wait "$pid" || fail "$row: the program ended with an error: $(cat "$work/$row.log")"
pid=""
[ "$(error_boxes)" -eq 0 ] || fail "$row: a box at the end"
rm -f "$flag"
cmp -s "$fs/src/conf/trance.ini" "$work/trance.ini.before" || fail "$row: the settings file was changed"
echo "$row: ok"

row=save
start_program "$work/home"
touch "$flag" # answered at start, stalls at the end
wmctrl -c 'Mirvane ' || xdotool windowclose "$title"
box=$(wait_for_window '^Mirvane "Solenne"$' 5) || fail "$row: no error box for the save that did not answer"
xdotool windowactivate --sync "$box" key Return || true
until_ok 3 main_thread_ended || fail "$row: the program did not end after the box"
rm -f "$flag"
wait "$pid" || true # the error box's end status is not this row's subject
pid=""
cmp -s "$fs/src/conf/trance.ini" "$work/trance.ini.before" || fail "$row: the settings file was changed"
echo "$row: ok"

echo "longest ping answer while stalled: ${longest} ms"
echo "e2e passed"
