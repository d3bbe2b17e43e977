#!/usr/bin/env bash
# Runs the X11 screen saver test on a fresh Xvfb whose saver comes on after 2 idle seconds.
set -euo pipefail
test_binary=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
command -v xssstate >/dev/null || { echo "SKIP: xssstate is not installed (suckless-tools; scripts/install-deps.sh --test)"; exit 77; }
command -v xset >/dev/null || { echo "SKIP: xset is not installed (x11-xserver-utils)"; exit 77; }
NO_WM=1 source "$here/../../../testing/xsession.sh"
NO_WM=1 start_x_session
trap 'stop_x_session' EXIT
xset s 2 2
# Some X servers keep their own timeout whatever xset asks; the test would prove nothing.
xset q | grep -q 'timeout:  2 ' || { echo "SKIP: this X server keeps its saver timeout ($(xset q | grep timeout | xargs))"; exit 77; }
"$test_binary"
