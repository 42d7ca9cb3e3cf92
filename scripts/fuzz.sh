#!/usr/bin/env bash
# Runs the libFuzzer harness of one loader, or of every loader, for a while each.
#   scripts/fuzz.sh                 every loader, 60 s each
#   scripts/fuzz.sh level 600       the level maps for ten minutes
#   scripts/fuzz.sh save,prefs 600  several of them
#   RB_FUZZ_SEED=1 scripts/fuzz.sh all 20   what CI runs: reproducible (a fixed random seed and a
#                                   fresh corpus of the shipped files and kept crash inputs only)
# Builds the "fuzz" preset (clang, address + undefined sanitizers) first. Each loader keeps its
# growing corpus in build/fuzz/corpus/<loader> and starts from the shipped files. A crash, hang
# or broken promise is copied to tests/fuzz/regressions/<loader>/, which the unit tests replay:
# commit it with the fix. RB_FUZZ_JOBS harnesses run at once (default 2, at most 4);
# RB_FUZZ_RUNS stops a harness after that many executions if it gets there first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
which=${1:-all}
seconds=${2:-60}
jobs=${RB_FUZZ_JOBS:-2}
(( jobs > 4 )) && jobs=4

build() {  # quiet unless it fails
  local log
  log=$(mktemp)
  "$@" >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; exit 1; }
  rm -f "$log"
}
# The atlas harness starts from the atlases the developer build bakes.
[ -d build/dev ] || build cmake --preset dev
build cmake --build --preset dev -j "${RB_BUILD_JOBS:-4}" --target art_atlases
build cmake --preset fuzz
build cmake --build --preset fuzz -j "${RB_BUILD_JOBS:-4}"

bin=build/fuzz/tests/fuzz
if [ "$which" = all ]; then
  loaders=$(cd "$bin" && ls fuzz_* | sed 's/^fuzz_//' | sort)
else
  loaders=${which//,/ }
  for l in $loaders; do
    [ -x "$bin/fuzz_$l" ] || { echo "no harness for '$l' (have: $(cd "$bin" && ls fuzz_* | sed 's/^fuzz_//' | tr '\n' ' '))" >&2; exit 2; }
  done
fi

run_one() {
  local loader=$1 seconds=$2 root=$3
  local bin=$root/build/fuzz/tests/fuzz/fuzz_$loader
  local corpus=$root/build/fuzz/corpus/$loader crashes=$root/build/fuzz/crashes/$loader
  local fixed=()
  if [ -n "${RB_FUZZ_SEED:-}" ]; then
    # Reproducible: what earlier runs left in the growing corpus is not read.
    corpus=$root/build/fuzz/fresh-corpus/$loader
    rm -rf "$corpus"
    fixed=(-seed="$RB_FUZZ_SEED")
  fi
  local log=$root/build/fuzz/logs/$loader.log
  mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
  local seeds=()
  while read -r s; do
    case $s in
      @assets/*) s=$root/build/dev/assets/${s#@assets/} ;;
      *) s=$root/$s ;;
    esac
    if [ -d "$s" ]; then seeds+=("$s"); elif [ -f "$s" ]; then
      mkdir -p "$corpus.seeds" && cp "$s" "$corpus.seeds/" && seeds+=("$corpus.seeds"); fi
  done < <(RB_FUZZ_LIST_SEEDS=1 "$bin")
  [ -d "$root/tests/fuzz/regressions/$loader" ] && seeds+=("$root/tests/fuzz/regressions/$loader")
  local files=0
  (( ${#seeds[@]} )) && files=$(find "${seeds[@]}" -type f 2>/dev/null | wc -l)
  if [ "$files" -eq 0 ]; then
    echo "FAIL $loader: no seed files (the harness lists: $(RB_FUZZ_LIST_SEEDS=1 "$bin" | tr '\n' ' '))"
    return 1
  fi
  local status=0
  (cd "$(dirname "$log")" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    "$bin" "${fixed[@]}" -dict="$root/tests/fuzz/json.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=131072 -runs="${RB_FUZZ_RUNS:--1}" -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" \
      >"$log" 2>&1) || status=$?
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  if [ "$status" -ne 0 ]; then
    mkdir -p "$root/tests/fuzz/regressions/$loader"
    for f in "$crashes"/*; do [ -f "$f" ] && cp "$f" "$root/tests/fuzz/regressions/$loader/"; done
    echo "FAIL $loader after ${execs:-?} executions: see $log; the input is kept in tests/fuzz/regressions/$loader/"
    return 1
  fi
  local took
  took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -1 | grep -o 'in [0-9]*' | grep -o '[0-9]*' || true)
  echo "ok   $loader: ${execs:-?} executions in ${took:-$seconds} s from $files seed files, clean"
}
export -f run_one

start=$(date +%s)
status=0
printf '%s\n' $loaders | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$root" || status=1
echo "fuzzing took $(( $(date +%s) - start )) s in all"
exit $status
