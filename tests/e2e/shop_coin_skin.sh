#!/usr/bin/env bash
# From a save with 1000 coins and 3 stars, the shop replay opens the shop from the menu, picks
# the coins tab, pays for a random coin skin, lets the roll land, continues past the new-skin
# popup and closes the shop; twice. Passes only if both runs paid the first coin price, own and
# wear one new coin skin (the same one), kept their stars, and agree.
set -euo pipefail
exe=$1 replay=$2 frames=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
seed_save() {  # a new save written by the game on the replay's calendar, then given coins, stars and level 2
  "$exe" --headless --replay "$replay" --frames 3 --data-dir "$work/$1" >"$work/$1.seed.log" 2>&1 \
    || { echo "$1: the game exited with $? while making the save"; tail -5 "$work/$1.seed.log"; exit 1; }
  python3 - "$work/$1/ball_data_t1.save" <<'PY'
import json, sys, zlib
path = sys.argv[1]
env = json.load(open(path))
def checksum(data):
    return "%08x" % zlib.crc32(json.dumps(data, separators=(",", ":"), sort_keys=True, ensure_ascii=False).encode())
if checksum(env["data"]) != env["checksum"]:
    sys.exit("the save's checksum is not the one this script computes; it cannot seed a save")
data = env["data"]
data["currency"]["coin"] = 1000
data["currency"]["level"] = 2  # below the daily gift's level, so no popup opens by itself
data["stars"]["3"] = [1]
env["checksum"] = checksum(data)
json.dump(env, open(path, "w"))
PY
  rm -f "$work/$1/ball_data_t1.save.bak"
}
run() {
  seed_save "$1"
  "$exe" --headless --verbose --replay "$replay" --frames "$frames" --data-dir "$work/$1" >"$work/$1.log" 2>&1 \
    || { echo "$1: the game exited with $?"; tail -5 "$work/$1.log"; exit 1; }
}
run shop1 & p1=$!
run shop2 & p2=$!
wait $p1 $p2
state() {  # coins, stars left, coin skins bought, the coin skins owned, the skin worn
  python3 - "$work/$1/ball_data_t1.save" "$(dirname "$0")/../../content/catalogues/skins.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))["data"]
coin_skins = [s["skinName"] for s in json.load(open(sys.argv[2]))["skinList"] if s["location"] == "Coin"]
owned = [s for s in data["unlockSkin"] if s in coin_skins]
stars = 3 * len(data["stars"].get("3", [])) - data["currency"].get("star_spent", 0)
print(data["currency"]["coin"], stars, data["currency"].get("count_skin_coin", 0), ",".join(owned), data["currentSkin"])
PY
}
s1=$(state shop1) s2=$(state shop2)
[ "$s1" = "$s2" ] || { echo "the two runs differ: $s1 / $s2"; exit 1; }
read -r coins stars bought owned worn <<<"$s1"
price=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['baseCoinValue'])" "$(dirname "$0")/../../content/catalogues/skins.json")
[ "$coins" -eq $((1000 - price)) ] || { echo "coins left $coins, want $((1000 - price)) after one skin at $price"; exit 1; }
[ "$stars" -eq 3 ] || { echo "stars left $stars, want 3 (a coin skin costs no stars)"; exit 1; }
[ "$bought" -eq 1 ] || { echo "coin skins bought $bought, want 1"; exit 1; }
IFS=, read -r -a skins <<<"$owned"
[ "${#skins[@]}" -eq 2 ] || { echo "coin skins owned '$owned', want the first one and one new"; exit 1; }
[ "$worn" = "${skins[1]}" ] || { echo "wearing '$worn', want the new skin '${skins[1]}'"; exit 1; }
echo "bought '$worn' for $price coins in both runs; $coins coins and $stars stars left"
