#!/usr/bin/env bash
# The program on a native Wayland session: a headless sway without XWayland, the program on
# Qt's Wayland platform, as a user who is not root (sway refuses root).
# - the title window fades in (its pixels rise from the desktop's towards its own over the
#   eight seconds) with no "does not support setting window opacity" on standard error;
# - the title window and the notice keep their sizes, though Wayland will not let them be
#   placed;
# - the flashing-light notice of the first start, the menu window's own (a transient of it),
#   stays above the menu window when the user clicks that window beside it, and answers
#   Escape (nothing starts) and Return (the mode starts);
# - a mode started from the menu window shows the picture blended with the overlay's red and
#   green (Qt cannot set a window's opacity there);
# - a colour change is a buffer attached to the overlay's own subsurface, and the overlay
#   paints nothing for it: over some seconds of the mode, the program's requests (libwayland's
#   WAYLAND_DEBUG log) attach buffers to the subsurface at the flicker's rate and none to the
#   overlay's window;
# - Escape leaves the mode.
# Skips (77) where sway, grim, wtype or Qt's Wayland platform are not installed.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh" # fail, blend, near, uniform_pictures

for tool in sway swaymsg grim wtype setpriv python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh --test)"; exit 77; }
done
dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep -q 'install ok installed' \
  || { echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }

