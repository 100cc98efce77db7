#!/usr/bin/env bash
# Builds the release preset and runs the benchmarks: throughput of reading +
# inference against a simdjson walk, the generators, and the peak memory and
# time of tarnwick-cli validate on 100 MB samples, its time next to that of
# mapping the file and touching every page, and next to a whole simdjson On
# Demand walk program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target infer_bench write_sample map_touch simdjson_walk tarnwick-cli

build=build/release
$build/bench/infer_bench --benchmark_counters_tabular=true "$@"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for kind in flat nested; do
  $build/bench/write_sample "$kind" 100 "$tmp/$kind.json"
  size=$(stat -c %s "$tmp/$kind.json")
  echo "$kind sample: $((size / 1000000)) MB; budget $((size * 125 / 100 / 1048576 + 50)) MB"
  python3 tools/peak_memory.py $build/src/cli/tarnwick-cli validate "$tmp/$kind.json"
  # Against the floor for reading the file at all: mapping it and touching
  # every page (best of five, wall and CPU seconds).
  read -r cli_wall cli_cpu < <(python3 tools/best_time.py 5 $build/src/cli/tarnwick-cli validate "$tmp/$kind.json")
  read -r map_wall map_cpu < <(python3 tools/best_time.py 5 $build/bench/map_touch "$tmp/$kind.json")
  read -r walk_wall walk_cpu < <(python3 tools/best_time.py 5 $build/bench/simdjson_walk "$tmp/$kind.json")
  echo "$kind validate: ${cli_wall} s (CPU ${cli_cpu} s); map and touch: ${map_wall} s (CPU ${map_cpu} s);" \
       "ratio $(python3 -c "print(f'{$cli_wall / $map_wall:.1f}')")"
  echo "$kind simdjson_walk: ${walk_wall} s (CPU ${walk_cpu} s); validate is" \
       "$(python3 -c "print(f'{$walk_cpu / $cli_cpu:.2f}')")x its CPU speed"
done
