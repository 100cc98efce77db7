#!/usr/bin/env bash
# Builds the release preset and runs the benchmarks: throughput of reading +
# inference against a simdjson walk, the generators, and the peak memory of
# tarnwick-cli validate on 100 MB samples.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target infer_bench write_sample tarnwick-cli

build=build/release
$build/bench/infer_bench --benchmark_counters_tabular=true "$@"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for kind in flat nested; do
  $build/bench/write_sample "$kind" 100 "$tmp/$kind.json"
  size=$(stat -c %s "$tmp/$kind.json")
  echo "$kind sample: $((size / 1000000)) MB; budget $((size * 125 / 100 / 1048576 + 50)) MB"
  python3 tools/peak_memory.py $build/src/cli/tarnwick-cli validate "$tmp/$kind.json"
done
