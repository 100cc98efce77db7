#!/usr/bin/env bash
# Builds the release configuration and its Debian package,
# build/release/tarnwick_<version>_<arch>.deb, which installs with
# `apt-get install ./build/release/tarnwick_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --workflow --preset package
