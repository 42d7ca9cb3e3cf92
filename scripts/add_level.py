#!/usr/bin/env python3
"""Ships a drafted level as the next level number.

  scripts/add_level.py drafts/level_16.tmj drafts/level_16.replay

Copies the map in as content/levels/level_K.tmj (K = the first free number), its replay (from
the level bot) as tests/e2e/level_K.replay with the scene renamed "Level K", records the map's
hash in tests/e2e/level_replays.sha256, and checks with the built game that the replay wins level
K with every star. Nothing is left behind when the check fails. RB_BUILD_DIR picks the build
(default build/dev). Levels are put in their final order with scripts/order_levels.py.
"""
import os
import shutil
import sys

from level_files import (count_levels, map_path, replay_path, read_index, write_index, file_hash,
                         replay_lines, write_replay, check_win)


# The game's length is the sum of its replays: 45 levels, an hour.
LONG_LEVEL_SECONDS = 90


def main(argv):
    if len(argv) != 3 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) == 2 else 2
    draft_map, draft_replay = argv[1], argv[2]
    for p in (draft_map, draft_replay):
        if not os.path.isfile(p):
            print(f"add_level: no file {p}", file=sys.stderr)
            return 2
    try:
        header, events = replay_lines(draft_replay)
    except ValueError as e:
        print(f"add_level: {e}", file=sys.stderr)
        return 2
    level = count_levels() + 1
    if os.path.exists(replay_path(level)):
        print(f"add_level: {replay_path(level)} already exists without its map", file=sys.stderr)
        return 2
    old_index = read_index()
    shutil.copyfile(draft_map, map_path(level))
    write_replay(replay_path(level), header, events, level)
    index = dict(old_index)
    index[f"level_{level}.tmj"] = file_hash(map_path(level))
    write_index(index)
    won, stars, seconds = check_win(level)
    if not won or stars < 3:
        os.remove(map_path(level))
        os.remove(replay_path(level))
        write_index(old_index)
        print(f"add_level: the replay does not win level {level} with every star (won: {won}, stars: {stars}); "
              "nothing was added", file=sys.stderr)
        return 1
    print(f"{draft_map} is now level {level}: won with 3 stars in {seconds} s")
    if seconds is not None and seconds < LONG_LEVEL_SECONDS:
        print(f"note: {seconds} s is short for a level past the first world ({LONG_LEVEL_SECONDS}-140 s of the "
              "replay each keep the whole game at an hour): give it more sections before landing it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
