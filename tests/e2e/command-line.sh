#!/usr/bin/env bash
# --help and --version answer on standard output with status 0, with no display at all, and
# touch neither a settings file that is there nor the folder where one would be made. Any
# other argument is ignored as before: without a display the program still says it has none,
# unless Qt's own -platform names one.
set -euo pipefail
exe=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
source "$here/../../testing/xsession.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

work_copy "$exe"
run() { set +e; ./mirvane "$@" >"$work/out" 2>"$work/err"; status=$?; set -e; }

run --help
[ "$status" = 0 ] || fail "--help exited $status: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "--help wrote to standard error: $(cat "$work/err")"
for text in 'Usage: mirvane' '--version' "Settings file: $work/trance.ini" 'the working directory' 'man mirvane' 'epilepsy'; do
  grep -qF -- "$text" "$work/out" || fail "--help does not say \"$text\": $(cat "$work/out")"
done
[ ! -e "$work/trance.ini" ] || fail "--help made a settings file"

printf '[tool]\nlabel7=41\n' >"$work/trance.ini"
before=$(stat -c '%Y %s' "$work/trance.ini"; sha1sum <"$work/trance.ini")
run --version
[ "$status" = 0 ] || fail "--version exited $status: $(cat "$work/err")"
[ "$(cat "$work/out")" = "mirvane 1.0" ] || fail "--version printed: $(cat "$work/out")"
run -platform xcb --help
[ "$status" = 0 ] && grep -q 'Usage: mirvane' "$work/out" || fail "--help after Qt's own options: $status"
[ "$(stat -c '%Y %s' "$work/trance.ini"; sha1sum <"$work/trance.ini")" = "$before" ] ||
  fail "the settings file changed: $(cat "$work/trance.ini")"

run --no-such-option
[ "$status" = 2 ] && grep -q 'no graphical display' "$work/err" ||
  fail "an unknown option without a display: status $status, $(cat "$work/err")"
# Qt's own -platform names where the windows go, with no display variable at all.
set +e
timeout 3 ./mirvane -platform offscreen >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" != 2 ] && ! grep -q 'no graphical display' "$work/err" ||
  fail "-platform offscreen without a display variable: status $status, $(cat "$work/err")"
echo "PASS: --help and --version"
