#!/usr/bin/env bash
# Re-derives the level replays whose maps changed, with the level bot.
#
#   scripts/levels.sh            solve every level whose map differs from the one its replay was made for
#   scripts/levels.sh 4 7        solve these levels whatever their maps
#   scripts/levels.sh --check    only list the levels whose replays are older than their maps (exit 1 if any)
#
# tests/e2e/level_replays.sha256 holds, per level, the hash of the map its replay was made or
# checked against. A changed map's replay is replaced when the bot solves the map with every star
# (the game's executable checks the new replay); a level asked for by number keeps its replay
# unless the new one wins sooner. CI only plays the stored replays. Environment: RB_BUILD_DIR
# (default build/dev), RB_BOT_JOBS (default 4), RB_BOT_ARGS (more levelbot flags).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RB_BUILD_DIR:-$root/build/dev}
bot=$build/tools/levelbot/levelbot
exe=$build/app/rollbound
index=$root/tests/e2e/level_replays.sha256
levels_dir=$root/content/levels
check=0
asked=()
for a in "$@"; do
  case $a in
    --check) check=1 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *[!0-9]*|'') echo "levels.sh: '$a' is not a level number (see --help)" >&2; exit 2 ;;
    *) asked+=("$a") ;;
  esac
done
touch "$index"

stored_hash() { awk -v f="level_$1.tmj" '$2 == f { print $1 }' "$index"; }
map_hash() { sha256sum "$levels_dir/level_$1.tmj" | cut -d' ' -f1; }
record() { python3 "$root/scripts/level_files.py" record "$1"; }  # the map's hash beside its replay
# The frame at which a replay wins its level under the game, from the time of its level_complete.
win_frame() {  # win_frame LEVEL REPLAY
  local data; data=$(mktemp -d)
  local frames; frames=$(head -1 "$2" | python3 -c 'import json,sys; print(json.loads(sys.stdin.readline()).get("frames", 0))')
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" --headless --replay "$2" --frames "$frames" --data-dir "$data" >/dev/null 2>&1 || true
  python3 - "$data/analytics.jsonl" "$1" <<'PY'
import json, sys
from datetime import datetime
start = None
try:
    for line in open(sys.argv[1]):
        e = json.loads(line)
        t = datetime.strptime(e["time"][:26].rstrip("Z"), "%Y-%m-%dT%H:%M:%S.%f")
        if e.get("event") == "level_start" and start is None: start = t
        if e.get("event") == "level_complete" and e["params"]["level"] == "lv_" + sys.argv[2]:
            print(round((t - start).total_seconds() * 60) if start else 0); break
    else: print(999999)
except OSError: print(999999)
PY
  rm -rf "$data"
}

levels=()
n=1
while [ -f "$levels_dir/level_$n.tmj" ]; do levels+=("$n"); n=$((n + 1)); done
stale=()
for l in "${levels[@]}"; do [ "$(stored_hash "$l")" = "$(map_hash "$l")" ] || stale+=("$l"); done
if [ "$check" = 1 ]; then
  [ ${#stale[@]} -eq 0 ] && { echo "every replay matches its map"; exit 0; }
  echo "maps changed since their replays: ${stale[*]}"; exit 1
fi
todo=("${asked[@]:-${stale[@]:-}}")
[ -n "${todo[*]}" ] || { echo "every replay matches its map"; exit 0; }
[ -x "$bot" ] && [ -x "$exe" ] || { echo "levels.sh: build first (cmake --build --preset dev): no $bot or $exe" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for l in "${todo[@]}"; do
  map=$levels_dir/level_$l.tmj replay=$root/tests/e2e/level_$l.replay
  [ -f "$map" ] || { echo "level $l: no map $map"; failed=1; continue; }
  echo "== level $l"
  start=$(date +%s)
  # shellcheck disable=SC2086
  if ! "$bot" "$map" -o "$work/level_$l.replay" -j "${RB_BOT_JOBS:-4}" --exe "$exe" --report "$work" ${RB_BOT_ARGS:-} | tee "$work/level_$l.log"; then
    echo "level $l: not solved in $(( $(date +%s) - start )) s; its replay is left as it was"
    cp -f "$work"/level_"$l".best.* "$root/build/" 2>/dev/null && echo "level $l: the best run is in build/level_$l.best.*"
    failed=1; continue
  fi
  took=$(( $(date +%s) - start ))
  stale_map=1; [ "$(stored_hash "$l")" = "$(map_hash "$l")" ] && stale_map=0
  if [ "$stale_map" = 0 ] && [ -f "$replay" ]; then
    old=$(win_frame "$l" "$replay") new=$(win_frame "$l" "$work/level_$l.replay")
    if [ "$new" -ge "$old" ]; then echo "level $l: solved in $took s; the stored replay wins sooner (frame $old, new $new); kept"; continue; fi
    echo "level $l: the new replay wins at frame $new, the stored one at $old"
  fi
  cp "$work/level_$l.replay" "$replay"
  record "$l"
  echo "level $l: solved in $took s; replay written to tests/e2e/level_$l.replay"
done
exit $failed
