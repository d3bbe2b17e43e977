#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, and only
# what is missing, so a second run costs nothing. Uses sudo only when not root. The names
# are Debian 12's and 13's (and unstable's); where a release lacks one, it is chosen below
# from /etc/os-release.
#
# Every package it installs, those named and what they brought in, is recorded in
# /var/lib/mirvane/installed-packages, one name a line, added to at each run:
# scripts/remove-deps.sh removes them again (the README's removal). The named ones stay marked
# as installed by hand until then, so that no unrelated `apt autoremove` takes them.
set -euo pipefail

# The release: 12 (bookworm), 13 (trixie), or unstable/testing, which has no VERSION_ID.
release=$(. /etc/os-release 2>/dev/null && echo "${VERSION_ID:-unstable}")

# The fonts are the ones the layouts are drawn for (platform/widgets/Fonts.cpp), in which the
# build draws the title window's texts into its first frame (resources/FirstFrameCopy.cpp); dpkg-buildflags
# (dpkg-dev) gives the build Debian's hardening flags (cmake/Hardening.cmake); qt6-wayland is
# Qt's platform for a Wayland session without XWayland, a plugin the build does not link but
# the program and its Wayland test run on. libtag1-dev reads a track's tags for the desktop's
# media controls (TagLib 1.13 on Debian 12, 2.0 on 13). libwayland-dev and qt6-base-private-dev
# (Qt's native interface) let the flicker overlay keep its pictures in the compositor's buffers.
build_pkgs=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libsdl2-mixer-dev libjpeg-dev libtag1-dev
            libgtest-dev fonts-dejavu-core fonts-liberation2 libxcb1-dev libxcb-damage0-dev
            libxcb-screensaver0-dev libxcb-shm0-dev dpkg-dev qt6-wayland
            libwayland-dev qt6-base-private-dev)
# `make package`: dpkg-shlibdeps, and file, with which CPack finds the executables to ask about.
package_pkgs=(dpkg-dev file)
# The tests, one subject a line. Xvfb, two window managers (openbox, fluxbox), a panel (tint2)
# and the X clients the end-to-end scripts drive and look with:
test_pkgs=(xvfb xauth xdotool imagemagick openbox fluxbox tint2 wmctrl x11-utils x11-xserver-utils xcompmgr)
# sound and tracks made and measured; the sanitizer build; JPEG fixtures; the GTK colour chooser:
# (libclang-rt-dev is the sanitizer and fuzzer runtime of the release's own clang)
test_pkgs+=(sox libsox-fmt-mp3 lame mpg123 clang libclang-rt-dev libjpeg-turbo-progs qt6-gtk-platformtheme)
# the install tree's and the package's checks (validators, lintian, man, hardening-check):
test_pkgs+=("${package_pkgs[@]}" desktop-file-utils appstream lintian man-db devscripts)
# the benchmarks' load of twice the cores (bench/startup.sh STRESS=16):
test_pkgs+=(stress)
# the layouts measured once more in a family they were not drawn for:
test_pkgs+=(fonts-urw-base35)
# the session bus: a private bus, playerctl, recording services, the X screen saver's state:
test_pkgs+=(dbus playerctl python3-dbus python3-gi suckless-tools)
# the screen saver a bare window manager may run, told while a mode runs (2 packages):
test_pkgs+=(xscreensaver)
# the sound server's restart: a real PulseAudio with its command-line clients:
test_pkgs+=(pulseaudio pulseaudio-utils)
# and PipeWire's, with its session manager, its PulseAudio server and its tools (pw-record):
test_pkgs+=(pipewire wireplumber pipewire-pulse pipewire-bin)
# the other desktops' window managers: xfwm4 with its panel, marco, mutter, KWin and muffin
# (about 290 packages, some 400 MB, installed in about a minute):
test_pkgs+=(dbus-x11 xfwm4 xfce4-panel marco mate-settings-daemon-common mutter kwin-x11 kwin-style-breeze)
test_pkgs+=(muffin cinnamon-settings-daemon)
# a native Wayland session: a headless sway, its screenshots (grim) and typed keys (wtype):
test_pkgs+=(sway grim wtype)
# a file system that stops answering: a FUSE mount whose listings and reads sleep (unstable
# has no fusepy: that test skips there with its reason):
test_pkgs+=(fuse3)
[ "$release" = unstable ] || test_pkgs+=(python3-fusepy)
# the code's layout (tests/format-check.sh): clang-format 14 and 19 both keep it, and no
# release has both: 14 on Debian 12, 19 on 13 and unstable.
case "$release" in
  12) test_pkgs+=(clang-format-14) ;;
  *) test_pkgs+=(clang-format-19) ;;
esac

want=("${build_pkgs[@]}")
case "${1:-}" in
  --test) want+=("${test_pkgs[@]}") ;;
  --package) want+=("${package_pkgs[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
installed() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }
before=$(installed)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
record=/var/lib/mirvane/installed-packages
"${sudo[@]}" mkdir -p "${record%/*}"
comm -13 <(echo "$before") <(installed) | "${sudo[@]}" sh -c "cat - '$record' 2>/dev/null | sort -u > '$record.new' && mv '$record.new' '$record'"
