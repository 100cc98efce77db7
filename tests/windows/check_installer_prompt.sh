#!/usr/bin/env bash
# The installer as a person runs it, under Wine on a display (inside
# xvfb-run):  check_installer_prompt.sh WINEPREFIX setup.exe
# No web-view runtime exists here, so before its wizard the installer says
# that the program needs one and offers the download page; "No" goes on to
# the wizard, which Cancel (Escape) closes without installing anything.
set -uo pipefail
prefix=$1 setup=$2
here=$(cd "$(dirname "$0")" && pwd)
wine_run() { "$here/../../cmake/windows/wine-run.sh" "$prefix" "$@"; }
export WINEPREFIX="$prefix"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cleanup() {
  kill $(jobs -p) 2>/dev/null
  timeout 30 wineserver --wait || wineserver --kill
}
trap cleanup EXIT

wine_run cmd /c exit 0 >/dev/null 2>&1
press() {  # window name, key
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -1)
  [ -n "$window" ] || { fail "no window named '$1' appeared"; return 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers "$2"
}

wine_run "$setup" /CurrentUser &
pid=$!
press '^Missing Requirements$' n
press '^Tarnwick Setup' Escape
timeout 60 tail --pid=$pid -f /dev/null || fail "the installer did not end after Cancel"
wait $pid
[ -e "$prefix/drive_c/users/${USER:-$(id -un)}/AppData/Local/Programs/Tarnwick" ] && fail "something was installed"

if [ $failures -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "installer prompt checks passed"
