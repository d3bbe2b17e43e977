#!/usr/bin/env bash
# A copy with the build folder's layout (the executable, share/<id>/ beside it) plays the
# shipped trance sound when started from a home folder without mode files, and keeps its
# settings beside itself, not in the home folder.
set -euo pipefail
exe=$(readlink -f "$1")
data=$(readlink -f "$2") # the build folder's share/<id>/
measure=$3
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
source "$here/trance-run.sh"
start_x_session

work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
mkdir -p "$work/copy/share" "$work/home"
cp "$exe" "$work/copy/mirvane"
cp -r "$data" "$work/copy/share/"

trance_run "$work/copy/mirvane" "$work/home" "$work/sound.raw"
check_trance_sound "$work/sound.raw" "$measure"
grep -qx 'label7=1' "$work/copy/trance.ini" || fail "the settings file was not written beside the executable"
[ -z "$(ls -A "$work/home")" ] || fail "the run wrote into the home folder: $(ls -A "$work/home")"
echo "build-folder sounds passed"
