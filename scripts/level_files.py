"""The shipped levels as files: map, replay and the hash index that ties them together.

Shared by scripts/add_level.py and scripts/order_levels.py. A level N is
content/levels/level_N.tmj with tests/e2e/level_N.replay, whose header names the scene "Level N",
and a line in tests/e2e/level_replays.sha256 holding the hash of the map the replay was made for.
"""
import hashlib
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "content", "levels")
REPLAYS = os.path.join(ROOT, "tests", "e2e")
INDEX = os.path.join(REPLAYS, "level_replays.sha256")


def map_path(n):
    return os.path.join(LEVELS, f"level_{n}.tmj")


def replay_path(n):
    return os.path.join(REPLAYS, f"level_{n}.replay")


def count_levels():
    n = 0
    while os.path.isfile(map_path(n + 1)):
        n += 1
    return n


def file_hash(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def read_index():
    entries = {}
    if os.path.isfile(INDEX):
        for line in open(INDEX):
            parts = line.split()
            if len(parts) == 2:
                entries[parts[1]] = parts[0]
    return entries


def write_index(entries):
    def number(name):
        return int(name.split("_")[1].split(".")[0])
    with open(INDEX, "w") as f:
        for name in sorted(entries, key=number):
            f.write(f"{entries[name]}  {name}\n")


def replay_lines(path):
    with open(path) as f:
        lines = f.read().splitlines()
    if not lines:
        raise ValueError(f"{path}: empty replay")
    header = json.loads(lines[0])
    if header.get("replay") != "rollbound-input":
        raise ValueError(f"{path}: not an input replay")
    if "map" in header:
        raise ValueError(f"{path}: its header names a map; a shipped level's replay plays the numbered level")
    return header, lines[1:]


def write_replay(path, header, events, level):
    header = dict(header)
    header["scene"] = f"Level {level}"
    with open(path, "w") as f:
        f.write(json.dumps(header, separators=(",", ":")) + "\n")
        for e in events:
            f.write(e + "\n")


def build_file(*parts):
    build = os.environ.get("RB_BUILD_DIR", os.path.join(ROOT, "build", "dev"))
    path = os.path.join(build, *parts)
    if not os.access(path, os.X_OK):
        sys.exit(f"no {path}: build first (cmake --build --preset dev)")
    return path


def check_win(level, extra_args=()):
    """Plays level N's stored replay headless in a fresh data folder: (won, stars, win_seconds)."""
    exe = build_file("app", "rollbound")
    header, _ = replay_lines(replay_path(level))
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        env.pop("ROLLBOUND_LEVELS_DIR", None)
        subprocess.run([exe, "--headless", "--replay", replay_path(level), "--frames", str(header.get("frames", 0)),
                        "--data-dir", data, *extra_args], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        won, seconds, start = False, None, None
        try:
            for line in open(os.path.join(data, "analytics.jsonl")):
                e = json.loads(line)
                if e.get("event") == "level_start" and start is None:
                    start = e.get("time")
                if e.get("event") == "level_complete" and e.get("params", {}).get("level") == f"lv_{level}":
                    won = True
                    seconds = _seconds_between(start, e.get("time"))
        except OSError:
            pass
        stars = 0
        try:
            save = json.load(open(os.path.join(data, "ball_data_t1.save")))
            for count, levels in save.get("data", {}).get("stars", {}).items():
                if level in levels:
                    stars = max(stars, int(count))
        except (OSError, ValueError):
            pass
    return won, stars, seconds


def _seconds_between(a, b):
    from datetime import datetime
    if not a or not b:
        return None
    parse = lambda t: datetime.strptime(t[:26].rstrip("Z"), "%Y-%m-%dT%H:%M:%S.%f")
    return round((parse(b) - parse(a)).total_seconds(), 1)


def record(levels):
    """Writes each level's map hash into the index beside its replay."""
    entries = read_index()
    for n in levels:
        entries[f"level_{n}.tmj"] = file_hash(map_path(n))
    write_index(entries)


if __name__ == "__main__":
    # scripts/level_files.py record N...: the index after a map and its replay changed together
    # (or to settle a merge of the index: take main's and record your own levels again).
    if len(sys.argv) < 3 or sys.argv[1] != "record" or not all(a.isdigit() for a in sys.argv[2:]):
        sys.exit("usage: level_files.py record LEVEL...")
    missing = [n for n in sys.argv[2:] if not os.path.isfile(map_path(n))]
    if missing:
        sys.exit("level_files.py: no map for level " + ", ".join(missing))
    record(sys.argv[2:])
