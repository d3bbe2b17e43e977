# Helpers for end-to-end runs that need a desktop session bus: a private dbus-daemon of the
# test's own, never the user's. Source it after xsession.sh; start_session_bus exports
# DBUS_SESSION_BUS_ADDRESS, stop_session_bus ends the services on it and the daemon.

# start_bus_run EXE TOOL...: the start of a run of the real executable against recording
# services: skips the test (77) unless dbus-daemon, every TOOL and the D-Bus modules of
# Debian's own Python (recorder.py's) are installed; then the X session, the work copy of EXE
# and the bus. The exit trap is work_copy's with the bus ended before the X session.
start_bus_run() {
  local exe=$1 tool
  shift
  for tool in dbus-daemon "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh --test)"; exit 77; }
  done
  /usr/bin/python3 -c 'import dbus, gi.repository.GLib' 2>/dev/null ||
    { echo "SKIP: python3-dbus or python3-gi is not installed (scripts/install-deps.sh --test)"; exit 77; }
  start_x_session
  work_copy "$exe"
  trap 'stop_process "${pid:-}"; stop_session_bus; stop_x_session; rm -rf "$work"' EXIT
  start_session_bus
}

# The bus starts no service by itself (testing/private-bus.conf): the machine's installed
# services never answer on it, only the recording ones a test runs.
start_session_bus() {
  command -v dbus-daemon >/dev/null || return 77
  local out
  out=$(dbus-daemon --config-file="$(dirname "${BASH_SOURCE[0]}")/../../testing/private-bus.conf" --fork \
    --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=$(echo "$out" | sed -n 1p)
  BUS_PID=$(echo "$out" | sed -n 2p)
}

# bus_peers: the programs on the bus a test started in the background (recording services,
# clients that follow the player), ended before the bus.
bus_peers=()

# recording LOG [--watch] ROLE...: a recording service (recorder.py, which tells the roles and
# --watch) in the background, its calls written to LOG; returns once it holds its names. Sets
# $recorder to its process.
recording() {
  local log=$1
  shift
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../platform/desktop/recorder.py" "$@" >"$log" 2>&1 &
  recorder=$!
  bus_peers+=("$recorder")
  for _ in $(seq 1 50); do grep -q ready "$log" && return 0; sleep 0.1; done
  fail "the recording service $* did not start: $(cat "$log")"
}

stop_session_bus() {
  local p
  for p in "${bus_peers[@]}"; do kill "$p" 2>/dev/null || true; done
  bus_peers=()
  [ -n "${BUS_PID:-}" ] && kill "$BUS_PID" 2>/dev/null
  BUS_PID=""
  return 0
}
