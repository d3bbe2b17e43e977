# Helpers for tests and benchmarks that need a real X server: Xvfb on a free display with a
# window manager. Source it; call start_x_session and stop_x_session. The window manager is
# openbox unless X_WM says fluxbox, xfwm4 (X_COMPOSITOR=on|off, with its panel), mutter,
# kwin, muffin or marco (each with a tint2 dock), or none (as NO_WM=1 does).
# have_wm NAME tells whether that window manager is installed and runs on X11.

fail() { echo "FAIL: $*" >&2; exit 1; }
# A command that fails under `set -e` names itself before the script ends.
set -E
trap 'echo "FAIL: \"$BASH_COMMAND\" failed (${BASH_SOURCE[0]##*/}, line $LINENO)" >&2' ERR

start_x_session() {
  command -v Xvfb >/dev/null || fail "Xvfb is not installed (the README's test command installs it)"
  # Xvfb takes the first free display itself and names it once it accepts clients: a display
  # chosen here from the lock files could be taken by another server in the meantime, or by
  # one whose lock files lie in another root (X's abstract sockets are shared by all roots).
  local displayfile
  displayfile=$(mktemp)
  # -noreset: a server left by its last client resets, and forgets what `xset` set.
  Xvfb -displayfd 3 -noreset -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$displayfile")"
  rm -f "$displayfile"
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start (display $DISPLAY)"
  local wm="${X_WM:-openbox}"
  [ "${NO_WM:-0}" = 1 ] && wm=none
  case "$wm" in
    openbox)
      command -v openbox >/dev/null || fail "openbox is not installed"
      openbox --sm-disable >/dev/null 2>&1 &
      WM_PID=$!
      sleep 0.5
      ;;
    fluxbox) start_fluxbox ;;
    xfwm4) start_xfwm4 ;;
    mutter | kwin | marco | muffin) start_desktop_wm "$wm" ;;
    none) ;;
    *) fail "unknown window manager $wm" ;;
  esac
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  # A desktop session has a UTF-8 locale; a bare root (CI's) has none, where Qt 6.8 warns on
  # standard error at every start, which the tests read.
  [ -n "${LC_ALL:-}${LC_CTYPE:-}${LANG:-}" ] || export LANG=C.UTF-8
}

# fluxbox with its toolbar at the bottom of the screen, as installed, from a configuration of
# its own (nothing read from or written to the user's), and no wallpaper, whose setter would
# open a message window. Returns once the toolbar has taken its room from the work area.
start_fluxbox() {
  command -v fluxbox >/dev/null || fail "fluxbox is not installed"
  FLUXBOX_DIR=$(mktemp -d)
  printf '%s\n' "session.styleOverlay: $FLUXBOX_DIR/overlay" "session.menuFile: $FLUXBOX_DIR/menu" \
    "session.keyFile: $FLUXBOX_DIR/keys" "session.appsFile: $FLUXBOX_DIR/apps" >"$FLUXBOX_DIR/init"
  echo 'background: none' >"$FLUXBOX_DIR/overlay"
  touch "$FLUXBOX_DIR/menu" "$FLUXBOX_DIR/keys" "$FLUXBOX_DIR/apps"
  fluxbox -rc "$FLUXBOX_DIR/init" >/dev/null 2>&1 &
  WM_PID=$!
  wait_for_strut 10 || fail "the fluxbox toolbar never took its room"
}

# The programs each window manager needs, for have_wm and the skip messages.
wm_programs() {
  case "$1" in
    xfwm4) echo "xfwm4 xfce4-panel dbus-launch" ;;
    mutter) echo "mutter dbus-launch tint2" ;;
    kwin) echo "kwin_x11 dbus-launch tint2" ;;
    marco) echo "marco dbus-launch tint2" ;;
    muffin) echo "muffin dbus-launch tint2" ;;
    *) echo "$1" ;;
  esac
}
have_wm() {
  local p usage
  for p in $(wm_programs "$1"); do command -v "$p" >/dev/null || return 1; done
  # mutter from GNOME 49 on (Debian unstable) is a Wayland compositor only: no --x11.
  if [ "$1" = mutter ]; then
    usage=$(mutter --help 2>&1 || true)
    [[ "$usage" == *--x11* ]] || return 1
  fi
  return 0
}

