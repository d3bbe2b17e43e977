#!/usr/bin/env bash
# `cmake --install` into a DESTDIR, as a packager runs it: exactly the expected files, a
# valid desktop entry whose Exec and Icon resolve inside the tree, valid AppStream metainfo
# naming that entry, every icon at its stated size, and a manual page that renders cleanly
# and says where the files are kept and found.
set -euo pipefail
build=$(readlink -f "$1")
id=$2
here=$(dirname "$(readlink -f "$0")")
source "$here/installed-files.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
need desktop-file-validate appstreamcli man identify

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
root="$dest/usr"

diff <(installed_files "$id") <(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort) ||
  fail "the installed files differ from the expected list (< expected, > installed)"
[ "$(find "$dest" -mindepth 1 -maxdepth 1)" = "$dest/usr" ] || fail "something was installed outside the prefix"

desktop="$root/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$root/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not the installed executable"
[ "$icon" = "$id" ] || fail "Icon=$icon is not the desktop id"

metainfo="$root/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli rejects the metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch the entry"
grep -q 'photosensitive epilepsy' "$metainfo" || fail "the metainfo lacks the photosensitivity warning"

for n in 16 22 24 32 48 64 128 256; do
  png="$root/share/icons/hicolor/${n}x$n/apps/$icon.png"
  [ "$(identify -format '%wx%h %m' "$png")" = "${n}x$n PNG" ] || fail "$png is not a ${n}x$n PNG"
done

page="$root/share/man/man1/mirvane.1.gz"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
text=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
for needed in 'mirvane - relaxation' 'photosensitive epilepsy' '~/.config/mirvane/trance.ini' \
  '~/.local/share/mirvane/' 'XDG_DATA_DIRS' "share/$id/"; do
  grep -qF -- "$needed" <<<"$text" || fail "the manual page does not say: $needed"
done
echo "install tree passed: $(installed_files "$id" | wc -l) files"
