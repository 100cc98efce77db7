#!/usr/bin/env bash
# The manual pages format without warnings, and tarnwick-cli's page documents
# every command, option and language key that the program itself offers.
# usage: check_manpages.sh PACKAGING_DIR TARNWICK_CLI
set -euo pipefail
. "$(dirname "$0")/lib.sh"
pages=$1 cli=$2

for page in "$pages"/*.1; do
  groff -man -Tutf8 -ww -z "$page" 2>"$scratch/warnings"
  [ ! -s "$scratch/warnings" ] || { cat "$scratch/warnings" >&2; fail "$(basename "$page") has roff warnings"; }
done

page=$pages/tarnwick-cli.1
usage=$("$cli" --help)
# Each has an entry of its own, a tagged paragraph headed by it, not only a
# mention in the synopsis or an example.
tags=$(awk 'previous == ".TP" { print } { previous = $0 }' "$page")
for word in $(grep -oE -- '(--[a-z][a-z-]*|\b(validate|generate)\b)' <<<"$usage" | sort -u); do
  grep -qE -- "^\.B[IR]? ${word//-/\\\\-}( |\$)" <<<"$tags" || fail "tarnwick-cli.1 has no entry for $word"
done
# The language keys are listed by the program when it is given an unknown one.
keys=$("$cli" generate --lang '?' </dev/null 2>&1 | sed -n 's/.*(one of \(.*\)).*/\1/p' | tr -d ,) || true
[ -n "$keys" ] || fail "tarnwick-cli did not list its language keys"
for key in $keys; do
  grep -qE "^\.B $key\$" "$page" || fail "tarnwick-cli.1 does not document the language key $key"
done
echo "PASS: manual pages"
