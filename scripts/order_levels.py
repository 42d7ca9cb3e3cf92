#!/usr/bin/env python3
"""Puts the shipped levels in a new order.

  scripts/order_levels.py 1 2 3 ... 10 14 15 16 17 11 ...

Argument i names the level (by its present number) that becomes level i; every level appears
once. Each map moves with its replay (its scene renamed) and its line of the hash index, so
nothing needs re-deriving: a level plays the same whatever its number. Then every moved replay is
played with the built game (RB_BUILD_DIR, default build/dev) and must still win with every star,
and the rescue skins' levels (content/catalogues/skins.json) are checked to hold a cage.
"""
import json
import os
import sys

from level_files import (ROOT, count_levels, map_path, replay_path, read_index, write_index,
                         replay_lines, write_replay, check_win)


def rescue_levels():
    skins = json.load(open(os.path.join(ROOT, "content", "catalogues", "skins.json")))
    return {s["unlockValue"]: s["skinName"] for s in skins.get("skinList", []) if s.get("unlockType") == "Level"}


def has_cage(level):
    m = json.load(open(map_path(level)))
    return any((o.get("type") or o.get("class")) == "Cage"
               for layer in m["layers"] if layer["type"] == "objectgroup" for o in layer["objects"])


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) == 2 else 2
    total = count_levels()
    try:
        order = [int(a) for a in argv[1:]]
    except ValueError:
        print("order_levels: every argument is a level number", file=sys.stderr)
        return 2
    if sorted(order) != list(range(1, total + 1)):
        missing = sorted(set(range(1, total + 1)) - set(order))
        extra = sorted(n for n in set(order) if order.count(n) > 1 or not 1 <= n <= total)
        print(f"order_levels: name each of the {total} levels once (missing: {missing}, repeated or unknown: {extra})",
              file=sys.stderr)
        return 2
    index = read_index()
    staged = {}
    for new, old in enumerate(order, 1):
        header, events = replay_lines(replay_path(old))
        staged[new] = (open(map_path(old), "rb").read(), header, events, index.get(f"level_{old}.tmj"))
    new_index = {k: v for k, v in index.items() if not k.startswith("level_")}
    for new, (map_bytes, header, events, digest) in staged.items():
        with open(map_path(new), "wb") as f:
            f.write(map_bytes)
        write_replay(replay_path(new), header, events, new)
        if digest:
            new_index[f"level_{new}.tmj"] = digest
    write_index(new_index)
    moved = [new for new, old in enumerate(order, 1) if new != old]
    print(f"moved {len(moved)} levels: " + ", ".join(f"{order[n - 1]}->{n}" for n in moved))
    failed = 0
    for n in moved:
        won, stars, seconds = check_win(n)
        if not won or stars < 3:
            print(f"level {n} (was {order[n - 1]}): its replay no longer wins with every star (won {won}, stars {stars})")
            failed = 1
    for level, skin in sorted(rescue_levels().items()):
        if level <= total and not has_cage(level):
            print(f"level {level} holds no Cage, but the skin catalogue rescues '{skin}' there")
            failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv))
