#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, and only
# what is missing, so a second run costs nothing. Uses sudo only when not root.
set -euo pipefail

build_pkgs=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libsdl2-mixer-dev libjpeg-dev
            libgtest-dev fonts-liberation2 libfontconfig-dev libxcb1-dev libxcb-damage0-dev)
# `make package`: dpkg-shlibdeps, and file, with which CPack finds the executables to ask about.
package_pkgs=(dpkg-dev file)
# The install tree's and the package's checks need the validators, lintian and man; the
# desktop tests a second window manager (fluxbox), a panel (tint2) and xrandr, and the other
# desktops' window managers: xfwm4 with its panel, marco, mutter and KWin (about 280 packages,
# some 400 MB, installed in about a minute).
test_pkgs=(xvfb xauth xdotool imagemagick openbox fluxbox tint2 wmctrl x11-utils x11-xserver-utils sox
           libsox-fmt-mp3 lame xcompmgr mpg123 clang libclang-rt-14-dev libjpeg-turbo-progs qt6-gtk-platformtheme
           "${package_pkgs[@]}" desktop-file-utils appstream lintian man-db
           dbus-x11 xfwm4 xfce4-panel marco mate-settings-daemon-common mutter kwin-x11 kwin-style-breeze)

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
