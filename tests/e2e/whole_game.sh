#!/usr/bin/env bash
# Plays the whole-game replay from a new save, twice: the first scene, levels 1-3 won in a row,
# the menu counting up the rewards, the level select's play button and a level scene after it.
# Passes only if both runs win all three levels, reach the menu and a level after it, end with
# the coins and stars each level gives when won on its own, go through the same scenes, and
# stay under the memory ceiling.
set -euo pipefail
exe=$1 replay=$2 frames=$3 work=$4
levels_dir=$(dirname "$replay")
# A sanitizer build holds freed memory in quarantine and maps shadow memory: its size says
# nothing about the game's, so the ceiling is off there (RB_MEMORY_LIMIT_MB=0).
peak_limit_mb=${RB_MEMORY_LIMIT_MB:-100}
rm -rf "$work" && mkdir -p "$work"

run() {  # run NAME REPLAY FRAMES
  "$exe" --headless --replay "$2" --frames "$3" --data-dir "$work/$1" >"$work/$1.log" 2>&1 \
    || { echo "$1: the game exited with $?"; tail -5 "$work/$1.log"; exit 1; }
}
fail() { echo "$1: $2"; tail -8 "$work/$1.log"; exit 1; }

# A level replay retuned since the whole-game replay was composed would fail below for reasons
# that are hard to see; say so plainly instead.
python3 "$levels_dir/compose_whole_game.py" --out "$work/composed.replay" --rewards-out "$work/composed_rewards.replay" >/dev/null
cmp -s "$replay" "$work/composed.replay" \
  || { echo "$(basename "$replay") is older than the level replays: run python3 tests/e2e/compose_whole_game.py"; exit 1; }

# The whole game twice, and each level on its own for what it pays.
pids=()
run whole1 "$replay" "$frames" & pids+=($!)
run whole2 "$replay" "$frames" & pids+=($!)
for n in 1 2 3; do run "level$n" "$levels_dir/level_$n.replay" 900 & pids+=($!); done
for p in "${pids[@]}"; do wait "$p"; done

# What a level paid, from a run of that level alone: its result while nothing has granted it
# yet, or else what the save was given for it (a new save holds no coins of its own).
level_pay() {  # level_pay NAME LEVEL -> "COINS STARS"
  python3 - "$work/$1/ball_data_t1.save" "$2" <<'EOF'
import json, sys
data = json.load(open(sys.argv[1]))["data"]
level = int(sys.argv[2])
last = data.get("LastLevelData")
if last and last["level"] == level:
    print(last["coins"], last["stars"])
else:
    stars = [int(k) for k, levels in data["stars"].items() if level in levels]
    print(data["currency"].get("coin", 0), stars[0] if stars else 0)
EOF
}

# The coins in the save and the stars it holds for each of levels 1-3.
final_save() {  # final_save NAME -> "COINS S1 S2 S3"
  python3 - "$work/$1/ball_data_t1.save" <<'EOF'
import json, sys
data = json.load(open(sys.argv[1]))["data"]
stars = {lv: int(k) for k, levels in data["stars"].items() for lv in levels}
print(data["currency"].get("coin", 0), *(stars.get(lv, 0) for lv in (1, 2, 3)))
EOF
}

expected_coins=0 expected_stars=""
for n in 1 2 3; do
  read -r coins stars <<<"$(level_pay "level$n" "$n")"
  [ "$stars" -gt 0 ] || fail "level$n" "level $n alone was not won (no stars recorded)"
  expected_coins=$((expected_coins + coins)) expected_stars="$expected_stars $stars"
done
expected="$expected_coins$expected_stars"

for r in whole1 whole2; do
  a="$work/$r/analytics.jsonl"
  for n in 1 2 3; do
    [ "$(grep -c "\"event\":\"level_complete\".*\"level\":\"lv_$n\"" "$a" || true)" = 1 ] \
      || fail "$r" "level $n was not completed exactly once"
  done
  [ "$(grep -c '"event":"level_complete"' "$a" || true)" = 3 ] || fail "$r" "expected three level_complete events"
  if grep -q "the level is lost" "$work/$r.log"; then fail "$r" "a level was lost"; fi
  # Scene arrivals in order; after the menu, a level scene.
  grep -o "input replay: '[^']*' active from frame [0-9]*" "$work/$r.log" >"$work/$r.scenes"
  awk -F"'" '$2 == "Menu" { menu = 1; next } menu && $2 ~ /^Level [0-9]+$/ { level = 1 } END { exit !(menu && level) }' \
    "$work/$r.scenes" || fail "$r" "the menu was not reached, or no level scene loaded after it"
  got=$(final_save "$r")
  [ "$got" = "$expected" ] || fail "$r" "save has coins and stars '$got', the levels alone pay '$expected'"
  peak=$(sed -n 's/.*memory: rss \([0-9.]*\) MB, peak \([0-9.]*\) MB.*/\2/p' "$work/$r.log")
  rss=$(sed -n 's/.*memory: rss \([0-9.]*\) MB, peak.*/\1/p' "$work/$r.log")
  [ -n "$peak" ] || fail "$r" "no memory line at exit"
  echo "$r: coins and stars $got; memory at exit: rss $rss MB, peak $peak MB"
  if [ "$peak_limit_mb" != 0 ]; then
    awk -v p="$peak" -v lim="$peak_limit_mb" 'BEGIN { exit !(p < lim) }' || fail "$r" "peak RSS $peak MB is not under $peak_limit_mb MB"
  fi
done
[ "$(final_save whole1)" = "$(final_save whole2)" ] || { echo "the two runs end with different coins or stars"; exit 1; }
# The same scenes in the same order. Their frames may differ: an ad loads on a worker thread
# in wall-clock time, which the scene-bound replay absorbs.
names() { cut -d"'" -f2 "$work/$1.scenes"; }
[ "$(names whole1)" = "$(names whole2)" ] || { echo "the two runs go through different scenes"; diff "$work/whole1.scenes" "$work/whole2.scenes"; exit 1; }
sed 's/^input replay: //' "$work/whole1.scenes"
echo "both runs: all three levels won, the menu and then a level reached, the same coins and stars"
