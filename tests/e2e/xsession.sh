# Helpers for tests and benchmarks that need a real X server: Xvfb on a free display with
# openbox as the window manager. Source it; call start_x_session and stop_x_session.

fail() { echo "FAIL: $*" >&2; exit 1; }

start_x_session() {
  command -v Xvfb >/dev/null || fail "Xvfb is not installed (the README's test command installs it)"
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  export DISPLAY=":$n"
  Xvfb "$DISPLAY" -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"
  if [ "${NO_WM:-0}" != 1 ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    sleep 0.5
  fi
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
}

stop_x_session() {
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}

# work_copy EXE: a fresh folder $work with a copy of the executable as $work/mirvane, as a
# user would have it; when the script ends, the program started as $pid, the X session and
# the folder go.
work_copy() {
  work=$(mktemp -d)
  trap 'kill "${pid:-}" 2>/dev/null || true; stop_x_session; rm -rf "$work"' EXIT
  cp "$1" "$work/mirvane"
}

# open_menu [SECONDS]: with the program just started, waits for the title window, lets it
# blend for SECONDS (default 1; the links work during the blend, at their designed places),
# then clicks its "Menu" link. Sets $title and $menu.
open_menu() {
  title=$(wait_for_window '^Mirvane $' 20) || fail "the title window never appeared"
  sleep "${1:-1}"
  xdotool mousemove --window "$title" 377 524 click 1
  menu=$(wait_for_window '^Menu$' 10) || fail "clicking Menu did not open the menu window"
}

# wait_for_window REGEX SECONDS: prints the first matching window id
wait_for_window() {
  local i id
  for i in $(seq 1 $(( $2 * 10 ))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
