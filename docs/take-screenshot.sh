#!/usr/bin/env bash
# The README's screenshot: the program under Xvfb with a window manager, the title window
# after its blend and the menu window opened from its "Menu" link.
# usage: docs/take-screenshot.sh [BUILD_DIR] [OUT.png]
set -euo pipefail
build=$(readlink -f "${1:-build}")
out=$(readlink -f "${2:-docs/screenshot.png}")
here=$(dirname "$(readlink -f "$0")")
XVFB_SCREEN=1280x800x24 source "$here/../testing/xsession.sh"
XVFB_SCREEN=1280x800x24 start_x_session
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
cp "$build/mirvane" "$work/"
# A home of its own whose desktop holds a few tracks, so the play list has something to show.
mkdir -p "$work/Desktop/Evening" "$work/Desktop/Morning" "$work/.config"
echo 'XDG_DESKTOP_DIR="$HOME/Desktop"' >"$work/.config/user-dirs.dirs"
for name in "Calm sea" "Forest rain" "Slow breath"; do
  sox -n -r 44100 -c 2 "$work/t.wav" synth 1 sine 220 vol 0.1 2>/dev/null
  lame --quiet "$work/t.wav" "$work/Desktop/$name.mp3"
done
rm -f "$work/t.wav"
export HOME="$work" XDG_CONFIG_HOME="$work/.config"
cd "$work"
./mirvane >/dev/null 2>&1 &
pid=$!
open_menu 9 # the blend, then the fit to the work area
sleep 1
import -window root "$out"
echo "wrote $out"
