#!/usr/bin/env bash
# Plays the rewards replay from a new save, twice, beside the whole-game replay it grows from:
# at the menu the daily gift is claimed and the wheel's free spin taken. Passes only if both runs
# claimed day 1 for its 200 coins (and nothing else changed the coins), recorded the free spin
# on the run's own calendar, and agree.
set -euo pipefail
exe=$1 replay=$2 whole=$3 frames=$4 work=$5
rm -rf "$work" && mkdir -p "$work"
run() {  # run NAME REPLAY
  "$exe" --headless --replay "$2" --frames "$frames" --data-dir "$work/$1" >"$work/$1.log" 2>&1 \
    || { echo "$1: the game exited with $?"; tail -5 "$work/$1.log"; exit 1; }
}
run rewards1 "$replay" & p1=$!
run rewards2 "$replay" & p2=$!
run whole "$whole" & p3=$!
wait $p1 $p2 $p3
state() {  # coins, claimed days and spin time of a run
  python3 - "$work/$1/ball_data_t1.save" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))["data"]
print(data["currency"].get("coin", 0), ",".join(map(str, data["dailyData"]["dayClaimed"])) or "-",
      data.get("lastSpinTime", "-")[:10])
PY
}
read -r c1 days1 spin1 <<<"$(state rewards1)"
read -r c2 days2 spin2 <<<"$(state rewards2)"
read -r cw _ _ <<<"$(state whole)"
[ "$c1 $days1 $spin1" = "$c2 $days2 $spin2" ] || { echo "the two runs differ: $c1 $days1 $spin1 / $c2 $days2 $spin2"; exit 1; }
[ "$days1" = "1" ] || { echo "claimed days '$days1', want day 1"; exit 1; }
[ $((c1 - cw)) -eq 200 ] || { echo "the gift paid $((c1 - cw)) coins, want 200 (day 1)"; exit 1; }
[ "$spin1" = "2026-01-01" ] || { echo "the free spin was recorded at '$spin1', want the run's first day"; exit 1; }
echo "day 1 claimed for 200 coins and the free spin taken, the same in both runs"
