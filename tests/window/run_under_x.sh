#!/usr/bin/env bash
# Runs a window test program on a private X server (Xvfb) with a window
# manager (openbox) that frames its windows, as a desktop does, on the xcb
# platform. Usage: run_under_x.sh PROGRAM [ARGUMENTS...]
# Without the X tools the test is skipped (exit 77), unless KELVANE_REQUIRE_X=1
# (set by tools/test.sh), which makes it fail instead.
set -euo pipefail

give_up() {
  if [ "${KELVANE_REQUIRE_X:-0}" = 1 ]; then
    echo "FAILED: $1" >&2
    exit 1
  fi
  echo "Skipped: $1 (tools/deps.sh test installs what is needed; KELVANE_REQUIRE_X=1 makes this a failure)"
  exit 77
}

missing=()
for tool in Xvfb openbox xdotool wmctrl xprop xwininfo; do
  command -v "$tool" > /dev/null || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || give_up "not installed: ${missing[*]}"

work=$(mktemp -d)
server=
manager=
tests=
cleanup() {
  [ -z "$tests" ] || kill "$tests" 2> /dev/null || true
  [ -z "$manager" ] || kill "$manager" 2> /dev/null || true
  [ -z "$server" ] || kill "$server" 2> /dev/null || true
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' HUP INT TERM

# Xvfb picks a free display itself and writes its number once it accepts
# connections. -noreset: by default an X server resets when its last client
# leaves and refuses connections for that moment, which a client arriving just
# then (the window manager after the check below) sees as a display that
# cannot be opened.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$work/display" > "$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] || ! kill -0 "$server" 2> /dev/null && break
  sleep 0.1
done
[ -s "$work/display" ] || give_up "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")

# await PID COMMAND...: waits up to 10 s for COMMAND to succeed while PID runs.
await() {
  local pid=$1
  shift
  for _ in $(seq 100); do
    "$@" > /dev/null 2>&1 && return 0
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  "$@" > /dev/null 2>&1
}

# The number can come a moment before a client gets through; wait until one does.
await "$server" xprop -root || give_up "Xvfb on $DISPLAY takes no clients: $(cat "$work/xvfb.log")"

# The window manager is ready once it answers as one. A start that fails at
# once is tried again, twice at most.
for attempt in 1 2 3; do
  HOME=$work openbox --sm-disable > "$work/openbox.log" 2>&1 &
  manager=$!
  await "$manager" wmctrl -m && break
  kill "$manager" 2> /dev/null || true
  wait "$manager" 2> /dev/null || true
  manager=
  [ "$attempt" -lt 3 ] || give_up "openbox did not start: $(cat "$work/openbox.log")"
  sleep 0.5
done

# A sanitized build reports leaks of its own code only, not of the libraries
# that the xcb platform brings in.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/x_leaks.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# In the background, so that a signal ends the run at once and still cleans up.
QT_QPA_PLATFORM=xcb "$@" &
tests=$!
wait "$tests"
