#!/usr/bin/env bash
# Builds the window program and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tarnwick
exec build/release/src/window/tarnwick "$@"
