#!/usr/bin/env bash
# Builds the optimised benchmarks and prints their figures. Pass a name to run one: bench.sh tween
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target benchmarks
for b in build/release/bench/bench_*; do
  name=$(basename "$b")
  [ $# -gt 0 ] && [ "bench_$1" != "$name" ] && continue
  echo "== $name"
  "$b" --benchmark_min_time=0.2
done
