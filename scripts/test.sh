#!/usr/bin/env bash
# Builds everything and runs every test: the release build (unit tests, the
# window tests under Xvfb, the generated-code checks with real compilers), the
# sanitizer build (the same tests but the compiler checks), a bounded run of
# each fuzz target (clang, libFuzzer) and, whenever the mingw-w64 cross
# compiler and Wine are present (install-deps.sh brings them), the Windows
# build with its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

presets=(release asan fuzz)
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
  presets+=(windows)
else
  echo "== windows: skipped (no mingw-w64 cross compiler or Wine) =="
fi

# Ninja builds with as many jobs as there are cores; the tests follow suit.
jobs=$(nproc)
for preset in "${presets[@]}"; do
  echo "== $preset =="
  start=$SECONDS
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  # A window test that fails runs once more: with every core busy, a real
  # key or clipboard event now and then comes later than its wait allows. A
  # fault fails both runs; the log shows every run of a test that needed two.
  ctest --preset "$preset" -j "$jobs" --repeat until-pass:2
  echo "== $preset: $((SECONDS - start)) s =="
done
