#!/usr/bin/env python3
"""One picture of every shipped level: its start and its busiest moment, side by side.

  scripts/contact_sheet.py [OUT.png]      (default build/levels_sheet.png)

Each level's replay is played headless (the same pictures a window draws, without waiting for
real time) with a screenshot every second; the start is the first picture after the loading
screen, the busiest is the one with the most detail (the largest PNG) before the win.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from level_files import ROOT, count_levels, check_win, build_file
from level_table import read_level

EVERY = 60           # frames between pictures: one a second
FIRST_PLAY_FRAME = 120  # the loading screen is gone by then


def shots_of(level, folder):
    won, stars, seconds = check_win(level, ["--screenshot", os.path.join(folder, "shot.png"), "--screenshot-every", str(EVERY)])
    shots = sorted(glob.glob(os.path.join(folder, "shot-*.png")))
    frame = lambda p: int(p.rsplit("-", 1)[1].split(".")[0])
    # The win popup is up a few seconds before the win is logged: leave it out.
    last = int(seconds * 60) - 240 if won and seconds else None
    playing = [p for p in shots if frame(p) >= FIRST_PLAY_FRAME and (last is None or frame(p) <= last)]
    if not playing:
        return None, None, won
    busiest = max(playing, key=os.path.getsize)
    return playing[0], busiest, won


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(ROOT, "build", "levels_sheet.png")
    sheet = build_file("tools", "contactsheet", "contactsheet")
    levels = list(range(1, count_levels() + 1))
    work = tempfile.mkdtemp(prefix="levels-sheet-")
    try:
        folders = [os.path.join(work, str(n)) for n in levels]
        for f in folders:
            os.makedirs(f)
        with ThreadPoolExecutor(max_workers=max(1, min(8, os.cpu_count() or 2))) as pool:
            results = list(pool.map(shots_of, levels, folders))
        cells = []
        for n, (start, busiest, won) in zip(levels, results):
            info = read_level(n)
            label = f"{n}  {info['theme']}  {info['idea'] or ''}" + ("" if won else "  (replay does not win)")
            cells.append("|".join([label] + [p for p in (start, busiest) if p]))
        rc = subprocess.run([sheet, out, "--columns", "5", "--thumb", "320", "--title",
                             f"Rollbound: {len(levels)} levels, start and busiest moment"] + cells).returncode
        return rc
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
