#!/usr/bin/env bash
# The core library links QtCore alone: a program built on it alone (the settings writer)
# loads no Qt Gui or Widgets, no SDL, no libjpeg and no TagLib.
set -euo pipefail
exe="$1"
command -v ldd >/dev/null || { echo "SKIP: ldd not found"; exit 77; }
libs=$(ldd "$exe")
if grep -Eo 'lib(Qt6Gui|Qt6Widgets|SDL2[^ ]*|jpeg|tag)[^ ]*' <<<"$libs"; then
  echo "FAIL: $exe links more than QtCore"
  exit 1
fi
grep -q libQt6Core <<<"$libs" || { echo "FAIL: $exe does not link QtCore at all?"; exit 1; }
echo "core links: $(grep -Eo 'lib[A-Za-z0-9_+-]+\.so[^ ]*' <<<"$libs" | sort -u | tr '\n' ' ')"
