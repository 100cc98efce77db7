#!/usr/bin/env bash
# Builds one of the measuring programs of this folder and runs it under Xvfb:
#   run_timing.sh TARGET [ARGUMENTS...]
# TARNWICK_BUILD_DIR picks another build folder than the release preset's.
set -euo pipefail
cd "$(dirname "$0")/../.."

target=$1
shift
build=${TARNWICK_BUILD_DIR:-build/release}
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
else
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "$target" >/dev/null
xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/page/$target" "$@" 2>/dev/null
