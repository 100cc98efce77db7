#!/usr/bin/env bash
# Builds everything and runs every test: the release build (unit tests, the
# window tests under Xvfb, the generated-code checks with real compilers), the
# sanitizer build (the same tests but the compiler checks), and a bounded run
# of each fuzz target (clang, libFuzzer).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

for preset in release asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "== fuzz =="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz
