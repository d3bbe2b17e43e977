#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, and only
# what is missing, so a second run costs nothing. Uses sudo only when not root.
set -euo pipefail

# The fonts are the ones the layouts are drawn for (platform/widgets/Fonts.cpp); dpkg-buildflags
# (dpkg-dev) gives the build Debian's hardening flags (cmake/Hardening.cmake).
build_pkgs=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libsdl2-mixer-dev libjpeg-dev
            libgtest-dev fonts-dejavu-core fonts-liberation2 libfontconfig-dev libxcb1-dev libxcb-damage0-dev
            libxcb-screensaver0-dev dpkg-dev)
# `make package`: dpkg-shlibdeps, and file, with which CPack finds the executables to ask about.
package_pkgs=(dpkg-dev file)
# The install tree's and the package's checks need the validators, lintian and man; the
# desktop tests a second window manager (fluxbox), a panel (tint2) and xrandr; the layouts are
# measured once more in a family they were not drawn for (fonts-urw-base35), and the installed
# executable's hardening is checked (hardening-check, in devscripts); the session bus tests a
# private bus (dbus), playerctl, recording services (python3-dbus) and xssstate (suckless-tools).
test_pkgs=(xvfb xauth xdotool imagemagick openbox fluxbox tint2 wmctrl x11-utils x11-xserver-utils sox
           libsox-fmt-mp3 lame xcompmgr mpg123 clang libclang-rt-14-dev libjpeg-turbo-progs qt6-gtk-platformtheme
           "${package_pkgs[@]}" desktop-file-utils appstream lintian man-db fonts-urw-base35 devscripts
           dbus playerctl python3-dbus python3-gi suckless-tools)
# A file system that stops answering: a FUSE mount whose listings and reads sleep.
test_pkgs+=(python3-fusepy fuse3)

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
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
