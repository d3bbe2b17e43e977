#!/usr/bin/env bash
# The real executable beside a file system that stops answering (a FUSE view whose listings
# and reads sleep while a flag file exists, stall/stallfs.py), one row each:
#   folder    the desktop folder's listing stalls: the windows come up, the list stays empty
#             and fills with its first entry selected once the listing comes
#   desktop   the desktop folder's own stat stalls at start: the windows come up, the list
#             stays empty, and once the folder answers the tree is rooted there and the list
#             filled from it
#   app       every stat in the program's own folder (its settings file, anything Qt would
#             look for beside the executable) stalls at start: the windows come up and answer
#   rename    renaming a folder in the tree (F2) stalls: the window answers, a box says the
#             rename may still happen, and it happens once the folder answers
#   open      a track's reads stall at its open: the window goes on, and the player's
#             message comes after the late open's limit; once the reads come back it plays
#   playing   the reads stall while a track plays: it plays on, no message, no advance
#   big       the reads stall while a track bigger than its read-ahead plays: as `playing`
#   mode      1.jpg and 1.wav stall: the mode starts, as without them
#   settings  trance.ini stalls at start: past the start's wait (8 s) the error box says so
#             before the title window shows, the program runs on defaults, ends at once and
#             never writes the file
#   slow-start  trance.ini answers 3 s late at start: read, no box, saved at the end
#   save      trance.ini stalls at the end: past the save's wait (8 s) the box that it did not
#             answer, and the program ends
#   slow-save   trance.ini answers 3 s late at the end: saved, no box
# In every row the window's thread answers the window manager's _NET_WM_PING while the file
# system stalls (wm_ping measures it). The row fails past 2 s, well under every stall, so a
# loaded machine's slow answer does not pass for a freeze; the longest answer is printed, and
# for the rows that print it, the longest in the row, for docs/reliability.md (whose goal is
# what a user feels: under 300 ms).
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
  if [ -n "${APP_PID:-}" ]; then
    fusermount3 -u "$fs/app" 2>/dev/null || umount -l "$fs/app" 2>/dev/null || true
    stop_process "$APP_PID"
    APP_PID=""
  fi
  mountpoint -q "$fs/mnt" || mountpoint -q "$fs/app" || rm -rf "$fs"
}
start_x_session
work_copy "$exe"
trap 'rm -f "$flag"; stop_process "${pid:-}"; unmount_view; stop_session_bus; stop_x_session; rm -rf "$work"' EXIT
start_session_bus

tone() { # FILE SECONDS
  sox -n -r 44100 -c 2 -b 16 "$work/t.wav" synth "$2" sine 440 vol 0.5
  lame --quiet -b 128 "$work/t.wav" "$1"
}
mkdir "$fs/src/slow" "$fs/src/music" "$fs/src/modes" "$fs/src/conf" "$fs/src/desktop" "$fs/src/ren"
mkdir "$fs/src/ren/old"
tone "$fs/src/slow/01 first.mp3" 2
tone "$fs/src/desktop/01 desk.mp3" 2
tone "$fs/src/music/01 long.mp3" 30
tone "$fs/src/music/02 next.mp3" 2
convert -size 64x64 xc:blue "$fs/src/modes/1.jpg"
sox -n -r 44100 -c 2 -b 16 "$fs/src/modes/1.wav" synth 3 sine 330 vol 0.3
printf '[tool]\nedit1=kept words\nlabel7=41\n[safety]\nacknowledged=1\n' >"$fs/src/conf/trance.ini"
cp "$fs/src/conf/trance.ini" "$work/trance.ini.before"

/usr/bin/python3 "$here/stall/stallfs.py" "$fs/src" "$fs/mnt" "$flag" --stall-list /slow \
  --stall-read '/music/*' --stall-read '/modes/*' --stall-read '/conf/*' \
  --stall-stat /desktop --stall-rename '/ren/*' --writable 2>"$work/fs.log" &
