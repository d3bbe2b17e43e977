#!/usr/bin/env bash
# Removes what scripts/install-deps.sh installed (every package it recorded), as far as
# nothing else needs it: the recorded packages are marked as installed automatically, and of
# those, the ones apt then finds unneeded are purged. apt's own autoremove would keep many of
# them, as it keeps what an installed package merely suggests (apt itself suggests dpkg-dev,
# which needs the compiler); here a suggestion keeps nothing. A package installed since then
# that needs one of them keeps it, and a package the record does not name is never touched.
# The user's settings (~/.config/mirvane/) are theirs and stay.
set -euo pipefail
record=/var/lib/mirvane/installed-packages
[ -s "$record" ] || { echo "remove-deps: nothing recorded in $record"; exit 0; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
installed=()
while IFS= read -r p; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && installed+=("$p")
done <"$record"
if [ ${#installed[@]} -gt 0 ]; then
  "${sudo[@]}" apt-mark auto "${installed[@]}" >/dev/null
  unneeded=$(apt-get -s -o APT::AutoRemove::SuggestsImportant=false autoremove | awk '$1 == "Remv" { print $2 }' | sort)
  remove=$(comm -12 <(echo "$unneeded") <(printf '%s\n' "${installed[@]}" | sort))
  if [ -n "$remove" ]; then
    # shellcheck disable=SC2086 # one package name a word
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y $remove
  fi
fi
"${sudo[@]}" rm -f "$record"
"${sudo[@]}" rmdir --ignore-fail-on-non-empty "${record%/*}"
