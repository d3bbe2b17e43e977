#!/usr/bin/env bash
# Proves the README's contract where nothing else can hide a missing install step: a minimal
# Debian root of the release named (debootstrap --variant=minbase) given only what the README
# asks a user to install first, the current commit cloned into it, and the README's command
# run there as root. Where this machine's apt names no Debian archive, or the archive does not
# answer, it says so in one line and runs the command on this machine instead.
#
#   scripts/fresh-machine-test.sh [RELEASE] [make target...]
#       RELEASE: trixie (Debian 13, the default), bookworm (12) or sid (unstable)
#       targets: default test
#
# The archive is the one this machine's apt reaches Debian through, whatever release its
# sources name: the same archive serves every release. Each release's base root (debootstrap
# plus the README's first line) is kept as a tarball, and the packages apt downloads are kept
# too, in MIRVANE_FRESH_CACHE (default /var/cache/mirvane-fresh-machine): every run still
# starts from that base and installs everything else itself, it only downloads less.
# MIRVANE_FRESH_REBUILD=1 makes the base anew.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
suite=trixie
case "${1:-}" in
  trixie | bookworm | sid) suite=$1; shift ;;
esac
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(test)
cache=${MIRVANE_FRESH_CACHE:-/var/cache/mirvane-fresh-machine}
# What the README asks a user to have before its two commands, installed the way it says.
readme_first_line='apt-get update && apt-get install -y git make'

on_this_machine() {
  echo "fresh-machine test: $1; running make ${targets[*]} on this machine instead"
  cd "$top"
  exec make "${targets[@]}"
}

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "fresh-machine test: needs root (debootstrap, chroot, mount)" >&2; exit 1; }
  exec sudo --preserve-env=MIRVANE_FRESH_CACHE,MIRVANE_FRESH_REBUILD,CI "$0" "$@"
fi

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null 2>&1 ||
    on_this_machine "debootstrap cannot be installed"
fi

# The archive this machine's apt uses for Debian's own main component (not the security
# archive, which holds no releases), so the root reaches Debian the same way.
mirror=$(apt-cache policy 2>/dev/null | awk '
  $2 ~ /^https?:/ && $3 ~ /\/main$/ { uri = $2; next }
  uri != "" && $1 == "release" && $2 ~ /(^|,)o=Debian,/ && $2 ~ /(^|,)l=Debian,/ { print uri; exit }
  { uri = "" }')
[ -n "$mirror" ] || on_this_machine "this machine's apt sources name no Debian archive"
wget -q -T 20 -t 2 -O /dev/null "$mirror/dists/$suite/Release" || on_this_machine "no Debian archive answers at $mirror for $suite"

# Each release downloads into its own folder, so two roots may run side by side.
archives="$cache/archives-$suite"
mkdir -p "$archives/partial"
base="$cache/base-$suite.tar"
started=$(date +%s)

if [ ! -s "$base" ] || [ -n "${MIRVANE_FRESH_REBUILD:-}" ]; then
  echo "fresh-machine test: making a minimal $suite root (kept in $cache)"
  staging=$(mktemp -d "$cache/staging.XXXXXX")
  debootstrap --variant=minbase --cache-dir="$archives" "$suite" "$staging" "$mirror" > "$cache/debootstrap-$suite.log" 2>&1 ||
    { tail -n 20 "$cache/debootstrap-$suite.log"; rm -rf --one-file-system "$staging"; exit 1; }
  tar -C "$staging" -cf "$base.new" . && mv "$base.new" "$base"
  rm -rf --one-file-system "$staging"
fi

root=$(mktemp -d /var/tmp/mirvane-fresh.XXXXXX)
mounted=()
cleanup() {
  # Whatever the tests left running in the root holds its mounts.
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null
  done
  sleep 0.5
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[i]}" 2>/dev/null || umount -R -l "${mounted[i]}" 2>/dev/null || true
  done
  # Never delete through a mount that is still there: /dev is the machine's own. A lazy
  # unmount may take a moment to let go.
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    findmnt -rno TARGET | grep -q "^$root/" || break
    sleep 0.5
  done
  if findmnt -rno TARGET | grep -q "^$root/"; then
    echo "fresh-machine test: $root still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

tar -C "$root" -xf "$base"
chmod 755 "$root" # the root's "/" (the tarball keeps mktemp's 700): other users get through it
bind() { mkdir -p "$root$2"; mount "${@:3}" "$1" "$root$2"; mounted+=("$root$2"); }
bind proc /proc -t proc
bind sysfs /sys -t sysfs
bind /dev /dev --rbind
mount --make-rslave "$root/dev"
bind shm /dev/shm -t tmpfs -o mode=1777,nosuid,nodev
bind "$archives" /var/cache/apt/archives --bind
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# How this machine's apt reaches the archive (a proxy, an archive snapshot's dates), nothing more.
apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' > "$root/etc/apt/apt.conf.d/00this-machine" || true
echo "deb $mirror $suite main" > "$root/etc/apt/sources.list"

git clone -q "$top" "$root/root/mirvane"
git -C "$root/root/mirvane" checkout -q --detach "$(git -C "$top" rev-parse HEAD)"
echo "fresh-machine test: commit $(git -C "$top" rev-parse --short HEAD) in a fresh $suite root ($root)"

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/bash -c "$1"
}
# The kept downloads belong to the root's own apt user, which fetches them.
in_root "chown -R _apt:root /var/cache/apt/archives/partial; export DEBIAN_FRONTEND=noninteractive; $readme_first_line" > "$root/readme-first-line.log" 2>&1 ||
  { tail -n 20 "$root/readme-first-line.log"; exit 1; }

set +e
in_root "cd /root/mirvane && make ${targets[*]}" 2>&1 | tee "$root/make.log"
status=${PIPESTATUS[0]}
set -e
echo
echo "fresh-machine test: $suite: make ${targets[*]} exited $status after $(( $(date +%s) - started )) s; its summaries:"
grep -E 'tests passed|tests failed|Total Test time' "$root/make.log" || echo "(no test summary)"
exit "$status"