FS_PID=$!
for _ in $(seq 1 50); do mountpoint -q "$fs/mnt" && break; sleep 0.1; done
mountpoint -q "$fs/mnt" || { cat "$work/fs.log"; fail "the FUSE view did not mount"; }

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
longest=0
# answers WINDOW SECONDS: pings the window for that long; fails past 2 s.
answers() {
  local end=$(( $(date +%s%N) + $2 * 1000000000 )) ms
  while [ "$(date +%s%N)" -lt "$end" ]; do
    ms=$("$ping_tool" "$1" 2000) || fail "$row: the window did not answer a ping within 2 s"
    [ "$ms" -gt "$longest" ] && longest=$ms
    [ "$ms" -gt "${row_longest:-0}" ] && row_longest=$ms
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

row=desktop
row_longest=0
touch "$flag"
start_program "$fs/mnt/desktop"
answers "$menu" 3
[ -z "$(pc metadata xesam:title)" ] || fail "$row: a track is listed while the desktop folder does not answer"
rm -f "$flag"
until_ok 5 title_is "01 desk.mp3" || fail "$row: the list was not filled once the desktop folder answered: '$(pc metadata xesam:title)'"
end_program
echo "$row: ok (longest ping answer ${row_longest} ms)"

row=rename
row_longest=0
start_program "$fs/mnt/ren"
sleep 0.5
# The tree: "Desktop", "Home", "Computer", then the desktop's folder "old".
xdotool mousemove --window "$menu" 80 256 click 1
sleep 0.3
touch "$flag"
xdotool key Down Down Down F2
sleep 0.3
xdotool key ctrl+a
xdotool type new
xdotool key Return
answers "$menu" 3
box=$(wait_for_window '^Mirvane "Solenne"$' 5) || fail "$row: no message for the rename that did not answer"
[ -d "$fs/src/ren/old" ] || fail "$row: renamed while the folder did not answer"
answers "$menu" 1
xdotool windowactivate --sync "$box" key Return || true
rm -f "$flag"
until_ok 5 test -d "$fs/src/ren/new" || fail "$row: the folder was not renamed once it answered"
end_program
echo "$row: ok (longest ping answer ${row_longest} ms)"

row=app
row_longest=0
# The program's own folder is a view of its own, kept in the page cache so that the
# executable can run from it; everything in it but the executable stalls its stat.
mkdir "$fs/appsrc" "$fs/app"
cp "$work/mirvane" "$fs/appsrc/mirvane"
printf '[safety]\nacknowledged=1\n' >"$fs/appsrc/trance.ini"
/usr/bin/python3 "$here/stall/stallfs.py" "$fs/appsrc" "$fs/app" "$flag" --cached \
  --stall-stat '/?*' --answer-stat /mirvane 2>"$work/app-fs.log" &
APP_PID=$!
for _ in $(seq 1 50); do mountpoint -q "$fs/app" && break; sleep 0.1; done
mountpoint -q "$fs/app" || { cat "$work/app-fs.log"; fail "$row: the program's folder's view did not mount"; }
export HOME="$work/home"
echo "XDG_DESKTOP_DIR=\"$work/home\"" >"$HOME/.config/user-dirs.dirs"
touch "$flag"
started=$(date +%s%N)
(cd "$fs/app" && exec "$fs/app/mirvane") >"$work/$row.log" 2>&1 &
pid=$!
# A box may tell that the settings file does not answer before the title window shows.
for _ in $(seq 1 150); do
  [ -n "$(xdotool search --onlyvisible --name '^Mirvane $' 2>/dev/null)" ] && break
  box=$(xdotool search --onlyvisible --name '^Mirvane "Solenne"$' 2>/dev/null | head -1) || true
  [ -n "$box" ] && { xdotool windowactivate --sync "$box" key Return || true; }
  sleep 0.1
done
title_after=$(( ($(date +%s%N) - started) / 1000000 ))
open_menu
answers "$menu" 2
rm -f "$flag"
end_program
echo "$row: ok (title window after ${title_after} ms; longest ping answer ${row_longest} ms)"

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
export HOME="$work/home"
(cd "$work" && exec "$work/mirvane") >"$work/$row.log" 2>&1 &
pid=$!
box=$(wait_for_window '^Mirvane "Solenne"$' 20) || fail "$row: no box for the settings file that did not answer"
visible 'Mirvane ' && fail "$row: the title window showed before the box"
grep -q 'did not answer' "$work/$row.log" || fail "$row: no line on standard error: $(cat "$work/$row.log")"
xdotool windowactivate --sync "$box" key Return || true
open_menu
answers "$menu" 2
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
box=$(wait_for_window '^Mirvane "Solenne"$' 20) || fail "$row: no box for the save that did not answer"
grep -q 'did not answer' "$work/$row.log" || fail "$row: no line on standard error: $(cat "$work/$row.log")"
grep -q 'Unable to write' "$work/$row.log" && fail "$row: a save that did not answer was told as a failure"
xdotool windowactivate --sync "$box" key Return || true
until_ok 3 main_thread_ended || fail "$row: the program did not end after the box"
rm -f "$flag"
wait "$pid" || true # the error box's end status is not this row's subject
pid=""
cmp -s "$fs/src/conf/trance.ini" "$work/trance.ini.before" || fail "$row: the settings file was changed"
echo "$row: ok"

# A file that answers late, but within the waits, is read at the start and saved at the end
# as any other: no box either time.
row=slow-start
touch "$flag"
(sleep 3; rm -f "$flag") &
start_program "$work/home"
[ "$(error_boxes)" -eq 0 ] || fail "$row: a box for a file that answered"
end_program
grep -qx 'label7=42' "$fs/src/conf/trance.ini" && grep -qx 'edit1=kept words' "$fs/src/conf/trance.ini" ||
  fail "$row: the file read late was not the one saved: $(cat "$fs/src/conf/trance.ini")"
echo "$row: ok"

row=slow-save
start_program "$work/home"
touch "$flag"
(sleep 3; rm -f "$flag") &
wmctrl -c 'Mirvane ' || xdotool windowclose "$title"
until_ok 12 main_thread_ended || fail "$row: the program did not end once the file answered"
[ "$(error_boxes)" -eq 0 ] || fail "$row: a box for a save that answered"
wait "$pid" || fail "$row: the program ended with an error: $(cat "$work/$row.log")"
pid=""
grep -qx 'label7=43' "$fs/src/conf/trance.ini" || fail "$row: the late save did not land: $(cat "$fs/src/conf/trance.ini")"
echo "$row: ok"

echo "longest ping answer while stalled: ${longest} ms"
echo "e2e passed"
