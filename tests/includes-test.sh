#!/usr/bin/env bash
# The folders' layers as the include lines draw them. The platform layer includes no window
# folder; windows/, menu/ and stimulation/ include none of one another's headers, except that
# the menu window includes the stimulation session its buttons start. A window reaches one in
# another folder through the window set, program/ProgramWindows.h, the one place that knows
# every window.
#   tests/includes-test.sh [source root, default the one this script is in]
set -euo pipefail
root=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
failed=0

includes() { # folder, folders: the include lines in folder's sources that name one of folders
  grep -rnE --include='*.h' --include='*.cpp' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($2)/" "$root/$1" | sed "s|^$root/||" || true
}

forbid() { # folder, the folders its sources must not include
  [ -d "$root/$1" ] || { echo "FAIL: no folder $1/ under $root"; failed=1; return; }
  # A folder whose own includes this pattern does not see would pass whatever it held.
  [ -n "$(includes "$1" "$1|platform")" ] || { echo "FAIL: no include lines seen in $1/"; failed=1; return; }
  local hits
  hits=$(includes "$1" "$2")
  if [ -n "$hits" ]; then
    echo "FAIL: $1/ includes from ${2//|/, }:"
    echo "$hits"
    failed=1
  fi
}

forbid platform 'program|windows|menu|stimulation'
forbid windows 'menu|stimulation'
forbid menu 'windows'
forbid stimulation 'windows|menu'
[ "$failed" = 0 ] && echo "includes: the layers hold"
exit "$failed"
