#!/usr/bin/env bash
# Removes what scripts/install-deps.sh installed (the names it recorded), and what they alone
# had brought in: they are marked as installed automatically, so apt's autoremove takes them
# with everything nothing else needs. A package that something else installed since then
# still needs stays. The user's settings (~/.config/mirvane/) are theirs and stay.
set -euo pipefail
record=/var/lib/mirvane/installed-packages
[ -s "$record" ] || { echo "remove-deps: nothing recorded in $record"; exit 0; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# Only those still installed: apt-mark refuses a name it does not know.
installed=()
while IFS= read -r p; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && installed+=("$p")
done < "$record"
[ ${#installed[@]} -eq 0 ] || "${sudo[@]}" apt-mark auto "${installed[@]}" >/dev/null
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get autoremove --purge -y
"${sudo[@]}" rm -f "$record"
"${sudo[@]}" rmdir --ignore-fail-on-non-empty "${record%/*}"
