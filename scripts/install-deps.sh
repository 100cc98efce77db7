#!/usr/bin/env bash
# Installs what building, running and testing Tarnwick needs on Debian 12.
# Idempotent: packages already present are not fetched again.
#
# The Windows build (cross compiler, Wine, installer tools) is a stage of its
# own that the Linux build never needs: --no-windows leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  build-essential cmake pkg-config libgtk-4-dev libwebkitgtk-6.0-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev libicu-dev unicode-data
  xvfb xauth fonts-dejavu-core libx11-dev libxtst-dev
  # the fuzz targets: clang and its libFuzzer and sanitizer runtimes
  clang-14 libclang-rt-14-dev
  # toolchains that check the generated code
  golang-go kotlin mono-mcs python3
  # packaging: the icon's bitmap, manual pages, the .deb and its checks
  librsvg2-bin groff-base file dpkg-dev desktop-file-utils appstream
)
windows_packages=(
  # the cross compiler (posix threads for std::thread) and GoogleTest's sources
  g++-mingw-w64-x86-64-posix googletest
  # running the programs and their tests; reading the window back
  wine wine64 xdotool x11-utils
  # the installer and the portable zip
  nsis zip unzip
)
if [ "${1:-}" != "--no-windows" ]; then packages+=("${windows_packages[@]}"); fi

# Node.js may come from elsewhere than Debian (a machine image may ship its own
# build, which conflicts with Debian's npm): ask for Debian's only when the
# commands are missing.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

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
