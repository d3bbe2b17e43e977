# Helpers for end-to-end runs that need a desktop session bus: a private dbus-daemon of the
# test's own, never the user's. Source it after xsession.sh; start_session_bus exports
# DBUS_SESSION_BUS_ADDRESS, stop_session_bus ends the daemon.

start_session_bus() {
  command -v dbus-daemon >/dev/null || return 77
  local out
  out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=$(echo "$out" | sed -n 1p)
  BUS_PID=$(echo "$out" | sed -n 2p)
}

stop_session_bus() {
  [ -n "${BUS_PID:-}" ] && kill "$BUS_PID" 2>/dev/null
  BUS_PID=""
  return 0
}
