#!/usr/bin/env bash
# The Debian package as `make package` makes it, checked without installing it: one .deb,
# its control fields (the SDL libraries the program opens itself among the dependencies
# dpkg-shlibdeps found), exactly the expected files, and no lintian error or warning beyond
# the ones kept on purpose. Then it is unpacked into a temporary root and run from there, as
# an installed copy, from an empty home folder: "Trance relaxation" is heard with its loudness
# pulsed at 2.22 Hz, the settings go to ~/.config/mirvane/trance.ini, and the title window's
# WM_CLASS is the one the desktop entry names.
set -euo pipefail
build=$(readlink -f "$1")
id=$2
measure=$(readlink -f "$3")
here=$(dirname "$(readlink -f "$0")")
source "$here/installed-files.sh"
source "$here/../../testing/xsession.sh"
source "$here/trance-run.sh"
need cpack dpkg-deb dpkg-shlibdeps file lintian Xvfb

work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
made=$(cd "$work/out" && find . -maxdepth 1 -type f -printf '%P\n')
[ "$(wc -l <<<"$made")" = 1 ] && [[ "$made" == mirvane_*.deb ]] || fail "cpack made more or other than one .deb: $made"
deb="$work/out/$made"
echo "package: $made, $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = mirvane ] || fail "the package is called $(field Package)"
[ "$(field Section)" = sound ] || fail "section $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "maintainer field: $(field Maintainer)"
grep -q '^ Mirvane offers .*' <<<"$(field Description)" || fail "the description reads: $(field Description)"
grep -q 'photosensitive epilepsy' <<<"$(field Description)" || fail "the description lacks the warning"
depends=$(field Depends)
echo "Depends: $depends"
# the fonts the layouts are drawn for (platform/widgets/Fonts.h) come with the package
for needed in 'libsdl2-2.0-0' 'libsdl2-mixer-2.0-0 (>= 2.6.0)' 'libqt6widgets6' 'libjpeg62-turbo' 'libc6' \
  fonts-dejavu-core fonts-liberation2; do
  grep -qF "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
# TagLib's runtime: libtag1v5 on Debian 12, libtag2 from 13
grep -qE 'libtag(1v5|2)' <<<"$depends" || fail "Depends lacks TagLib"
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends reads: $(field Recommends)"

diff <(installed_files "$id" | sed 's|^|usr/|') \
  <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort) ||
  fail "the package's files differ from the expected list (< expected, > packaged)"
dpkg-deb -c "$deb" | awk '$2 != "root/root" {bad = 1} END {exit bad}' || fail "files not owned by root in the package"

# No warning is kept, and the executable carries every hardening Debian builds with: no
# hardening-* info either. The infos left are shown, not failed on.
lintian --fail-on error,warning --display-info "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$work/lintian.log"
[ "${PIPESTATUS[0]}" = 0 ] ||
  fail "lintian found errors or warnings (above)"
! grep -E '^[A-Z]: .* hardening-' "$work/lintian.log" || fail "lintian finds the executable not hardened (above)"

dpkg-deb -x "$deb" "$work/root"
if command -v hardening-check >/dev/null; then
  # Control-flow protection needs every object of the link marked, and Debian 12's own C start
  # files are not: no program linked on Debian 12 has it (a one-line C program fails the same).
  # Branch protection (Debian 13's hardening-check asks for it) is arm64's BTI and PAC: no
  # other architecture has it to give.
  skip=(--nocfprotection)
  usage=$(hardening-check --help 2>&1 || true) # its usage exits non-zero
  if [ "$(dpkg --print-architecture)" != arm64 ] && [[ "$usage" == *--nobranchprotection* ]]; then
    skip+=(--nobranchprotection)
  fi
  hardening-check "${skip[@]}" "$work/root/usr/bin/mirvane" || fail "hardening-check fails on the installed executable"
else
  echo "hardening-check (devscripts) is not installed: only lintian's hardening tags were checked"
fi
mkdir "$work/home"
start_x_session
trance_run "$work/root/usr/bin/mirvane" "$work/home" "$work/sound.raw"
check_trance_sound "$work/sound.raw" "$measure"
ini="$work/home/.config/mirvane/trance.ini"
[ -f "$ini" ] || fail "no settings file in ~/.config/mirvane/: $(find "$work/home" | head -20)"
grep -qx 'label7=1' "$ini" || fail "the settings file does not count the first start"
grep -qx 'acknowledged=1' "$ini" || fail "the answered flashing-light notice was not remembered"
[ "$(stat -c %a "$work/home/.config/mirvane")" = 700 ] || fail "the settings folder is not private to the user"
[ ! -e "$work/root/usr/bin/trance.ini" ] || fail "a settings file was written beside the installed executable"
wanted=$(sed -n 's/^StartupWMClass=//p' "$work/root/usr/share/applications/$id.desktop")
[[ "$wm_class" == *", \"$wanted\"" ]] || fail "WM_CLASS is $wm_class, the desktop entry says StartupWMClass=$wanted"
echo "package passed"
