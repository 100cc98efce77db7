#!/usr/bin/env bash
# Cross-builds the Windows programs and packs them twice:
#   build/windows/tarnwick-<version>-setup.exe        the installer (NSIS)
#   build/windows/tarnwick-<version>-windows-x64.zip  the portable zip
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target windows_packages
ls -l build/windows/tarnwick-*-setup.exe build/windows/tarnwick-*-windows-x64.zip