# The session's user: this one, or nobody when this is root.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
work=$(mktemp -d)
runtime=$(mktemp -d)
chmod 755 "$work"
chmod 700 "$runtime"
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "${sway_pid:-}" ] && kill "$sway_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT
cp "$exe" "$work/mirvane"
cp "$here/wayland-click.py" "$work/"
uniform_pictures
# Windows float at the sizes they ask for, without borders, so that a control lies at its
# window's corner plus its designed place; the menu window tiles, as an ordinary window does
# under sway's own configuration (its controls then lie at the output's corner), so that
# sway's rule for boxes that belong to a window holds: they float above it.
cat >"$work/sway.conf" <<'CONF'
xwayland disable
output HEADLESS-1 resolution 1280x1024 position 0 0 background #404040 solid_color
default_border none
default_floating_border none
for_window [title=".*"] floating enable
for_window [title="^Menu$"] floating disable
# A window that asks for the focus gets it; sway's default only marks it urgent.
focus_on_window_activation focus
CONF
if [ ${#as_user[@]} -gt 0 ]; then
  chown -R nobody:nogroup "$work" "$runtime"
fi
user_env=(env -i HOME="$work" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin LANG=C.UTF-8)
"${as_user[@]}" "${user_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 1 50); do
  ls "$runtime"/wayland-* >/dev/null 2>&1 && ls "$runtime"/sway-ipc.* >/dev/null 2>&1 && break
  sleep 0.1
done
socket=$(ls "$runtime"/sway-ipc.* 2>/dev/null | head -n 1) || true
display=$(basename "$(ls "$runtime"/wayland-? 2>/dev/null | head -n 1)") || true
[ -n "$socket" ] && [ -n "$display" ] || fail "sway did not start: $(tail -n 5 "$work/sway.log")"
session=("${as_user[@]}" "${user_env[@]}" WAYLAND_DISPLAY="$display" SWAYSOCK="$socket" XDG_SESSION_TYPE=wayland)

# window_rect TITLE: "X Y W H" of the mapped window of that title, or nothing.
window_rect() {
  "${session[@]}" swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("name") == sys.argv[1] and n.get("pid"):
        r = n["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$1"
}
wait_for() {
  local i r
  for i in $(seq 1 $(( $2 * 10 ))); do
    r=$(window_rect "$1") && [ -n "$r" ] && { echo "$r"; return 0; }
    sleep 0.1
  done
  return 1
}
# A headless sway has no pointer: a virtual one clicks.
click() { "${session[@]}" python3 "$work/wayland-click.py" "$1" "$2" 1280 1024; }
pixel() {
  "${session[@]}" grim "$work/shot.png"
  convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:
}

# libwayland logs every request the program sends, on standard error.
(cd "$work" && exec "${session[@]}" SDL_AUDIODRIVER=dummy WAYLAND_DEBUG=client ./mirvane) >"$work/out.log" 2>&1 &
pid=$!
title=$(wait_for 'Mirvane ' 20) || fail "the title window never appeared: $(cat "$work/out.log")"
read -r tx ty tw th <<<"$title"
# The fade: the desktop's grey at first, the window's own pixels later, and between them in
# between, at the middle of the window. The first look is as soon as the window is seen: on a
# loaded machine the compositor's list and the screenshot each take a while, and a first look
# half a second later came when the fade was nearly half done.
cx=$(( tx + tw / 2 )) cy=$(( ty + th / 2 ))
early=$(pixel "$cx" "$cy")
sleep 2.5
middle=$(pixel "$cx" "$cy")
sleep 2.5
late=$(pixel "$cx" "$cy")
echo "the title window's middle at about 0, 2.5 and 5 s after it was seen: $early $middle $late"
awk -v a="$(tr -dc '0-9,' <<<"$early")" -v b="$(tr -dc '0-9,' <<<"$middle")" -v c="$(tr -dc '0-9,' <<<"$late")" 'BEGIN {
  split(a, x, ","); split(b, y, ","); split(c, z, ",")
  far = 0
  for (i = 1; i <= 3; i++) {
    d = z[i] - x[i]; if (d > 30 || d < -30) far = 1
    lo = x[i] < z[i] ? x[i] : z[i]; hi = x[i] < z[i] ? z[i] : x[i]
    if (y[i] < lo - 3 || y[i] > hi + 3) exit 1
  }
  exit far ? 0 : 1 }' || fail "the title window did not fade in: $early, $middle, $late"
sleep 3.5 # the end of the fade, after which the title window would fill a work area
read -r _ _ tw th <<<"$(window_rect 'Mirvane ')"

click $(( tx + 377 )) $(( ty + 524 ))
menu=$(wait_for 'Menu' 10) || fail "clicking Menu did not open the menu window"
read -r mx my mw mh <<<"$menu"
[ "${tw}x${th}" = 790x543 ] || fail "the title window is ${tw}x${th}, not its designed 790x543"

# stacked_above TITLE OTHER: true when the window of that title is drawn above the other one
# (a floating window above the tiled ones, and the later floating one above the earlier).
stacked_above() {
  "${session[@]}" swaymsg -t get_tree | python3 -c '
import json, sys
order = []
def walk(n, floating):
    if n.get("pid"):
        order.append((floating, n.get("name")))
    for c in n.get("nodes", []):
        walk(c, floating)
    for c in n.get("floating_nodes", []):
        walk(c, True)
walk(json.load(sys.stdin), False)
names = [name for _, name in sorted(order, key=lambda e: e[0])]
sys.exit(0 if sys.argv[1] in names and sys.argv[2] in names and names.index(sys.argv[1]) > names.index(sys.argv[2]) else 1)' "$1" "$2"
}
# shot_of NAME X Y W H: that part of the screen, as $work/NAME.png.
shot_of() { "${session[@]}" grim -g "$2,$3 $4x$5" "$work/$1.png"; }
notice_title='Mirvane "Solenne"'
start_asked() {
  click $(( mx + 392 )) $(( my + 60 ))
  notice=$(wait_for "$notice_title" 10) || fail "$1: no notice at the first start"
  sleep 0.5
}
# The first start asks through the notice; the user then clicks the menu window beside it
# (away from the title window too), where a box under the menu window would be lost, and the
# menu window, blocked by it, would answer no click.
start_asked "first start"
read -r nx ny nw nh <<<"$notice"
# The notice's fixed size, as Qt lays the box out: Qt 6.8 (Debian 13) makes the same box 14 px
# taller than Qt 6.4.
qt=$(qtpaths6 --qt-version 2>/dev/null || echo 6.4)
asked=500x184
[ "$(printf '%s\n' 6.8 "$qt" | sort -V | head -n 1)" = 6.8 ] && asked=500x198
[ "${nw}x${nh}" = "$asked" ] || fail "the notice is ${nw}x${nh}, not the $asked it asks for (Qt $qt)"
echo "sizes kept: the title window ${tw}x${th}, the notice ${nw}x${nh} at $nx,$ny"
shot_of notice-before "$nx" "$ny" "$nw" "$nh"
click $(( mx + mw - 80 )) $(( my + mh - 120 ))
sleep 0.5
stacked_above "$notice_title" Menu || fail "the menu window came above the notice after a click on it"
shot_of notice-after "$nx" "$ny" "$nw" "$nh"
changed=$(compare -metric AE "$work/notice-before.png" "$work/notice-after.png" null: 2>&1 || true)
# Newer ImageMagick (Debian unstable) adds the normalised count: "0 (0)".
changed=${changed%% *}
[ "$changed" = 0 ] || fail "the notice is covered after a click on the menu window: $changed pixels changed"
echo "the notice stays on top after a click on the menu window beside it"
"${session[@]}" wtype -s 500 -k Escape
sleep 0.5
[ -z "$(window_rect "$notice_title")" ] || fail "Escape left the notice up"
[ -z "$(window_rect Form5)" ] || fail "Escape on the notice started the mode"
start_asked "after Escape"
"${session[@]}" wtype -s 500 -k Return
wait_for 'Form5' 15 >/dev/null || fail "Return on the notice did not start the mode"
echo "the notice answers Escape (nothing starts) and Return (the mode starts)"
sleep 0.5
on_red=$(blend "$picture_rgb" 255,0,0)
on_green=$(blend "$picture_rgb" 0,128,0)
seen="" red=0 green=0
for _ in $(seq 1 30); do
  p=$(pixel 640 700)
  seen+=" $p"
  near "$p" "$on_red" && red=1
  near "$p" "$on_green" && green=1
  [ "$red$green" = 11 ] && break
  sleep "0.0$((RANDOM % 10))"
done
[ "$red$green" = 11 ] || fail "not the picture blended with red ($on_red) and green ($on_green):$seen"
echo "a mode: the picture blended with the overlay's red and green:$seen"

# The subsurface made last, over the overlay: "get_subsurface(new id wl_subsurface@N,
# wl_surface@OURS, wl_surface@WINDOW)" (libwayland 1.23 and later write wl_surface#OURS).
made=$(grep -oE 'get_subsurface\(new id wl_subsurface[@#][0-9]+, wl_surface[@#][0-9]+, wl_surface[@#][0-9]+\)' \
  "$work/out.log" | tail -n 1 || true)
[[ $made =~ wl_surface[@#]([0-9]+),\ wl_surface[@#]([0-9]+) ]] \
  || fail "the overlay has no subsurface of its own: its colours are painted by the program"
ours=${BASH_REMATCH[1]} window=${BASH_REMATCH[2]}
from=$(wc -c <"$work/out.log")
sleep 3
attaches() { tail -c +"$(( from + 1 ))" "$work/out.log" | grep -cE -- "-> wl_surface[@#]$1\.attach\(" || true; }
swapped=$(attaches "$ours") painted=$(attaches "$window")
echo "in 3 s of the mode: $swapped buffers attached to the overlay's subsurface, $painted to its window"
[ "$swapped" -ge 6 ] || fail "only $swapped colour changes reached the overlay's subsurface in 3 s"
[ "$painted" -eq 0 ] || fail "the overlay painted its window $painted times in 3 s of colour changes"

# The virtual keyboard is new to the seat: the windows get it before its first key.
"${session[@]}" wtype -s 500 -k Escape
sleep 0.5
[ -z "$(window_rect Form5)" ] || fail "Escape left the overlay up"
[ -z "$(window_rect Form2)" ] || fail "Escape left the picture window up"
echo "Escape leaves the mode"

! grep -q "does not support setting window opacity" "$work/out.log" \
  || fail "standard error has $(grep -c 'does not support setting window opacity' "$work/out.log") opacity warnings"
echo "standard error: $(wc -l <"$work/out.log") lines, none about the opacity"
echo "wayland e2e passed"
