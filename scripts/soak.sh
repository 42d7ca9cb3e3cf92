#!/usr/bin/env bash
# Soak: random play (rolling, jumping, pausing, backing out, taps on whatever the interface shows
# on top and anywhere else, lost focus) over the menu and every shipped level, headless, in one
# data folder, for a while. Reports each scene's resident memory over time and every error line;
# fails on a crash, a sanitizer report, or memory that keeps growing, and keeps the failing run's
# recording and starting data in build/soak/ to replay it.
#   scripts/soak.sh              10 minutes, release build
#   scripts/soak.sh 30           the release soak
#   scripts/soak.sh 10 asan      with address and undefined-behaviour sanitizers
#   scripts/soak.sh 1 dev        what CI runs, on the build the tests use
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
preset=${2:-release}
case $preset in release|asan|dev) ;; *) echo "build: release, asan or dev" >&2; exit 2 ;; esac

if [ "$preset" != dev ] || [ ! -x build/dev/app/rollbound ]; then
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "${RB_BUILD_JOBS:-4}" --target rollbound >/dev/null
fi
game=$PWD/build/$preset/app/rollbound
work=$(mktemp -d "${TMPDIR:-/tmp}/rb-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A small quarantine: the default one (256 MB of freed blocks held back) fills over the first
# minute of a scene and would read as memory that keeps growing.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:quarantine_size_mb=16} UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

levels=$(ls content/levels/level_*.tmj | wc -l)
scenes=("Menu")
for ((n = 1; n <= levels; ++n)); do scenes+=("Level $n"); done
slice=$(awk -v m="$minutes" -v n="${#scenes[@]}" 'BEGIN { printf "%.1f", m * 60 / n }')
echo "soak: ${minutes} min on $preset, ${#scenes[@]} scenes of ${slice} s each, data in $work/data"

status=0
mkdir -p "$work/data"
n=0
for scene in "${scenes[@]}"; do
  tag=${scene// /_}
  # Half the scenes with the ad client that plays its videos, so revivals, skips and doubled
  # rewards are paid out too; the other half with the one that has none to show.
  ads=sdk; (( n++ % 2 )) && ads=editor
  # Each run is recorded, with the data folder it started from, so a failure can be replayed.
  rm -rf "$work/before" && cp -r "$work/data" "$work/before"
  seed=$RANDOM
  set +e
  "$game" --headless --data-dir "$work/data" --scene "$scene" --random-play "$seed" --ads "$ads" \
    --record "$work/$tag.replay" --seconds "$slice" --memory-every 5 >"$work/$tag.log" 2>&1
  code=$?
  set -e
  series=$(grep -o 'memory: rss [0-9.]*' "$work/$tag.log" | awk '{printf "%s%s", sep, $3; sep=" "}')
  taps=$(grep -o 'random play: [0-9]*' "$work/$tag.log" | grep -o '[0-9]*$' || true)
  frames=$(grep -o 'stopped after [0-9]*' "$work/$tag.log" | grep -o '[0-9]*$' || true)
  echo "$scene (seed $seed, ads $ads): ${frames:-?} frames, ${taps:-?} taps on the interface; rss MB over time: $series"
  failed=0
  if [ "$code" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/$tag.log"; then
    echo "FAIL $scene: exit $code"; grep -E 'ERROR|runtime error|SUMMARY' "$work/$tag.log" | head -20; failed=1
  fi
  # Memory that keeps climbing: the last third's peak well above the first third's.
  if ! echo "$series" | awk '{ n = NF; if (n < 6) exit 0; a = 0; b = 0
        for (i = 1; i <= int(n / 3); ++i) if ($i > a) a = $i
        for (i = n - int(n / 3) + 1; i <= n; ++i) if ($i > b) b = $i
        exit (b > a * 1.15 + 8) }'; then
    echo "FAIL $scene: resident memory kept growing"; failed=1
  fi
  if [ "$failed" -ne 0 ]; then
    status=1
    kept=$PWD/build/soak/$tag
    rm -rf "$kept" && mkdir -p "$kept" && cp -r "$work/before" "$kept/data" && cp "$work/$tag.replay" "$work/$tag.log" "$kept/"
    echo "  kept in $kept; replay: $game --headless --data-dir <a copy of $kept/data> --ads $ads --replay $kept/$tag.replay"
  fi
  errors=$(grep -F '[error]' "$work/$tag.log" | sed 's/^[0-9: .-]*//' | sort | uniq -c | sort -rn || true)
  [ -n "$errors" ] && echo "$scene: error lines:" && echo "$errors" | head -20
done
[ "$status" -eq 0 ] && echo "soak: clean"
exit $status