# A session bus of its own (dbus-launch) for the desktops that want one; gone with the X
# session. The tests of the program on the bus start theirs with tests/e2e/session-bus.sh.
# It starts only the desktops' own helpers (their settings stores, key grabbers, the
# accessibility bus), from a service folder in WM_HOME: none of the machine's services that
# would answer the program (a portal, a screen saver, a power manager, playerctld) starts on
# it, so what else is installed changes no result.
desktop_bus_services="org.xfce.Xfconf ca.desrt.dconf org.kde.kglobalaccel org.kde.kded5 org.a11y.Bus"
start_desktop_bus() {
  local dir="$WM_HOME/bus" name
  mkdir -p "$dir/services"
  for name in $desktop_bus_services; do
    [ -e "/usr/share/dbus-1/services/$name.service" ] && ln -s "/usr/share/dbus-1/services/$name.service" "$dir/services/"
  done
  cat >"$dir/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/private-bus.conf</include>
  <servicedir>$dir/services</servicedir>
</busconfig>
EOF
  eval "$(dbus-launch --sh-syntax --config-file="$dir/bus.conf")"
  BUS_PID=$DBUS_SESSION_BUS_PID
}

# xfwm4 with its compositor on or off (X_COMPOSITOR, default off) and xfce4-panel, from a
# configuration home of their own; returns once the panel has taken its room.
start_xfwm4() {
  have_wm xfwm4 || fail "xfwm4 or xfce4-panel is not installed"
  WM_HOME=$(mktemp -d)
  export XDG_CONFIG_HOME="$WM_HOME/config" XDG_CACHE_HOME="$WM_HOME/cache"
  start_desktop_bus
  xfwm4 --compositor="${X_COMPOSITOR:-off}" >/dev/null 2>&1 &
  WM_PID=$!
  sleep 1
  xfce4-panel >/dev/null 2>&1 &
  DOCK_PID=$!
  wait_for_strut 40 || fail "the xfce4 panel never took its room"
}

# mutter (--x11), kwin_x11, muffin (--x11) or marco (X_COMPOSITOR=on|off) with a tint2 dock
# at the bottom.
start_desktop_wm() {
  have_wm "$1" || fail "$1 is not installed"
  WM_HOME=$(mktemp -d)
  export XDG_CONFIG_HOME="$WM_HOME/config" XDG_CACHE_HOME="$WM_HOME/cache"
  start_desktop_bus
  case "$1" in
    mutter) mutter --x11 --replace --sm-disable >/dev/null 2>&1 & ;;
    kwin) QT_QPA_PLATFORM=xcb kwin_x11 --replace >/dev/null 2>&1 & ;;
    # muffin 6 (Debian 13) asks XDG_SESSION_TYPE or logind which session it is in, and ends
    # ("Unsupported session type") without an answer or --x11; muffin 5 did not ask.
    muffin) muffin --x11 --replace --sm-disable >/dev/null 2>&1 & ;;
    marco)
      if [ "${X_COMPOSITOR:-on}" = on ]; then marco --replace --composite >/dev/null 2>&1 &
      else marco --replace --no-composite >/dev/null 2>&1 &
      fi ;;
  esac
  WM_PID=$!
  local _ up=0
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { up=1; break; }
    sleep 0.1
  done
  [ "$up" = 1 ] || fail "$1 did not start (it never announced itself on the root window)"
  sleep 1
  start_dock
}

# start_dock: the tint2 panel with its default configuration, at the bottom of the screen,
# reserving its room (a strut); returns once the work area has shrunk.
start_dock() {
  command -v tint2 >/dev/null || fail "tint2 is not installed"
  tint2 >/dev/null 2>&1 &
  DOCK_PID=$!
  wait_for_strut 10 || fail "the tint2 panel never reserved its room"
}

