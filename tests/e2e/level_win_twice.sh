#!/usr/bin/env bash
# Plays a level's replay in fresh data folders and passes only if the level is won with every
# star (as the save records it), and the same input gives the same run: the picture shortly before the exit (HUD coins, stars and
# hit points, ball and camera) must match byte for byte between two runs.
set -euo pipefail
exe=$1 replay=$2 shot_frame=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
# The frames its win may take, from the replay as it is now (a re-made replay needs no configure).
frames=$(head -1 "$replay" | python3 -c 'import json, sys; print(json.loads(sys.stdin.readline())["frames"])')
# A win is recorded in the save and reported to analytics; the analytics file says which level.
won() { grep -q '"event":"level_complete"' "$work/$1/analytics.jsonl" 2>/dev/null; }
run() {  # run NAME FRAMES [extra args]
  local name=$1 n=$2; shift 2
  "$exe" --headless --replay "$replay" --frames "$n" --data-dir "$work/$name" "$@" >"$work/$name.log" 2>&1
}
run full1 "$frames"
run full2 "$frames"
for r in full1 full2; do
  won "$r" || { echo "$r: the level was not won in $frames frames"; tail -5 "$work/$r.log"; exit 1; }
  if grep -q "the level is lost" "$work/$r.log"; then echo "$r: the level was lost"; exit 1; fi
  # The save keeps, per star count, the levels won with it; the replay's scene names the level.
  python3 - "$replay" "$work/$r/ball_data_t1.save" <<'PY' || exit 1
import json, sys
level = int(json.loads(open(sys.argv[1]).readline())["scene"].split()[-1])
stars = json.load(open(sys.argv[2]))["data"].get("stars", {})
got = max([int(n) for n, levels in stars.items() if level in levels] or [0])
if got != 3:
    sys.exit(f"level {level} was won with {got} stars, not all 3")
PY
done
# Before the win the level is still on screen; after it the menu would be.
run shot1 "$shot_frame" --screenshot "$work/shot1.png"
run shot2 "$shot_frame" --screenshot "$work/shot2.png"
[ -s "$work/shot1.png" ] && [ -s "$work/shot2.png" ] || { echo "no screenshot written"; exit 1; }
cmp -s "$work/shot1.png" "$work/shot2.png" || { echo "the two runs differ at frame $shot_frame"; exit 1; }
run early "$shot_frame"
if won early; then echo "won already by frame $shot_frame; pick a frame before the exit"; exit 1; fi
echo "won in both runs; identical at frame $shot_frame"
