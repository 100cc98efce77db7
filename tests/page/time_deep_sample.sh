#!/usr/bin/env bash
# Measures long, deep work: a sample of DEPTH nested objects (a million
# unless given) through the command line (time and peak memory) and through
# the window (see deep_sample_timing.cpp), how soon the real program ends
# when its window is closed, at rest and during a generation, and the real
# program's peak memory during a generation (deep_sample_memory.sh). Usage:
#   time_deep_sample.sh [DEPTH]
# TARNWICK_BUILD_DIR picks another build folder than the release preset's.
set -euo pipefail
cd "$(dirname "$0")/../.."

depth=${1:-1000000}
build=${TARNWICK_BUILD_DIR:-build/release}
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
fi
cmake --build "$build" -j 4 --target page_deep_sample_timing tarnwick tarnwick-cli >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sample=$tmp/deep.json
python3 -c "import sys; n = int(sys.argv[1]); sys.stdout.write('{\"a\": ' * n + '1' + '}' * n)" "$depth" >"$sample"
echo "sample: $depth nested objects, $(stat -c %s "$sample") bytes"

/usr/bin/time -f "command line: generate --lang all %e s, peak RSS %M KB" \
  "$build/src/cli/tarnwick-cli" generate --lang all --out "$tmp/out" "$sample" >/dev/null
rm -rf "$tmp/out"

# A session bus, as on a desktop, for the real program.
xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
  "$build/tests/page/page_deep_sample_timing" "$build/src/window/tarnwick" "$sample" 2>/dev/null
xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
  tests/page/deep_sample_memory.sh "$build/src/window/tarnwick" "$sample" 2>/dev/null
