#!/usr/bin/env bash
# Measures the code view with megabytes of generated code in the real window
# under Xvfb: Generate until the code is painted, tab switches, and the
# longest frame gap while scrolling. Usage: time_output_view.sh [MEGABYTES
# [SHAPES]] (default 3.3 MB of records in 12000 shapes, about 4 MB of code per
# language). TARNWICK_BUILD_DIR picks another build folder than the release
# preset's.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${TARNWICK_BUILD_DIR:-build/release}
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
else
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target page_output_view_timing >/dev/null
xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/page/page_output_view_timing" "${1:-3.3}" "${2:-12000}" 2>/dev/null
