#!/usr/bin/env bash
# Installs everything building, running, testing and packaging Tarnwick needs
# on Debian 12: Debian packages with apt-get, and the npm packages that check
# the generated code and drive the page in Chromium, pinned in
# tests/clients/package-lock.json and tests/page_chromium/package-lock.json.
# Idempotent: what is already there is neither fetched nor installed again.
#
# The Windows build (cross compiler, Wine, installer tools) is a stage of its
# own that the Linux build never needs: --no-windows leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  build-essential cmake ninja-build pkg-config libgtk-4-dev libwebkitgtk-6.0-dev libepoxy-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev libicu-dev unicode-data
  xvfb xauth fonts-dejavu-core libx11-dev libxtst-dev xclip
  # a private session bus for the test of a second start handing over its files
  dbus-daemon
  # the page in WebView2's engine: headless Chromium
  chromium
  # the fuzz targets: clang and its libFuzzer and sanitizer runtimes
  clang-14 libclang-rt-14-dev
  # toolchains that check the generated code: go and go vet, kotlinc, mcs
  # (C# 7; Debian packages no C# 8 compiler), python3; node and npm run
  # TypeScript and the C# grammar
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

# npm ci installs exactly the lock file; a stamp beside node_modules skips it
# while the lock file is unchanged. Install scripts are skipped (--ignore-scripts):
# the checks use the C# grammar's WebAssembly build, which needs no compiler,
# and the page tests drive Debian's chromium, so no browser is ever downloaded.
for folder in tests/clients tests/page_chromium; do
  stamp="$folder/node_modules/.installed-lock"
  if ! cmp -s "$folder/package-lock.json" "$stamp" 2>/dev/null; then
    (cd "$folder" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$folder/package-lock.json" "$stamp"
  fi
done
