#!/usr/bin/env bash
# Installs what building, running and testing Tarnwick needs on Debian 12.
# Idempotent: packages already present are not fetched again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  build-essential cmake pkg-config libgtk-4-dev libwebkitgtk-6.0-dev nlohmann-json3-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev libicu-dev unicode-data
  xvfb xauth fonts-dejavu-core
  # toolchains that check the generated code
  golang-go kotlin mono-mcs nodejs npm python3
  # desktop integration checks
  desktop-file-utils appstream
)

sudo=""
if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ -x tests/clients/install-deps.sh ]; then tests/clients/install-deps.sh; fi
