#!/usr/bin/env bash
# Measures the window as a person meets it, under Xvfb, and prints one line
# per goal: Load File of a 100 MB sample until its code is on screen, and
# Validate; a 20 MB and a 1 MB paste until the window is ready again; the
# longest time the window went without a frame; the peak memory of the
# program and its web process; then the memory of the real program, started
# on its own and pasted into from another program. Each step is capped
# (90 s), so a step that freezes the window reads "did not finish" instead of
# hanging the run.
#
#   scripts/bench-window.sh             the goals
#   scripts/bench-window.sh --findings  where the time goes: paste, setting
#                                       the text, its variants, the bridge
#
# TARNWICK_BUILD_DIR picks another build folder than the release preset's.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TARNWICK_BUILD_DIR:-build/release}
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
fi
cmake --build "$build" --target write_sample page_window_goals page_window_findings tarnwick >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for mb in 1 20 100; do
  "$build/bench/write_sample" nested "$mb" "$tmp/$mb.json"
done

display() { xvfb-run -a -s "-screen 0 1920x1080x24" "$@" 2>/dev/null; }

if [ "${1:-}" = --findings ]; then
  display timeout 3600 "$build/tests/page/page_window_findings" "$tmp/20.json"
else
  display timeout 1200 "$build/tests/page/page_window_goals" "$tmp/100.json" "$tmp/20.json" "$tmp/1.json"
  display timeout 300 bench/real_window_memory.sh "$build/src/window/tarnwick" "$tmp/1.json" "$tmp/20.json"
fi
