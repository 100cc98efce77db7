#!/usr/bin/env bash
# The peak memory of the real program and of its web process while it
# generates from a sample (opened from the command line, Generate by a real
# Ctrl+Enter), sampled every 100 ms for the given seconds. Run on an X display
# (time_deep_sample.sh runs it under Xvfb).
#
#   tests/page/deep_sample_memory.sh TARNWICK SAMPLE [SECONDS]
set -euo pipefail

program=$1
sample=$2
seconds=${3:-20}

# shellcheck source=../../bench/process_memory.sh
. "$(dirname "$0")/../../bench/process_memory.sh"
rss_mb() { echo $(( $(rss_kb "$1") / 1024 )); }

"$program" "$sample" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
# The title names the opened file before the program's name.
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Tarnwick$' | head -1)
xdotool mousemove --window "$window" 400 300
sleep 4  # the page loads and reads the file
web=""
for child in $(descendants "$pid"); do
  [ "$(cat "/proc/$child/comm" 2>/dev/null)" = WebKitWebProces ] && web=$child
done
xdotool key ctrl+Return
peak_program=0 peak_web=0
for _ in $(seq $(( seconds * 10 ))); do
  p=$(rss_mb "$pid")
  w=$([ -n "$web" ] && rss_mb "$web" || echo 0)
  [ "$p" -gt "$peak_program" ] && peak_program=$p
  [ "$w" -gt "$peak_web" ] && peak_web=$w
  sleep 0.1
done
printf 'real program: peak RSS during Generate: program %d MB, web process %d MB%s\n' \
  "$peak_program" "$peak_web" "$([ -z "$web" ] && echo ' (no web process found)')"
