#!/usr/bin/env bash
# Builds the page and photographs it in the real window under Xvfb: at start,
# after a generation (C# and Kotlin tabs), after a parse error, and at the
# smallest window size (860x560). The PNG files go to build/screenshots/.
# TARNWICK_BUILD_DIR picks another build folder than the release preset's.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TARNWICK_BUILD_DIR:-build/release}
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
else
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target page_screenshots

mkdir -p build/screenshots
xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/page/page_screenshots" build/screenshots
