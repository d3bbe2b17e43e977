#!/usr/bin/env bash
# The colour chooser under the GTK 3 platform theme, which offers a native colour dialog:
# under Xvfb, since GTK needs a display. Skips (exit 77) where the theme is not installed.
# Usage: colour-chooser-gtk3.sh COLOUR_CHOOSER_TESTS_BINARY
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
plugin=$(find /usr/lib -path '*qt6/plugins/platformthemes/libqgtk3.so' 2>/dev/null | head -n 1)
if [ -z "$plugin" ]; then
  echo "SKIP: the gtk3 platform theme (Debian qt6-gtk-platformtheme) is not installed"
  exit 77
fi
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
source "$here/../../../testing/xsession.sh"
trap 'stop_x_session' EXIT
NO_WM=1 start_x_session
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 "$1" --gtest_filter=ColourChooser.OpensOnTheOfferedColour
