#!/usr/bin/env bash
# Plays the race replay from a new save twice: the menu's race button, a race won by holding
# through green and letting go before red, the result popup's collect button and the menu.
# Passes only if both runs come back to the menu with the race's coins banked and the race
# level raised, and finish at the same rank with the same coins.
set -euo pipefail
exe=$1 replay=$2 frames=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
run() {
  "$exe" --headless --verbose --replay "$replay" --frames "$frames" --data-dir "$work/$1" >"$work/$1.log" 2>&1 \
    || { echo "$1: the game exited with $?"; tail -5 "$work/$1.log"; exit 1; }
}
run race1 & p1=$!
run race2 & p2=$!
wait $p1 $p2
result() {  # rank, coins and race level of a run
  local rank
  rank=$(grep -o 'race: the player finishes [0-9]*' "$work/$1.log" | grep -o '[0-9]*$' || true)
  [ -n "$rank" ] || { echo "$1: the race was not won"; grep 'race:' "$work/$1.log" | tail -3; exit 1; }
  grep -q "'Menu' active from" "$work/$1.log" || { echo "$1: never came back to the menu"; exit 1; }
  python3 - "$work/$1/ball_data_t1.save" "$rank" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))["data"]
print(sys.argv[2], data["currency"]["coin"], data["squidLevel"])
PY
}
r1=$(result race1) r2=$(result race2)
[ "$r1" = "$r2" ] || { echo "the two runs differ: rank coins level = $r1 / $r2"; exit 1; }
read -r rank coins level <<<"$r1"
# A new save races at level 1; first place pays 2500 + 100 * level - 500 * rank.
want=$((2500 + 100 - 500 * rank))
[ "$rank" -gt 3 ] && want=500
[ "$coins" -eq "$want" ] || { echo "paid $coins coins for rank $rank, want $want"; exit 1; }
[ "$level" -eq 2 ] || { echo "the race level is $level after a win, want 2"; exit 1; }
echo "won at rank $rank in both runs; $coins coins banked; race level $level"
