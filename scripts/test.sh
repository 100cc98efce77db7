#!/usr/bin/env bash
# Builds everything and runs every test: the release build (unit tests, the
# window tests under Xvfb, the generated-code checks with real compilers) and
# the sanitizer build (the same tests but the compiler checks).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

for preset in release asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
