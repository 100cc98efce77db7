#!/usr/bin/env bash
# Installs the toolchains that the client checks run the generated code
# through, on Debian 12 as root. Safe to run again: what is there is kept.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# go, go vet: Go; kotlinc: Kotlin; mcs: C# 7 (Debian packages no C# 8
# compiler); node and npm: TypeScript and the C# grammar.
packages=(golang-go kotlin mono-mcs python3)
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Native builds are skipped (--ignore-scripts): the checks use the
# grammar's WebAssembly build, which needs no compiler.
stamp="$here/node_modules/.installed-lock"
if ! cmp -s "$here/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$here" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$here/package-lock.json" "$stamp"
fi
