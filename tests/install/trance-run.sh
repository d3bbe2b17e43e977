# Source it after testing/xsession.sh. One run of a program as a user starts it: from a home
# folder that holds no mode files, "Trance relaxation" for a few seconds with SDL's disk
# driver recording the sound, then Escape and the title window closed.
#
# trance_run EXE HOME SOUND [ask|seen]: runs EXE with HOME as home folder and working
# directory, no XDG variables but a data-folder list that holds nothing (the machine's own
# files stay out), and the raw sound (44.1 kHz, 16-bit, stereo) in SOUND. With "ask" (the
# default: the settings file's first mode start) the flashing-light notice comes first and is
# answered with Enter ("Start"); with "seen" an earlier run answered it. Fails unless the
# program ends by itself with status 0. Sets $wm_class to the title window's WM_CLASS, as
# "instance", "class" without escapes. TRANCE_AS, where set, is the command that runs EXE as
# another user (setpriv ...): HOME must be that user's to write.
trance_run() {
  local exe=$1 home=$2 sound=$3 notice=${4:-ask} log=$2/../trance-run.log
  (
    cd "$home"
    # A bus that is named but not there: without any, Qt's accessibility bridge would have
    # libdbus start one (dbus-launch, where dbus-x11 is installed), which writes ~/.dbus.
    # shellcheck disable=SC2086 # TRANCE_AS is a command and its words
    exec ${TRANCE_AS:-} env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" XDG_DATA_DIRS="$home/.nothing" \
      DBUS_SESSION_BUS_ADDRESS="unix:path=$home/../no-session-bus" \
      SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" "$exe"
  ) >"$log" 2>&1 &
  pid=$!
  open_menu
  wm_class=$(xprop -notype -id "$title" WM_CLASS | sed 's/^[^=]*= //; s/\\"/"/g')
  sleep 0.5
  xdotool mousemove --window "$menu" 392 60 click 1 # "Trance relaxation"
  if [ "$notice" = ask ]; then
    wait_for_window '^Mirvane "Solenne"$' 5 >/dev/null || fail "no flashing-light notice at the first mode start: $(cat "$log")"
    sleep 0.3
    xdotool key Return
  fi
  wait_for_window '^Form5$' 5 >/dev/null || fail "the mode did not start: $(cat "$log")"
  sleep 6
  xdotool key Escape
  sleep 0.5
  wmctrl -c 'Mirvane ' || xdotool windowclose "$title"
  local _
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the program did not end"; }
  wait "$pid" || fail "the program ended with an error: $(cat "$log")"
  pid=
}

# check_trance_sound SOUND MEASURE: the recording is the trance mode's tone, its loudness
# pulsed at 1000 / (2 x 225 ms) = 2.22 Hz (within 3 %) on a carrier of 150 to 400 Hz, heard
# for most of the six seconds. Prints the figures.
check_trance_sound() {
  [ -s "$1" ] || fail "no sound was recorded"
  local figures
  figures=$("$2" "$1" --raw 44100 2) || fail "the recording could not be measured"
  echo "trance sound: $figures"
  awk -v f="$figures" 'BEGIN {
    n = split(f, kv, /[ =]/); for (i = 1; i < n; i += 2) m[kv[i]] = kv[i + 1];
    ok = m["pulse_hz"] > 2.222 * 0.97 && m["pulse_hz"] < 2.222 * 1.03 &&
         m["carrier_hz"] >= 150 && m["carrier_hz"] <= 400 && m["rms"] > 0.02 && m["seconds"] > 4;
    exit ok ? 0 : 1 }' || fail "the recording is not the trance tone pulsed at 2.22 Hz: $figures"
}
