#!/usr/bin/env bash
# The memory of the real program, as a person pastes into it: tarnwick is
# started on its own, another program (xclip) holds the sample on the
# clipboard, and a real Ctrl+V goes to the window. Prints the window at rest
# and, per sample, the peak of the program's RSS plus its web process's
# (sampled every 20 ms for a few seconds after the key), against the goal of
# 300 MB + 4 x the sample. Run on an X display (bench-window.sh runs it under
# Xvfb).
#
#   bench/real_window_memory.sh TARNWICK SAMPLE...
set -euo pipefail

program=$1
shift
settle_seconds=8

# shellcheck source=process_memory.sh
. "$(dirname "$0")/process_memory.sh"

# One fresh window per sample, so that what one paste leaves behind does not
# count in the next.
measure() {
  local sample=$1 pid web window start peak=0 peak_program=0 peak_web=0
  "$program" >/dev/null 2>&1 &
  pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tarnwick$' | head -1)
  sleep 4  # the page loads and the web process settles
  web=""
  for child in $(descendants "$pid"); do
    [ "$(cat "/proc/$child/comm" 2>/dev/null)" = WebKitWebProces ] && web=$child
  done
  if [ -z "$web" ]; then
    echo "no web process found for tarnwick $pid" >&2
    kill "$pid"
    return 1
  fi
  if [ "$sample" = rest ]; then
    printf 'window at rest: RSS %d MB (program %d + web process %d)\n' \
      $(( ($(rss_kb "$pid") + $(rss_kb "$web")) / 1024 )) $(( $(rss_kb "$pid") / 1024 )) $(( $(rss_kb "$web") / 1024 ))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    return 0
  fi
  xclip -selection clipboard -i -quiet < "$sample" >/dev/null 2>&1 &
  local owner=$!
  # Wait until xclip owns the clipboard.
  for _ in $(seq 100); do
    xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -q UTF8_STRING && break
    sleep 0.05
  done
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+v
  start=$(date +%s%N)
  while [ $(( $(date +%s%N) - start )) -lt $(( settle_seconds * 1000000000 )) ]; do
    local program_kb web_kb
    program_kb=$(rss_kb "$pid")
    web_kb=$(rss_kb "$web")
    if [ $(( program_kb + web_kb )) -gt "$peak" ]; then
      peak=$(( program_kb + web_kb )); peak_program=$program_kb; peak_web=$web_kb
    fi
    sleep 0.02
  done
  local size budget
  size=$(stat -c %s "$sample")
  budget=$(( 300 + 4 * size / 1048576 ))  # MB of 2^20 bytes, as everywhere in these figures
  printf 'real program, %s MB paste: peak RSS %d MB (program %d + web process %d), goal <= %d MB: %s\n' \
    "$(awk -v s="$size" 'BEGIN { printf "%.1f", s / 1048576 }')" $(( peak / 1024 )) $(( peak_program / 1024 )) $(( peak_web / 1024 )) "$budget" \
    "$([ $(( peak / 1024 )) -le "$budget" ] && echo met || echo missed)"
  kill "$owner" "$pid" 2>/dev/null || true
  wait "$owner" "$pid" 2>/dev/null || true
}

measure rest
for sample in "$@"; do
  measure "$sample"
done
