#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, for the window tests.
# Xvfb picks a free display number itself and reports it (-displayfd), so any
# number of these may start at once without racing for a number.
set -euo pipefail

scratch=$(mktemp -d)
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$scratch"' EXIT

# Blocks until the server has written its number, or has ended without.
number=$(head -n 1 "$scratch/display")
if [ -z "$number" ]; then
  echo "Xvfb did not start:" >&2
  cat "$scratch/log" >&2
  exit 1
fi
export DISPLAY=":$number"
# No session bus: a window the tests open must never hand its files to a
# window of the user's own session (the program runs without a bus as well;
# a test that needs one starts its own).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus"
# Under UBSan: a stack trace with any report, and the one known report of the
# web engine's teardown suppressed (ubsan.supp says why). Harmless elsewhere.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:suppressions=$(cd "$(dirname "$0")" && pwd)/ubsan.supp}"
"$@"
