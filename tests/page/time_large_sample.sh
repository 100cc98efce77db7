#!/usr/bin/env bash
# Measures a large sample through the real window under Xvfb: the App alone,
# filling the text area, the click on Generate until the code is on screen,
# and Validate. Usage: time_large_sample.sh [MEGABYTES] (default 20).
# TARNWICK_BUILD_DIR picks another build folder than the release preset's.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${TARNWICK_BUILD_DIR:-build/release}
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
else
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target page_large_sample_timing >/dev/null
xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/page/page_large_sample_timing" "${1:-20}" 2>/dev/null
