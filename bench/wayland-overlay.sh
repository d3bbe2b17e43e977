#!/usr/bin/env bash
# The overlay's blend on a native Wayland session: a headless sway (no XWayland, its pixman
# renderer) at 1280x1024 and 1920x1080, overlay_bench on Qt's Wayland platform, the overlay's
# pictures in buffers attached in turn next to the program painting them itself, in turns of
# the same run. sway refuses root: as root, sway and the benchmark run as nobody.
# Usage: bench/wayland-overlay.sh [build dir, default build] [rounds, default 4] [seconds per turn, default 5]
set -euo pipefail
build=$(readlink -f "${1:-build}")
rounds="${2:-4}"
seconds="${3:-5}"
for tool in sway setpriv; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh --test)"; exit 0; }
done
dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep -q 'install ok installed' \
  || { echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"; exit 0; }

as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
work=$(mktemp -d)
runtime=$(mktemp -d)
chmod 755 "$work"
chmod 700 "$runtime"
stop_sway() {
  [ -n "${sway_pid:-}" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
  sway_pid=
  rm -f "$runtime"/wayland-* "$runtime"/sway-ipc.*
}
trap 'stop_sway; rm -rf "$work" "$runtime"' EXIT
# The benchmark keeps its settings file and looks for mode pictures in its working directory.
cp "$build/bench/overlay_bench" "$work/"
printf '[safety]\nacknowledged=1\n' >"$work/trance.ini"
[ ${#as_user[@]} -gt 0 ] && chown -R nobody:nogroup "$work" "$runtime"
user_env=(env -i HOME="$work" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin LANG=C.UTF-8)

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; $(sway --version)"
for size in 1280x1024 1920x1080; do
  cat >"$work/sway.conf" <<CONF
xwayland disable
output HEADLESS-1 resolution $size position 0 0 background #404040 solid_color
default_border none
default_floating_border none
for_window [title=".*"] floating enable
CONF
  "${as_user[@]}" "${user_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  for _ in $(seq 1 50); do
    ls "$runtime"/wayland-? >/dev/null 2>&1 && break
    sleep 0.1
  done
  display=$(basename "$(ls "$runtime"/wayland-? 2>/dev/null | head -n 1)") || true
  [ -n "$display" ] || { echo "FAIL: sway did not start: $(tail -n 5 "$work/sway.log")" >&2; exit 1; }
  (cd "$work" && "${as_user[@]}" "${user_env[@]}" WAYLAND_DISPLAY="$display" XDG_SESSION_TYPE=wayland \
    QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy ./overlay_bench "$rounds" "$seconds" "$sway_pid")
  stop_sway
done
