#!/usr/bin/env bash
# A map played from the command line: level 1's map copied to a folder of its own wins by
# replay (named by --map, and by the replay's own header), and a broken copy gives one error
# line and a failure; none of these runs changes a byte of the player's save.
#   map_file.sh <rollbound> <source dir> <work dir>
set -euo pipefail
exe=$1 src=$2 work=$3
rm -rf "$work" && mkdir -p "$work/maps/my maps" "$work/data" "$work/cwd"
fail() { echo "FAIL: $*"; exit 1; }
map="$work/maps/my maps/level one.tmj"
cp "$src/content/levels/level_1.tmj" "$map"
# The replay of level 1, its header naming the map beside it instead of the level's scene.
python3 - "$src/tests/e2e/level_1.replay" "$work/maps/my maps" <<'PY'
import json, sys
lines = open(sys.argv[1]).read().splitlines()
header = json.loads(lines[0])
header["map"] = "level one.tmj"
open(sys.argv[2] + "/win.replay", "w").write(json.dumps(header) + "\n" + "\n".join(lines[1:]) + "\n")
broken = json.load(open(sys.argv[2] + "/level one.tmj"))
coin = next(o for layer in broken["layers"] for o in layer.get("objects", []) if o.get("type") == "Coin")
coin.setdefault("properties", []).append({"name": "value", "type": "int", "value": "lots"})
json.dump(broken, open(sys.argv[2] + "/broken.tmj", "w"))
PY
frames=$(sed -n '1s/.*"frames": *\([0-9]*\).*/\1/p' "$src/tests/e2e/level_1.replay")
cd "$work/cwd"
# A player's save as a normal run leaves it, with some progress in it.
"$exe" --headless --replay "$src/tests/e2e/level_1.replay" --frames "$frames" --data-dir "$work/data" >"$work/first.log" 2>&1
grep -q '"level":"lv_1"' "$work/data/analytics.jsonl" || fail "the normal run did not win level 1"
snapshot() { (cd "$work/data" && ls -1 | grep -v 'analytics\|rollbound.log' | xargs md5sum); }
snapshot >"$work/before.md5"
won() { grep -c '"event":"level_complete"' "$work/data/analytics.jsonl"; }

before=$(won)
"$exe" --headless --replay "$work/maps/my maps/win.replay" --frames "$frames" --data-dir "$work/data" >"$work/header.log" 2>&1 ||
  { tail -5 "$work/header.log"; fail "the replay naming its map did not run"; }
[ "$(won)" -gt "$before" ] || { tail -5 "$work/header.log"; fail "the map named by the replay was not won"; }
grep -q '"level":"lv_0"' "$work/data/analytics.jsonl" || fail "the map's win is not told apart from level 1's"

before=$(won)
"$exe" --headless --map "$map" --replay "$src/tests/e2e/level_1.replay" --frames "$frames" --data-dir "$work/data" \
  >"$work/flag.log" 2>&1 || { tail -5 "$work/flag.log"; fail "--map with a replay did not run"; }
[ "$(won)" -gt "$before" ] || fail "--map was not won by the replay"

set +e
"$exe" --headless --map "$work/maps/my maps/broken.tmj" --frames 60 --data-dir "$work/data" >"$work/broken.out" 2>"$work/broken.err"
status=$?
"$exe" --headless --map "$work/maps/nowhere.tmj" --frames 60 --data-dir "$work/data" >/dev/null 2>"$work/missing.err"
missing=$?
set -e
[ $status -ne 0 ] || fail "a broken map exits 0"
lines=$(grep -c '^rollbound: ' "$work/broken.err" || true)
[ "$lines" = 1 ] || { cat "$work/broken.err"; fail "a broken map says $lines lines of its own, not one"; }
grep -q "^rollbound: .*broken.tmj: object 23 'coin1', property 'value' is not a whole number$" "$work/broken.err" ||
  { cat "$work/broken.err"; fail "the error does not name the file, the object and the property"; }
[ $missing -ne 0 ] && grep -q '^rollbound: .*nowhere.tmj' "$work/missing.err" || fail "a missing map is not told"

# A recording names the map beside it; one it could not find again is refused before it starts.
"$exe" --headless --map "$map" --record "$work/maps/again.replay" --frames 30 --data-dir "$work/data" >/dev/null 2>&1 ||
  fail "recording a map run failed"
grep -q '"map":"my maps/level one.tmj"' "$work/maps/again.replay" || fail "the recording does not name its map"
"$exe" --headless --replay "$work/maps/again.replay" --frames 30 --data-dir "$work/data" >"$work/again.log" 2>&1 ||
  { tail -3 "$work/again.log"; fail "the recording of a map does not play again"; }
if "$exe" --headless --map "$map" --record "$work/cwd/away.replay" --frames 30 --data-dir "$work/data" 2>"$work/away.err"; then
  fail "a recording that cannot find its map again was made"
fi
grep -q "^rollbound: --record: a replay finds its map beside it or below it" "$work/away.err" || { cat "$work/away.err"; fail "no reason given"; }
snapshot | diff "$work/before.md5" - || fail "a map run changed the save"
echo "map won by replay both ways; broken and missing maps refused; the save untouched"
