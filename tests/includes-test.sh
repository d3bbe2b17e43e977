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

# Every include line of the project's own files, as "includer included".
include_edges() {
  (cd "$root" && grep -rnoE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z0-9_]+/[^"]+"' \
    menu windows stimulation program platform resources testing tests bench 2>/dev/null) |
    sed -E 's|^([^:]+):[0-9]+:.*"([^"]+)"$|\1 \2|'
}

# Reads "from to" lines; prints the first loop found as "a -> b -> ... -> a" and fails. With
# across=1 it tries only the lines between two folders, so it finds the loops that cross one.
find_loop() {
  awk -v across="${1:-0}" '
    function folder(n) { return substr(n, 1, index(n, "/") - 1) }
    !(($1, $2) in seen) { seen[$1, $2] = 1; out[$1] = out[$1] " " $2; edges[++ne] = $1 " " $2 }
    END {
      for (e = 1; e <= ne; e++) {
        split(edges[e], p, " "); from = p[1]; to = p[2]
        if (across && folder(from) == folder(to)) continue
        split("", prev); split("", queue); head = 1; tail = 0; found = (to == from)
        queue[++tail] = to; prev[to] = ""
        while (head <= tail && !found) {
          n = queue[head++]
          k = split(out[n], next_, " ")
          for (i = 1; i <= k && !found; i++) {
            m = next_[i]
            if (m in prev) continue
            prev[m] = n; queue[++tail] = m
            found = (m == from)
          }
        }
        if (found) {
          path = from
          for (n = from; n != to; n = prev[n]) path = prev[n] " -> " path
          print from " -> " path
          exit 1
        }
      }
    }'
}

edges=$(include_edges)
[ -n "$edges" ] || { echo "FAIL: no include lines seen under $root"; failed=1; }
if ! loop=$(printf '%s\n' "$edges" | find_loop 0); then
  echo "FAIL: an include loop among the files: $loop"
  failed=1
fi
if ! loop=$(printf '%s\n' "$edges" | sed -E 's/\.(h|cpp) / /; s/\.(h|cpp)$//' | awk '$1 != $2' | find_loop 1); then
  echo "FAIL: an include loop among the units (a header with its source), across folders: $loop"
  failed=1
fi

[ "$failed" = 0 ] && echo "includes: the layers hold, and no include loop"
exit "$failed"
