#!/usr/bin/env bash
# `make package-test`: the package really installed with apt, run, and removed again. It
# changes the machine's packages, so it runs only when asked (never from `make test`), as
# root or through sudo, and refuses to touch a mirvane that is already installed.
#
# Installed: every packaged file is in place, the menu entry's Exec and Icon resolve, and
# /usr/bin/mirvane started from an empty home folder plays "Trance relaxation" pulsed at
# 2.22 Hz and keeps its settings in ~/.config/mirvane/. Removed: none of its files is left.
set -euo pipefail
build=$(readlink -f "${1:-build}")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
source "$here/trance-run.sh"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

debs=("$build"/mirvane_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $build (make package)"
deb=${debs[0]}
measure="$build/tests/sound_measure"
[ -x "$measure" ] || fail "$measure is missing (make package-test builds it)"
if dpkg-query -W -f='${Status}' mirvane 2>/dev/null | grep -q 'install ok installed'; then
  fail "mirvane is already installed; this test installs and removes its own copy"
fi

apt_get() { DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -y -o DPkg::Lock::Timeout=300 "$@"; }
work=$(mktemp -d)
chmod 755 "$work"
cp "$deb" "$work/" # apt's sandbox user must be able to read it
removed=0
cleanup() {
  kill "${pid:-}" 2>/dev/null || true
  stop_x_session
  [ "$removed" = 1 ] || apt_get remove mirvane >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

apt_get install "$work/$(basename "$deb")"
files=$(dpkg-query -L mirvane)
for f in /usr/bin/mirvane /usr/share/applications/org.mirvane.Mirvane.desktop /usr/share/org.mirvane.Mirvane/1.wav \
  /usr/share/icons/hicolor/48x48/apps/org.mirvane.Mirvane.png /usr/share/man/man1/mirvane.1.gz; do
  grep -qx "$f" <<<"$files" && [ -f "$f" ] || fail "$f was not installed"
done
desktop=/usr/share/applications/org.mirvane.Mirvane.desktop
[ "$(command -v "$(sed -n 's/^Exec=//p' "$desktop")")" = /usr/bin/mirvane ] || fail "the entry's Exec does not start /usr/bin/mirvane"
[ -f "/usr/share/icons/hicolor/256x256/apps/$(sed -n 's/^Icon=//p' "$desktop").png" ] || fail "the entry's Icon is not in the theme"
man -w mirvane >/dev/null || fail "man does not find the page"

mkdir "$work/home"
# A user starts the installed program, not root: run as nobody where this runs as root, from
# a home of its own (the X server under test takes any local client).
if [ "$(id -u)" -eq 0 ]; then
  export TRANCE_AS="setpriv --reuid=65534 --regid=65534 --clear-groups --"
  chown 65534:65534 "$work/home"
fi
start_x_session
trance_run /usr/bin/mirvane "$work/home" "$work/home/sound.raw"
check_trance_sound "$work/home/sound.raw" "$measure"
grep -qx 'label7=1' "$work/home/.config/mirvane/trance.ini" || fail "no settings in ~/.config/mirvane/"
trance_run /usr/bin/mirvane "$work/home" "$work/home/sound2.raw" seen
grep -qx 'label7=2' "$work/home/.config/mirvane/trance.ini" || fail "the second run did not keep the settings"
stop_x_session

apt_get remove mirvane
removed=1
dpkg-query -W -f='${Status}' mirvane 2>/dev/null | grep -q 'install ok installed' && fail "mirvane is still installed"
left=$(while read -r f; do [ -f "$f" ] && echo "$f"; done <<<"$files" || true)
[ -z "$left" ] || fail "files left after removal: $left"
[ ! -e /usr/share/org.mirvane.Mirvane ] || fail "the data folder was left behind"
# The user's settings are theirs: the removal leaves them.
[ -f "$work/home/.config/mirvane/trance.ini" ] || fail "the removal took the user's settings"
echo "package round trip passed"
