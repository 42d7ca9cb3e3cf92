#!/usr/bin/env python3
"""Writes whole_game.replay: a run from the first scene through levels 1-3 into the menu
(and rewards.replay, the same run that then takes the daily gift and the wheel's free spin).

Each level's events come from its own level_N.replay, restamped from the first frame in which
that level is active, so a retuned level replay only needs this script run again:
    python3 tests/e2e/compose_whole_game.py [--out PATH]
The taps between the recorded events are kept here.
"""
import argparse
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "whole_game.replay"

# A replay that names its scene in the header loads it before the first frame; the switch lands
# at that frame's end, so the scene's first frame is frame 2.
FIRST_ACTIVE_FRAME = 2

# Taps on the 1280x720 canvas (origin bottom left, y up), in frames from the first frame of the
# scene they are made in, after that scene's own events.
TAP_POINTER_ID = 1
TAPS = {
    # Level 2 frees a caged ball: its skin popup's continue button shows 2 s after the win.
    "Level 2": [(950, 640, 135)],
    # The daily gift opens by itself: its close button. The counters count up for 1 s first;
    # then the select-level button, then the level select's play button.
    "Menu": [(60, 1095, 638), (120, 1130, 82), (240, 640, 65)],
}
TAP_FRAMES = 4  # a finger held this long reads as a tap

# The same run, but at the menu the player claims the daily gift (its claim button, then its
# close button), opens the lucky wheel by its button and takes the free spin.
REWARD_TAPS = {
    **TAPS,
    "Menu": [(60, 510, 130), (110, 1095, 638), (170, 1170, 490), (230, 640, 90)],
}
REWARDS_OUT = HERE / "rewards.replay"


def level_events(level):
    lines = (HERE / f"level_{level}.replay").read_text().splitlines()
    header = json.loads(lines[0])
    if header.get("scene") != f"Level {level}":
        raise SystemExit(f"level_{level}.replay starts in '{header.get('scene')}', not Level {level}")
    events = []
    for line in lines[1:]:
        if not line.strip():
            continue
        event = json.loads(line)
        if "segment" in event:
            raise SystemExit(f"level_{level}.replay has segments; compose from plain level replays")
        event["f"] -= FIRST_ACTIVE_FRAME
        if event["f"] < 0:
            raise SystemExit(f"level_{level}.replay has an event before its scene is active")
        events.append(event)
    return header, events


def still_held(events):
    held = []
    for e in events:
        if e["e"] == "down" and e["a"] not in held:
            held.append(e["a"])
        elif e["e"] == "up" and e["a"] in held:
            held.remove(e["a"])
    return held


# A level replay ends with its keys still down; the next scene starts with them let go, as a
# level played on its own does.
def release(actions):
    return [{"f": 0, "e": "up", "a": a} for a in actions]


def tap(frame, x, y):
    base = {"e": "pointer", "id": TAP_POINTER_ID, "x": x, "y": y, "touch": True}
    return [dict(base, f=frame, ph="down"), dict(base, f=frame + TAP_FRAMES, ph="up")]


def with_taps(events, scene, taps_by_scene=TAPS):
    taps = [e for frame, x, y in taps_by_scene.get(scene, []) for e in tap(frame, x, y)]
    if events and taps and taps[0]["f"] < events[-1]["f"]:
        raise SystemExit(f"a tap in {scene} comes before the scene's last recorded event")
    return events + taps


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=OUT)
    parser.add_argument("--rewards-out", type=pathlib.Path, default=REWARDS_OUT)
    args = parser.parse_args()
    write(args.out, TAPS)
    write(args.rewards_out, REWARD_TAPS)


def write(out_path, taps_by_scene):
    first, _ = level_events(1)
    out = [{"replay": "rollbound-input", "version": 2, "seed": first["seed"], "scene": "Splash",
            "frame_time": first["frame_time"]}]
    held = []
    for level in (1, 2, 3):
        header, events = level_events(level)
        if header["seed"] != first["seed"] or header["frame_time"] != first["frame_time"]:
            raise SystemExit(f"level_{level}.replay was recorded with another seed or frame time")
        out.append({"segment": f"Level {level}"})
        out.extend(release(held))
        out.extend(with_taps(events, f"Level {level}", taps_by_scene))
        held = still_held(events)
    out.append({"segment": "Menu"})
    out.extend(release(held))
    out.extend(with_taps([], "Menu", taps_by_scene))
    out_path.write_text("".join(json.dumps(line, separators=(",", ":")) + "\n" for line in out))
    print(f"wrote {out_path}: {len(out) - 1} lines after the header")


if __name__ == "__main__":
    main()
