#!/usr/bin/env bash
# The window program under Wine, read from the X server's side (run inside
# xvfb-run):
#   check_window_program.sh WINEPREFIX tarnwick.exe win32_window_tests.exe
# 1. No web-view runtime exists here: tarnwick.exe shows the runtime prompt;
#    Cancel ends it with status 1 and one "Error: " line on standard error.
# 2. The bare window (no web view) has the title "Tarnwick" and a 1280x820
#    client area on the X server, and reports the minimum track size that it
#    answers to WM_GETMINMAXINFO (Wine tells the X server a minimum size only
#    for windows of a fixed size, so that is read from the program).
set -uo pipefail
prefix=$1 program=$2 tests=$3
source "$(dirname "$0")/wine_checks.sh" "$prefix"
before_cleanup() { touch "$tmp/close"; }

# 1. The runtime prompt.
wine_run "$program" 2>"$tmp/err" &
pid=$!
if prompt=$(timeout 60 xdotool search --sync --onlyvisible --name '^Missing Requirements$' | head -1) && [ -n "$prompt" ]; then
  xdotool windowactivate --sync "$prompt" 2>/dev/null || xdotool windowfocus --sync "$prompt"
  xdotool key --clearmodifiers Escape
else
  fail "no window named 'Missing Requirements' appeared"
fi
if ! timeout 60 tail --pid=$pid -f /dev/null; then fail "the program did not end after Cancel"; kill $pid; fi
wait $pid
status=$?
[ "$status" = 1 ] || fail "exit status $status, expected 1"
tr -d '\r' <"$tmp/err" >"$tmp/err.lf"
[ "$(wc -l <"$tmp/err.lf")" = 1 ] || fail "standard error has $(wc -l <"$tmp/err.lf") lines: $(cat "$tmp/err.lf")"
grep -qx 'Error: The runtime failed to install correctly. Please try again.' "$tmp/err.lf" ||
  fail "standard error: $(cat "$tmp/err.lf")"

# 2. The bare window.
wine_run "$tests" --bare-window "$(wine_run winepath -w "$tmp" 2>/dev/null | tr -d '\r')" >"$tmp/out" 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tarnwick$' | head -1)
if [ -z "$window" ]; then
  fail "no window named 'Tarnwick' appeared"
else
  # Wine maps the window first and sizes it after: wait (up to 10 s) for
  # the size it settles on.
  for _ in $(seq 100); do
    geometry=$(xwininfo -id "$window")
    width=$(awk '/Width:/ {print $2}' <<<"$geometry")
    height=$(awk '/Height:/ {print $2}' <<<"$geometry")
    [ "$width" = 1280 ] && [ "$height" = 820 ] && break
    sleep 0.1
  done
  echo "X window $window: ${width}x${height}; $(cat "$tmp/out")"
  [ "$width" = 1280 ] && [ "$height" = 820 ] || fail "X window is ${width}x${height}, expected 1280x820"
  # Growing has no limit.
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  grep -q 'program specified maximum size' <<<"$hints" && fail "the window has a maximum size: $hints"
fi
# The minimum is the outer size of an 860x560 client area: a little larger,
# by the frame (the in-process tests check it against AdjustWindowRectEx).
read -r client min_w min_h < <(tr -d '\r' <"$tmp/out" | sed -n 's/^client \([0-9x]*\) min-track \([0-9]*\)x\([0-9]*\)$/\1 \2 \3/p')
[ "${client:-}" = 1280x820 ] || fail "window reports: $(cat "$tmp/out")"
[ "${min_w:-0}" -ge 860 ] && [ "${min_w:-0}" -le 900 ] && [ "${min_h:-0}" -ge 560 ] && [ "${min_h:-0}" -le 620 ] ||
  fail "minimum track size ${min_w:-?}x${min_h:-?} is not the frame of 860x560"
touch "$tmp/close"
timeout 30 tail --pid=$pid -f /dev/null || fail "the bare window did not close"
wait $pid || fail "the bare window exited with $?"

end_checks "window program checks passed"
