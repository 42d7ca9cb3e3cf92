#!/usr/bin/env bash
# The level bot solves a small map (a gap, a platform with a star over it, the gate) from
# nothing but the map and its hints, and the game's own executable wins with what it wrote.
# A map whose hint layer holds something else is refused with a line naming the object.
# With "boss" after the folder: only the win (a boss arena whose gate its defeat opens).
set -euo pipefail
bot=$1 exe=$2 map=$3 work=$4 kind=${5:-hints}
rm -rf "$work" && mkdir -p "$work"
if ! "$bot" "$map" -o "$work/level_1.replay" -j 2 --beam 6 --exe "$exe" >"$work/bot.log" 2>&1; then
  echo "the bot did not solve $map"; tail -8 "$work/bot.log"; exit 1
fi
grep -q '^checked: .* wins level 1 with 1/1 stars' "$work/bot.log" || { echo "no check by the game"; tail -5 "$work/bot.log"; exit 1; }
head -1 "$work/level_1.replay" | grep -q '"replay":"rollbound-input"' || { echo "not a replay"; exit 1; }
grep -q '"a":"Jump"' "$work/level_1.replay" || { echo "a win without a jump"; exit 1; }
if [ "$kind" = boss ]; then grep '^figures:' "$work/bot.log"; echo "the boss beaten, the level won and checked by the game"; exit 0; fi
python3 - "$map" "$work/bad/level_1.tmj" <<'PY'
import json, os, sys
m = json.load(open(sys.argv[1]))
for layer in m["layers"]:
    if layer["name"] == "bot":
        layer["objects"].append({"id": 99, "name": "stray", "type": "Coin", "x": 64, "y": 64, "width": 0, "height": 0, "point": True})
os.makedirs(os.path.dirname(sys.argv[2]), exist_ok=True)
json.dump(m, open(sys.argv[2], "w"))
PY
if "$bot" "$work/bad/level_1.tmj" -o "$work/bad.replay" --exe "$exe" >"$work/bad.log" 2>&1; then
  echo "a stray object on the hint layer was accepted"; exit 1
fi
grep -q "object 99 'stray'" "$work/bad.log" || { echo "the refusal does not name the object"; cat "$work/bad.log"; exit 1; }
# A level grown at its end is searched from where its earlier replay stood: that start is
# played as it was, and a replay that already wins before the point is refused.
frames=$(head -1 "$work/level_1.replay" | python3 -c 'import json,sys; print(json.load(sys.stdin)["frames"])')
half=$((frames / 2))
if ! "$bot" "$map" -o "$work/from.replay" -j 2 --beam 6 --exe "$exe" --from "$work/level_1.replay" --from-frame "$half" --rebase-every 3 >"$work/from.log" 2>&1; then
  echo "the bot did not solve $map from its own replay's frame $half"; tail -8 "$work/from.log"; exit 1
fi
grep -q '^checked: .* wins level 1 with 1/1 stars' "$work/from.log" || { echo "the grown search was not checked by the game"; exit 1; }
python3 - "$work/level_1.replay" "$work/from.replay" "$half" <<'PY'
import json, sys
def start(path, before):
    return [e for e in map(json.loads, list(open(path))[1:]) if e["f"] < before]
if start(sys.argv[1], int(sys.argv[3])) != start(sys.argv[2], int(sys.argv[3])):
    sys.exit("the grown search changed the earlier replay's start")
PY
if "$bot" "$map" -o "$work/late.replay" -j 2 --exe "$exe" --from "$work/level_1.replay" --from-frame 99999 >"$work/late.log" 2>&1; then
  echo "an earlier replay that wins before its start ends was accepted"; exit 1
fi
grep -q 'wins the level at frame' "$work/late.log" || { echo "the refusal does not say the replay wins"; cat "$work/late.log"; exit 1; }
grep '^figures:' "$work/bot.log"
echo "solved and checked by the game"
