#!/usr/bin/env bash
# From a save with coins and stars and a level 9 just won, the menu opens the lottery by itself:
# the free chest is opened and the lottery closed; then the gift box is opened by its button (its
# doors drawn afresh, the stored advertisement progress of 5 kept), one video watched on a coin
# or star door and that door's skin claimed. Run twice; passes only if both runs agree and the
# save holds the chest's coins, the claimed skin (owned and worn) and the progress spent.
set -euo pipefail
exe=$1 replay=$2 frames=$3 work=$4
rm -rf "$work" && mkdir -p "$work/seed"
python3 - "$work/seed/ball_data_t1.save" <<'PY'
import json, sys, zlib
data = {
    "LastLevelData": {"result": 1, "level": 9, "stars": 3, "coins": 40},
    "createTime": "2026-01-01T00:00:00.0000000",
    "currency": {"coin": 1500, "level": 9, "life": 5, "star_spent": 0},
    "currentSkin": "classic",
    # claimed today, so the lottery is the popup a win at level 9 opens
    "dailyData": {"dayClaimed": [], "dayIndex": 1, "enableDaily": True,
                  "lastRewardTime": "2026-01-01T00:00:00.0000000Z"},
    "giftData": {"refreshTime": "2025-12-30T00:00:00.0000000Z", "skinList": [], "adProgress": 5},
    "lastSpinTime": "0001-01-01T00:00:00.0000000",
    "levelPlayedInfoList": [{"countGame": 1, "level": n, "win": True} for n in range(1, 9)],
    "squidLevel": 1,
    "stars": {"0": [], "1": [], "2": [], "3": list(range(1, 9))},
    "trigger": {"infinityLife": False, "purchase_block_ad": False, "special_offer": False},
    "trySkin": "",
    "unlockSkin": ["classic"],
}
text = json.dumps(data, separators=(",", ":"), sort_keys=True, ensure_ascii=False)
envelope = {"format": 1, "key": "ball_data_t1", "checksum": "%08x" % zlib.crc32(text.encode()), "data": data}
open(sys.argv[1], "w").write(json.dumps(envelope))
PY
run() {  # run NAME
  cp -r "$work/seed" "$work/$1"
  "$exe" --headless --ads editor --replay "$replay" --frames "$frames" --data-dir "$work/$1" >"$work/$1.log" 2>&1 \
    || { echo "$1: the game exited with $?"; tail -5 "$work/$1.log"; exit 1; }
}
run gifts1 & p1=$!
run gifts2 & p2=$!
wait $p1 $p2
state() {  # coins, stars, progress, door count, owned skins and worn skin of a run
  python3 - "$work/$1/ball_data_t1.save" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))["data"]
gift = data.get("giftData") or {}
print(data["currency"].get("coin", 0), sum(int(k) * len(v) for k, v in data["stars"].items()),
      gift.get("adProgress", "-"), len(gift.get("skinList", [])), ",".join(sorted(data["unlockSkin"])),
      data["currentSkin"], ",".join(gift.get("skinList", [])) or "-")
PY
}
read -r coins1 stars1 progress1 doors1 owned1 worn1 list1 <<<"$(state gifts1)"
read -r coins2 stars2 progress2 doors2 owned2 worn2 list2 <<<"$(state gifts2)"
[ "$coins1 $stars1 $progress1 $doors1 $owned1 $worn1 $list1" = "$coins2 $stars2 $progress2 $doors2 $owned2 $worn2 $list2" ] \
  || { echo "the two runs differ: $coins1 $progress1 $owned1 $worn1 / $coins2 $progress2 $owned2 $worn2"; exit 1; }
[ "$coins1" -eq $((1500 + 40 + 100)) ] || { echo "coins $coins1, want 1640 (the level's 40 and the free chest's 100)"; exit 1; }
[ "$stars1" -eq 27 ] || { echo "stars $stars1, want 27 (three on each of levels 1-9)"; exit 1; }
[ "$doors1" -eq 5 ] || { echo "the gift box holds $doors1 skins, want 5"; exit 1; }
[ "$progress1" -eq 0 ] || { echo "advertisement progress $progress1, want 0 (5 kept, 1 watched, 6 spent)"; exit 1; }
[ "$worn1" != classic ] || { echo "no skin claimed: still wearing classic"; exit 1; }
case ",$owned1," in *",$worn1,"*) ;; *) echo "owned '$owned1' lacks '$worn1'"; exit 1;; esac
case ",$list1," in *",$worn1,"*) ;; *) echo "the claimed '$worn1' was not behind a door ($list1)"; exit 1;; esac
echo "chest paid 100, '$worn1' claimed from the gift box at progress 6, the same in both runs"
