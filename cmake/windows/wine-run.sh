#!/bin/sh
# Runs a Windows program under Wine with the build tree's own prefix:
#   wine-run.sh PREFIX PROGRAM [ARGS...]
# The prefix is made on first use, without dialogs (no Mono or Gecko prompts)
# and without a display; a lock keeps parallel tests from making it twice.
# With WINE_RUN_WAIT=1 it also waits for every process of the prefix (Wine's
# own desktop process included) to end, so that a program run on a display
# that is about to go away leaves nothing behind on it.
set -e
prefix=$1
shift
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$prefix/.tarnwick-ready" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    if [ ! -f "$prefix/.tarnwick-ready" ]; then
      DISPLAY= wine wineboot --init >/dev/null 2>&1 || true
      wineserver --wait
      touch "$prefix/.tarnwick-ready"
    fi
  ) 9>"$prefix.lock"
fi
if [ "${WINE_RUN_WAIT:-}" = 1 ]; then
  status=0
  wine "$@" || status=$?
  wineserver --wait
  exit $status
fi
exec wine "$@"
