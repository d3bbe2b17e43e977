#!/usr/bin/env bash
# The folder music player in the real executable under Xvfb: the desktop folder comes from
# the user's XDG settings, the play list shows its MP3 files, a click plays the first and the
# list advances to the second; SDL's disk driver records what was played. A file that is
# not music shows the program's message once.
set -euo pipefail
exe=$(readlink -f "$1")
fixtures=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
start_x_session

work_copy "$exe"

# A user whose desktop folder is not called "Desktop".
export HOME="$work/home"
mkdir -p "$HOME/.config" "$HOME/Schreibtisch"
echo 'XDG_DESKTOP_DIR="$HOME/Schreibtisch"' > "$HOME/.config/user-dirs.dirs"
cp "$fixtures/tone-1s.mp3" "$HOME/Schreibtisch/01 first.mp3"
cp "$fixtures/tone-1s.mp3" "$HOME/Schreibtisch/02 second.MP3"
echo "not music" > "$HOME/Schreibtisch/03 broken.mp3"
mkdir "$HOME/Schreibtisch/Folder"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"

./mirvane >"$work/out.log" 2>&1 &
pid=$!
open_menu
sleep 0.5
[ -n "${SHOTS:-}" ] && import -window root "$SHOTS/player-start.png"

# The first entry is selected at start; a click on it plays it, then the list moves on.
xdotool mousemove --window "$menu" 440 254 click 1
sleep 3.6
[ -n "${SHOTS:-}" ] && import -window root "$SHOTS/player-after.png"

# The third entry is not music: its open fails on the advance, and the message shows once.
box=$(wait_for_window '^Mirvane "Solenne"$' 5) || fail "no message for the file that is not music"
sleep 2.2
count=$(xdotool search --onlyvisible --name '^Mirvane "Solenne"$' | wc -l)
[ "$count" -eq 1 ] || fail "$count message boxes instead of one"
[ -n "${SHOTS:-}" ] && import -window root "$SHOTS/player-message.png"
xdotool windowactivate --sync "$box" key Return || true
sleep 0.3

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

# What the disk driver recorded, silence removed: both tracks, about a second each.
sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/out.raw" "$work/heard.wav" silence 1 0.01 0.5% -1 0.01 0.5%
heard=$(soxi -D "$work/heard.wav")
echo "heard ${heard}s of music"
awk -v h="$heard" 'BEGIN { exit !(h >= 1.8 && h <= 2.3) }' || fail "expected two tracks of one second, heard ${heard}s"
echo "e2e passed"