# wait_for_strut SECONDS: until the window manager's work area is lower than the screen (a
# panel at the bottom, or at the top as Xfce's). Sets $work_top and $work_bottom to the work
# area's top row and its bottom edge (its first row below).
wait_for_strut() {
  local i area height
  height=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[2]; exit }')
  for i in $(seq 1 $(( $1 * 10 ))); do
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | cut -d, -f2,4 | tr -d ' ')
    if [ -n "$area" ]; then
      work_top=${area%,*}
      work_bottom=$(( ${area%,*} + ${area#*,} ))
      { [ "$work_bottom" -lt "$height" ] || [ "$work_top" -gt 0 ]; } && { sleep 0.3; return 0; }
    fi
    sleep 0.1
  done
  return 1
}

# The panel and the window manager go before the X server: fluxbox, its server gone in the
# middle of its own shutdown, would wait forever.
stop_x_session() {
  stop_process "${DOCK_PID:-}"
  stop_process "${WM_PID:-}"
  [ -n "${BUS_PID:-}" ] && kill "$BUS_PID" 2>/dev/null
  stop_process "${XVFB_PID:-}"
  DOCK_PID="" WM_PID="" XVFB_PID="" BUS_PID=""
  [ -n "${FLUXBOX_DIR:-}" ] && rm -rf "$FLUXBOX_DIR"
  [ -n "${WM_HOME:-}" ] && rm -rf "$WM_HOME" 2>/dev/null || true
  FLUXBOX_DIR="" WM_HOME=""
  return 0
}

# stop_process PID: a child of this shell asked to end, and killed if it has not within two
# seconds. Polled, not timed by a killer in the background: a subshell killed just after its
# fork can still run this shell's EXIT trap (which ends the X session and removes $work).
stop_process() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || return 0
  local _
  for _ in $(seq 1 20); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# close_and_wait: closes the title window as a user does, then waits (10 s at most) for the
# program ($pid) to end; its exit status is then in $status.
close_and_wait() {
  wmctrl -c 'Mirvane ' || xdotool windowclose "$title"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  status=0
  wait "$pid" || status=$?
  pid=""
}

# work_copy EXE: a fresh folder $work with a copy of the executable as $work/mirvane, as a
# user would have it, made the current folder; when the script ends, the program started as
# $pid, the X session and the folder go. The program is waited for before the folder goes:
# asked to end, it saves its settings there.
work_copy() {
  work=$(mktemp -d)
  trap 'stop_process "${pid:-}"; stop_x_session; rm -rf "$work"' EXIT
  cp "$1" "$work/mirvane"
  cd "$work"
}

# acknowledge_flicker: a settings file beside the copy whose user has answered the modes'
# flashing-light notice with "Start" in an earlier run, so a mode starts at the first click.
acknowledge_flicker() {
  printf '[safety]\nacknowledged=1\n' >"$work/trance.ini"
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

# launch_trance WHERE: starts the program in $work as $pid, opens its menu and clicks
# "Trance relaxation"; sets $overlay and $picture once the mode's windows are up. WHERE names
# the case in the failure messages.
launch_trance() {
  ./mirvane >>"$work/out.log" 2>&1 &
  pid=$!
  open_menu
  sleep 0.5
  xdotool mousemove --window "$menu" 392 60 click 1
  overlay=$(wait_for_window '^Form5$' 15) || fail "$1: the mode did not start"
  picture=$(wait_for_window '^Form2$' 15) || fail "$1: the picture window did not come up"
  sleep 0.5
}

# kill_program: ends the program ($pid) with SIGTERM, as a logout does, and waits for it.
kill_program() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# visible NAME: a window of exactly that name is shown.
visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# gone NAME...: until none of the named windows is shown (10 s at most: under the sanitizers,
# or on a loaded machine, a key takes its time to arrive and a window to go).
gone() {
  local n up
  for _ in $(seq 1 100); do
    up=0
    for n in "$@"; do visible "$n" && up=1; done
    [ "$up" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_for_window REGEX SECONDS: prints the first matching window id. The scripts give a mode
# start 15 s: under the sanitizers on a loaded machine one has taken over 5.
wait_for_window() {
  local i id
  for i in $(seq 1 $(( $2 * 10 ))); do
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
      managed_window "$id" && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# managed_window WINDOW: true when the window manager lists WINDOW among its clients
# (_NET_CLIENT_LIST), or when none runs. mutter since 44 (Debian 13's 48) draws the title
# bars in a client of its own (mutter-x11-frames), whose frame windows bear their client's
# title: a search by name finds the frame too, and a click placed in its coordinates misses
# the program's window.
managed_window() {
  local list
  list=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# *//p' | tr ',' ' ')
  [ -n "$list" ] || return 0
  local w
  for w in $list; do
    [ "$(printf '%d' "$w")" = "$1" ] && return 0
  done
  return 1
}

# wait_for_focus WINDOW SECONDS: until the X keyboard focus is on the window. A key sent as
# soon as a window is mapped goes to the window the focus is leaving, and under the sanitizers
# the focus takes its time to follow.
wait_for_focus() {
  local i
  for i in $(seq 1 $(( $2 * 10 ))); do
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# net_wm_state WINDOW: the window's _NET_WM_STATE atoms, one a line.
net_wm_state() {
  xprop -id "$1" _NET_WM_STATE | sed -n 's/.*= *//p' | tr ',' '\n' | tr -d ' ' | grep . || true
}

# stacking: the window manager's client windows, bottom to top, in decimal, one a line.
stacking() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# *//p' | tr ',' ' '); do
    printf '%d\n' "$w"
  done
}

# screen_pixel X Y: the colour on the screen at (X, Y), as srgb(r,g,b).
screen_pixel() {
  import -window root "$work/screen.png" && convert "$work/screen.png" -format "%[pixel:p{$1,$2}]" info:
}

# uniform_pictures: the modes' pictures 1.jpg, 2.jpg and 3.jpg in $work, each of one colour
# (a blue with every channel different, so a swapped channel shows), so that the colour a
# mode shows at a point of the picture is known. Sets $picture_rgb to the colour the decoder
# gives back, "R,G,B".
uniform_pictures() {
  local n
  for n in 1 2 3; do
    convert -size 64x48 xc:'rgb(40,90,200)' -quality 100 "$work/$n.jpg"
  done
  picture_rgb=$(convert "$work/1.jpg" -format '%[pixel:p{5,5}]' info: | tr -dc '0-9,')
}

# blend PICTURE COLOUR [OPACITY]: what a window of COLOUR at OPACITY of 255 (default the
# modes' 100) shows over PICTURE, as "R,G,B" each: picture x (1 - a) + colour x a.
blend() {
  awk -v p="$1" -v c="$2" -v o="${3:-100}" 'BEGIN {
    split(p, x, ","); split(c, y, ",")
    for (i = 1; i <= 3; i++) out = out (i > 1 ? "," : "") int((x[i] * (255 - o) + y[i] * o) / 255 + 0.5)
    print out }'
}

# near SRGB EXPECTED: true when the screen's srgb(r,g,b) is within 3 of "R,G,B" in every channel.
near() {
  awk -v s="$(echo "$1" | tr -dc '0-9,')" -v e="$2" 'BEGIN {
    n = split(s, x, ","); split(e, y, ",")
    if (n != 3) exit 1
    for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d > 3 || d < -3) exit 1 }
    exit 0 }'
}

# flickers X Y: true once the screen point of the picture has shown both the red and the
# green of the overlay over the mode's picture (uniform_pictures), blended as a compositor
# would, with or without one; prints what it saw.
flickers() {
  [ -n "${picture_rgb:-}" ] || fail "flickers needs the uniform pictures (uniform_pictures)"
  local seen="" red=0 green=0 pixel _
  local on_red on_green
  on_red=$(blend "$picture_rgb" 255,0,0)
  on_green=$(blend "$picture_rgb" 0,128,0)
  # A screenshot takes about as long as a period; random pauses keep the samples from
  # locking onto one phase.
  for _ in $(seq 1 30); do
    pixel=$(screen_pixel "$1" "$2")
    seen+=" $pixel"
    near "$pixel" "$on_red" && red=1
    near "$pixel" "$on_green" && green=1
    [ "$red$green" = 11 ] && { echo "$seen"; return 0; }
    sleep "0.0$((RANDOM % 10))"
  done
  echo "$seen (over the picture: red $on_red, green $on_green)"
  return 1
}

# flicker_at WHERE X Y: fails unless the point shows the overlay's red and green over the
# picture (flickers); says what it saw.
flicker_at() {
  local seen
  seen=$(flickers "$2" "$3") || fail "$1: no flicker of the picture's blends at ($2, $3):$seen"
  echo "$1: the picture's blends flicker at ($2, $3):$seen"
}

# window_geometry WINDOW: WIDTHxHEIGHT+X+Y of the window itself (its frame left out).
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { printf "%dx%d+%d+%d\n", w, h, x, y }'
}

# window_name WINDOW: its title, for messages.
window_name() {
  xprop -id "$1" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p'
}
