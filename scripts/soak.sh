#!/usr/bin/env bash
# Soak: random input (rolling, jumping, taps anywhere on the screen, lost focus) over the menu and
# every shipped level, headless, in one data folder, for a while. Reports each scene's resident
# memory over time and every error line; fails on a crash, a sanitizer report, or memory that
# keeps growing.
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
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

levels=$(ls content/levels/level_*.tmj | wc -l)
scenes=("Menu")
for ((n = 1; n <= levels; ++n)); do scenes+=("Level $n"); done
slice=$(awk -v m="$minutes" -v n="${#scenes[@]}" 'BEGIN { printf "%.1f", m * 60 / n }')
echo "soak: ${minutes} min on $preset, ${#scenes[@]} scenes of ${slice} s each, data in $work/data"

# A replay of random input: holds and releases of the three buttons, taps and lost focus.
make_input() {
  python3 - "$1" "$2" "$3" <<'PY'
import json, random, sys
scene, seed, frames = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
r = random.Random(seed)
print(json.dumps({"replay": "rollbound-input", "version": 1, "seed": seed, "scene": scene, "frame_time": 1 / 60}))
held, f = set(), 1
while f < frames:
    f += r.randint(2, 40)
    roll = r.random()
    if roll < 0.55:
        a = r.choice(["Left", "Right", "Jump", "Jump"])
        print(json.dumps({"f": f, "e": "up" if a in held else "down", "a": a}))
        held ^= {a}
    elif roll < 0.97:
        x, y = r.randint(0, 1279), r.randint(0, 719)
        for ph, df in (("down", 0), ("up", r.randint(1, 8))):
            print(json.dumps({"f": f + df, "e": "pointer", "id": 1, "x": x, "y": y, "touch": True, "ph": ph}))
        f += 8
    else:
        print(json.dumps({"f": f, "e": "focus_lost"}))
        held.clear()
PY
}

status=0
mkdir -p "$work/data"
for scene in "${scenes[@]}"; do
  tag=${scene// /_}
  make_input "$scene" "$RANDOM" 3000000 >"$work/$tag.replay"
  set +e
  "$game" --headless --data-dir "$work/data" --replay "$work/$tag.replay" --seconds "$slice" --memory-every 5 \
    >"$work/$tag.log" 2>&1
  code=$?
  set -e
  series=$(grep -o 'memory: rss [0-9.]*' "$work/$tag.log" | awk '{printf "%s%s", sep, $3; sep=" "}')
  echo "$scene: rss MB over time: $series"
  if [ "$code" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/$tag.log"; then
    echo "FAIL $scene: exit $code"; grep -E 'ERROR|runtime error|SUMMARY' "$work/$tag.log" | head -20; status=1
  fi
  # Memory that keeps climbing: the last third's peak well above the first third's.
  if ! echo "$series" | awk '{ n = NF; if (n < 6) exit 0; a = 0; b = 0
        for (i = 1; i <= int(n / 3); ++i) if ($i > a) a = $i
        for (i = n - int(n / 3) + 1; i <= n; ++i) if ($i > b) b = $i
        exit (b > a * 1.15 + 8) }'; then
    echo "FAIL $scene: resident memory kept growing"; status=1
  fi
  errors=$(grep -F '[error]' "$work/$tag.log" | sed 's/^[0-9: .-]*//' | sort | uniq -c | sort -rn || true)
  [ -n "$errors" ] && echo "$scene: error lines:" && echo "$errors" | head -20
done
[ "$status" -eq 0 ] && echo "soak: clean"
exit $status
