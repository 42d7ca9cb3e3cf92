#!/usr/bin/env python3
"""Writes content/skeletons/*.json: the ball, its wings, enemies, bosses, the race's watcher and
guards, and animated props. Region names are those the art baker draws. Run it again after a
change here; the JSON files are what the game reads and what designers may tune by hand."""
import json
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "skeletons")

BALL_SKINS = ["classic", "lime", "ocean", "sunny", "grape", "tangerine", "mint", "cookie", "bubblegum",
              "lava", "frost", "panda", "tiger", "soccer", "watermelon", "ninja", "pirate", "robot", "zombie",
              "astronaut", "pumpkin", "gold", "galaxy", "rainbow", "dragon", "diamond", "king"]
MOODS = ["idle", "smile", "hurt", "death", "drowning", "revive", "wink", "surprised", "laugh", "cool",
         "sad", "dizzy", "angry"]
BALL_SIZE = 1.185  # units: the painted ball (108 of 128 px) is one unit across


def bone(name, parent=None, x=0.0, y=0.0, rotation=0.0, **kw):
    b = {"name": name}
    if parent:
        b["parent"] = parent
    for k, v in (("x", x), ("y", y), ("rotation", rotation)):
        if v:
            b[k] = v
    b.update(kw)
    return b


def slot(name, bone_name, attachment=None, color=None):
    s = {"name": name, "bone": bone_name}
    if attachment:
        s["attachment"] = attachment
    if color:
        s["color"] = color
    return s


def keys(kind, *frames, curve="smooth"):
    """frames: (time, values...) with values per kind: rotate angle; translate/scale x, y."""
    out = []
    for f in frames:
        k = {"time": f[0]}
        if kind == "rotate":
            k["angle"] = f[1]
        else:
            k["x"], k["y"] = f[1], f[2]
        if curve != "linear":
            k["curve"] = curve
        out.append(k)
    return out


def anim(duration=None, bones=None, slots=None, events=None):
    a = {}
    if duration is not None:
        a["duration"] = duration
    if bones:
        a["bones"] = bones
    if slots:
        a["slots"] = slots
    if events:
        a["events"] = [{"time": t, "name": n} for t, n in events]
    return a


def att(names):
    return [{"time": t, "name": n} for t, n in names]


def col(*frames):
    return [{"time": t, "color": c} for t, c in frames]


def write(name, doc):
    doc = {"version": 1, **doc}
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def squash(bone_name, period, amount):
    return {bone_name: {"scale": keys("scale", (0, 1, 1), (period / 2, 1 + amount, 1 - amount), (period, 1, 1))}}


def ball():
    size = {"width": BALL_SIZE, "height": BALL_SIZE}
    default_faces = {"face": {"region": "face/idle", **size}}
    for m in MOODS:
        if m != "idle":
            default_faces[m] = {"region": "face/" + m, **size}
    skins = [{"name": "default", "attachments": {
        "body": {"body": {"region": "ball/body", **size}},
        "face": default_faces}}]
    for s in BALL_SKINS:
        skins.append({"name": s, "attachments": {
            "body": {"body": {"region": "ball/skin/" + s, **size}},
            "face": {"face": {"region": "face/skin/" + s, **size}}}})

    def mood(face, duration, bones=None, color=None):
        slots = {"face": {"attachment": att([(0, face)])}}
        if color:
            slots["body"] = {"color": color}
        return anim(duration, bones, slots)

    animations = {
        "idle": mood("face", 2.0, {**squash("body", 2.0, 0.03),
                                   "face": {"translate": keys("translate", (0, 0, 0), (1.0, 0, 0.025), (2.0, 0, 0))}}),
        "smile": mood("smile", 0.8, squash("body", 0.8, 0.06)),
        "hurt": mood("hurt", 0.4, {"body": {"rotate": keys("rotate", (0, 0), (0.1, -8), (0.3, 8), (0.4, 0))}},
                     col((0, "ffffffff"), (0.2, "ff9a9aff"), (0.4, "ffffffff"))),
        "die": mood("death", 0.8, {"body": {"scale": keys("scale", (0, 1, 1), (0.25, 1.2, 0.8), (0.8, 1.05, 0.95))},
                                   "face": {"scale": keys("scale", (0, 1, 1), (0.25, 1.2, 0.8), (0.8, 1.05, 0.95))}}),
        "drowning": mood("drowning", 1.2, {"root": {"translate": keys("translate", (0, 0, 0), (0.3, 0, 0.06), (0.6, 0, -0.04),
                                                                      (0.9, 0, 0.03), (1.2, 0, -0.1))}},
                         col((0, "ffffffff"), (1.2, "8fc8ffff"))),
        "revive": mood("revive", 0.8, {"root": {"scale": keys("scale", (0, 0.3, 0.3), (0.4, 1.2, 1.2), (0.8, 1, 1))}}),
        "lose": mood("sad", 1.6, {"root": {"rotate": keys("rotate", (0, -4), (0.8, 4), (1.6, -4))}}),
    }
    # short extras on track 1, over the mood
    animations["mix_wink"] = mood("wink", 1.0, squash("body", 1.0, 0.05))
    animations["mix_surprised"] = mood("surprised", 0.8, {"root": {"scale": keys("scale", (0, 1, 1), (0.2, 1.12, 1.12), (0.8, 1, 1))}})
    animations["mix_laugh"] = mood("laugh", 1.2, {"body": {"rotate": keys("rotate", (0, 0), (0.3, 6), (0.6, -6), (0.9, 6), (1.2, 0))}})
    animations["mix_cool"] = mood("cool", 1.4)
    animations["mix_dizzy"] = mood("dizzy", 1.2, {"face": {"rotate": keys("rotate", (0, 0), (0.6, -15), (1.2, 0))}})
    animations["mix_hop"] = mood("smile", 0.8, {"root": {"translate": keys("translate", (0, 0, 0), (0.4, 0, 0.3), (0.8, 0, 0))}})
    animations["mix_angry"] = mood("angry", 1.0, {"body": {"scale": keys("scale", (0, 1, 1), (0.5, 1.06, 1.06), (1.0, 1, 1))}})
    write("ball", {
        "atlas": "ball",
        "bones": [bone("root"), bone("body", "root"), bone("face", "root")],
        "slots": [slot("body", "body", "body"), slot("face", "face", "face")],
        "skins": skins,
        "animations": animations,
    })


def wings():
    write("wings", {
        "atlas": "ball",
        "bones": [bone("root"), bone("pack", "root", y=-0.1), bone("wing_l", "root", x=-0.42, y=0.15),
                  bone("wing_r", "root", x=0.42, y=0.15), bone("flame", "pack", x=0, y=-0.4)],
        "slots": [slot("wing_l", "wing_l", "wing_l"), slot("pack", "pack", "pack"), slot("flame", "flame"),
                  slot("wing_r", "wing_r", "wing_r")],
        "skins": [{"name": "default", "attachments": {
            "wing_l": {"wing_l": {"region": "wings/left"}}, "wing_r": {"wing_r": {"region": "wings/right"}},
            "pack": {"pack": {"region": "wings/pack"}}, "flame": {"flame": {"region": "wings/flame"}}}}],
        "animations": {
            "fly": anim(0.3, {"wing_l": {"rotate": keys("rotate", (0, -20), (0.15, 25), (0.3, -20))},
                              "wing_r": {"rotate": keys("rotate", (0, 20), (0.15, -25), (0.3, 20))},
                              "flame": {"scale": keys("scale", (0, 1, 1), (0.15, 0.85, 1.25), (0.3, 1, 1))}},
                        {"flame": {"attachment": att([(0, "flame")])}}),
            "idle": anim(1.6, {"wing_l": {"rotate": keys("rotate", (0, 0), (0.8, 8), (1.6, 0))},
                               "wing_r": {"rotate": keys("rotate", (0, 0), (0.8, -8), (1.6, 0))}},
                         {"flame": {"attachment": att([(0, None)])}}),
        },
    })


def fade_out(slot_names, duration):
    return {s: {"color": col((0, "ffffffff"), (duration, "ffffff00"))} for s in slot_names}


def simple_enemy(name, parts, idle_bones, move_bones, die_duration=0.6, extra=None, events=None):
    """parts: list of (slot/bone name, parent, x, y, rotation, region)."""
    bones = [bone("root")]
    slots = []
    attachments = {}
    for p, parent, x, y, r, region in parts:
        bones.append(bone(p, parent, x=x, y=y, rotation=r))
        slots.append(slot(p, p, p))
        attachments[p] = {p: {"region": region}}
    animations = {
        "idle": anim(1.2, idle_bones),
        "move": anim(0.6, move_bones),
        "die": anim(die_duration, {"root": {"scale": keys("scale", (0, 1, 1), (0.15, 1.3, 0.6), (die_duration, 1.4, 0.2))}},
                    fade_out([p[0] for p in parts], die_duration)),
    }
    if extra:
        animations.update(extra)
    doc = {"atlas": "enemies", "bones": bones, "slots": slots,
           "skins": [{"name": "default", "attachments": attachments}], "animations": animations}
    if events:
        doc["events"] = [{"name": e} for e in events]
    write(name, doc)


def enemies():
    simple_enemy("enemy_slime", [("body", "root", 0, 0, 0, "enemy/slime/body")],
                 squash("body", 1.2, 0.06),
                 {"body": {"scale": keys("scale", (0, 1, 1), (0.15, 1.15, 0.85), (0.35, 0.9, 1.12), (0.6, 1, 1)),
                           "translate": keys("translate", (0, 0, 0), (0.35, 0, 0.18), (0.6, 0, 0))}})
    legs = [("leg_b", "root", -0.3, 0.12, 200, "enemy/leg"), ("leg_f", "root", 0.3, 0.12, -20, "enemy/leg"),
            ("body", "root", 0, 0.05, 0, "enemy/beetle/body"), ("head", "body", 0.62, 0.3, 0, "enemy/beetle/head")]
    simple_enemy("enemy_beetle", legs, {"head": {"rotate": keys("rotate", (0, 0), (0.6, 6), (1.2, 0))}},
                 {"leg_f": {"rotate": keys("rotate", (0, -40), (0.3, 10), (0.6, -40))},
                  "leg_b": {"rotate": keys("rotate", (0, 10), (0.3, -40), (0.6, 10))},
                  "body": {"translate": keys("translate", (0, 0, 0), (0.15, 0, 0.03), (0.3, 0, 0), (0.45, 0, 0.03), (0.6, 0, 0))}})
    simple_enemy("enemy_mushroom", [("stem", "root", 0, 0, 0, "enemy/mushroom/stem"), ("cap", "stem", 0, 0.62, 0, "enemy/mushroom/cap")],
                 {"cap": {"rotate": keys("rotate", (0, -3), (0.6, 3), (1.2, -3))}},
                 {"stem": {"rotate": keys("rotate", (0, -6), (0.3, 6), (0.6, -6))},
                  "cap": {"translate": keys("translate", (0, 0, 0), (0.3, 0, 0.05), (0.6, 0, 0))}})
    frog_parts = [("leg_l", "root", -0.35, 0.15, 160, "enemy/frog/leg"), ("leg_r", "root", 0.35, 0.15, 20, "enemy/frog/leg"),
                  ("body", "root", 0, 0, 0, "enemy/frog/body")]
    simple_enemy("enemy_frog", frog_parts, squash("body", 1.2, 0.04),
                 {"body": {"translate": keys("translate", (0, 0, 0), (0.3, 0, 0.4), (0.6, 0, 0))}},
                 extra={
                     "prepare": anim(0.4, {"body": {"scale": keys("scale", (0, 1, 1), (0.4, 1.2, 0.75))}}),
                     "jump": anim(0.5, {"body": {"scale": keys("scale", (0, 0.85, 1.2), (0.5, 1, 1))},
                                        "leg_l": {"rotate": keys("rotate", (0, 0), (0.2, 40), (0.5, 0))},
                                        "leg_r": {"rotate": keys("rotate", (0, 0), (0.2, -40), (0.5, 0))}}),
                     "land": anim(0.3, {"body": {"scale": keys("scale", (0, 1.25, 0.7), (0.3, 1, 1))}}),
                 })
    simple_enemy("enemy_bomb", [("fuse", "root", 0.05, 1.0, 0, "enemy/bomb/fuse"), ("body", "root", 0, 0, 0, "enemy/bomb/body")],
                 squash("body", 1.2, 0.04),
                 {"body": {"rotate": keys("rotate", (0, -8), (0.3, 8), (0.6, -8))}},
                 extra={"die": anim(0.4, {"root": {"scale": keys("scale", (0, 1, 1), (0.2, 1.25, 1.25), (0.4, 1, 1))}},
                                    {"body": {"color": col((0, "ffffffff"), (0.2, "ff5252ff"), (0.4, "ffffffff"))}})})
    spider_parts = [("thread", "root", 0, 0.5, 0, "enemy/spider/thread")]
    for i in range(4):
        spider_parts.append(("leg_l%d" % i, "root", -0.15, 0.05, 150 + i * 20, "enemy/spider/leg"))
        spider_parts.append(("leg_r%d" % i, "root", 0.15, 0.05, 30 - i * 20, "enemy/spider/leg"))
    spider_parts.append(("body", "root", 0, 0, 0, "enemy/spider/body"))
    legs_move = {}
    for i in range(4):
        sign = 1 if i % 2 else -1
        legs_move["leg_l%d" % i] = {"rotate": keys("rotate", (0, 0), (0.3, 12 * sign), (0.6, 0))}
        legs_move["leg_r%d" % i] = {"rotate": keys("rotate", (0, 0), (0.3, -12 * sign), (0.6, 0))}
    simple_enemy("enemy_spider", spider_parts, {"body": {"translate": keys("translate", (0, 0, 0), (0.6, 0, 0.04), (1.2, 0, 0))}},
                 legs_move)
    simple_enemy("enemy_turret", [("barrel", "root", 0.1, 0.45, 0, "enemy/turret/barrel"), ("base", "root", 0, 0, 0, "enemy/turret/base")],
                 {"barrel": {"rotate": keys("rotate", (0, 0), (0.6, 4), (1.2, 0))}},
                 {"barrel": {"rotate": keys("rotate", (0, 0), (0.6, 4), (1.2, 0))}},
                 extra={"attack": anim(0.6, {"barrel": {"translate": keys("translate", (0, 0, 0), (0.3, 0, 0), (0.36, -0.15, 0), (0.6, 0, 0))},
                                             "base": {"scale": keys("scale", (0, 1, 1), (0.3, 1.08, 0.94), (0.6, 1, 1))}},
                                     events=[(0.3, "fire")])},
                 events=["fire"])


def boss(name, body_region, limbs, face_y, animations):
    bones = [bone("root"), bone("body", "root")]
    slots = []
    attachments = {}
    for limb, x, y, r, region in limbs:
        bones.append(bone(limb, "body", x=x, y=y, rotation=r))
        slots.append(slot(limb, limb, limb))
        attachments[limb] = {limb: {"region": region}}
    bones.append(bone("face", "body", y=face_y))
    slots.insert(0, slot("body", "body", "body"))
    slots.append(slot("face", "face", "face"))
    attachments["body"] = {"body": {"region": body_region}}
    attachments["face"] = {"face": {"region": "boss/face/calm"}, "hurt": {"region": "boss/face/hurt"},
                           "dead": {"region": "boss/face/dead"}}
    skins = [{"name": "default", "attachments": attachments},
             {"name": "calm", "attachments": {"face": {"face": {"region": "boss/face/calm"}}}},
             {"name": "rage", "attachments": {"face": {"face": {"region": "boss/face/rage"}}}}]
    all_slots = [s["name"] for s in slots]
    base = {
        "idle": anim(1.4, squash("body", 1.4, 0.03)),
        "prepare_jump": anim(0.5, {"body": {"scale": keys("scale", (0, 1, 1), (0.5, 1.15, 0.8))}}),
        "jump_up": anim(0.4, {"body": {"scale": keys("scale", (0, 0.9, 1.12), (0.4, 0.95, 1.06))}}),
        "jump_down": anim(0.4, {"body": {"scale": keys("scale", (0, 0.95, 1.06), (0.4, 1, 1))}}),
        "stun": anim(1.0, {"body": {"rotate": keys("rotate", (0, -5), (0.5, 5), (1.0, -5))}},
                     {"face": {"attachment": att([(0, "hurt")])}}),
        "hurt": anim(0.5, {"body": {"scale": keys("scale", (0, 1, 1), (0.1, 1.15, 0.85), (0.5, 1, 1))}},
                     {"face": {"attachment": att([(0, "hurt")])},
                      "body": {"color": col((0, "ffffffff"), (0.1, "ff7070ff"), (0.5, "ffffffff"))}}),
        "die": anim(1.0, {"body": {"rotate": keys("rotate", (0, 0), (0.2, -10), (0.4, 10), (0.6, -10), (1.0, 0))}},
                    {"face": {"attachment": att([(0, "dead")])}}),
        "die2": anim(0.8, {"root": {"scale": keys("scale", (0, 1, 1), (0.8, 1.2, 0.1))}},
                     {**fade_out(all_slots, 0.8), "face": {"attachment": att([(0, "dead")]),
                                                           "color": col((0, "ffffffff"), (0.8, "ffffff00"))}}),
    }
    base.update(animations)
    write(name, {"atlas": "enemies", "bones": bones, "slots": slots, "skins": skins, "events": [{"name": "attack"}],
                 "animations": base})


def bosses():
    land = lambda event: anim(0.6, {"body": {"scale": keys("scale", (0, 1.25, 0.75), (0.6, 1, 1))}},
                              events=[(0.15, "attack")] if event else None)
    boss("boss1", "boss/b1/body", [("fist_l", -1.3, 0.9, 0, "boss/b1/fist"), ("fist_r", 1.3, 0.9, 0, "boss/b1/fist")], 1.4,
         {"impact_atk1": land(False), "impact_atk2": land(True)})
    boss("boss2", "boss/b2/body", [], 0,
         {"landing": land(False), "roll": anim(0.6, {"body": {"rotate": keys("rotate", (0, 0), (0.6, -360), curve="linear")}}),
          "die1": anim(1.0, {"body": {"rotate": keys("rotate", (0, 0), (0.5, 15), (1.0, 0))}},
                       {"face": {"attachment": att([(0, "dead")])}})})
    boss("boss3", "boss/b3/body", [("leg_l", -0.6, 0.1, 0, "boss/b3/leg"), ("leg_r", 0.6, 0.1, 0, "boss/b3/leg")], 1.0,
         {"attack1": anim(0.8, {"body": {"translate": keys("translate", (0, 0, 0), (0.3, 0, 0.1), (0.45, -0.1, 0), (0.8, 0, 0))}},
                          events=[(0.4, "attack")]),
          "grounded": land(False),
          "damaged": anim(0.6, {"body": {"scale": keys("scale", (0, 1, 1), (0.1, 1.12, 0.88), (0.6, 1, 1))}},
                          {"face": {"attachment": att([(0, "hurt")])}})})


def race():
    write("race_boss", {
        "atlas": "enemies",
        "bones": [bone("root"), bone("body", "root"), bone("head", "body", y=3.3)],
        "slots": [slot("body", "body", "body"), slot("head", "head", "front")],
        "skins": [{"name": "default", "attachments": {
            "body": {"body": {"region": "race/doll_body"}},
            "head": {"front": {"region": "race/doll_head_front"}, "back": {"region": "race/doll_head_back"}}}}],
        "animations": {
            "idle": anim(2.0, {"head": {"rotate": keys("rotate", (0, -3), (1.0, 3), (2.0, -3))}},
                         {"head": {"attachment": att([(0, "back")])}}),
            "greenLight": anim(0.6, {"head": {"scale": keys("scale", (0, 1, 1), (0.3, 0.1, 1), (0.6, 1, 1))}},
                               {"head": {"attachment": att([(0, "front"), (0.3, "back")])}}),
            # A quick turn: the rivals react once it ends, and only those that stop within the
            # guards' half-second grace survive, so a slow turn would doom every one of them.
            "redLight": anim(0.24, {"head": {"scale": keys("scale", (0, 1, 1), (0.12, 0.1, 1), (0.24, 1, 1))}},
                             {"head": {"attachment": att([(0, "back"), (0.12, "front")])}}),
        },
    })
    write("guard", {
        "atlas": "enemies",
        "bones": [bone("root"), bone("body", "root"), bone("gun", "body", x=0.2, y=0.75)],
        "slots": [slot("body", "body", "body"), slot("gun", "gun", "gun")],
        "skins": [{"name": "default", "attachments": {"body": {"body": {"region": "race/guard_body"}},
                                                      "gun": {"gun": {"region": "race/guard_gun"}}}}],
        "events": [{"name": "fire"}],
        "animations": {
            "idle": anim(1.6, squash("body", 1.6, 0.02)),
            "attack": anim(0.7, {"gun": {"rotate": keys("rotate", (0, 0), (0.2, 12), (0.3, 0), (0.7, 0)),
                                         "translate": keys("translate", (0, 0, 0), (0.25, -0.08, 0), (0.4, 0, 0))}},
                           events=[(0.25, "fire")]),
        },
    })


def prop(name, parts, animations, events=None, extra_attachments=None):
    bones = [bone("root")]
    slots = []
    attachments = {}
    for p, parent, x, y, r, region in parts:
        bones.append(bone(p, parent, x=x, y=y, rotation=r))
        slots.append(slot(p, p, p if region else None))
        if region:
            attachments[p] = {p: {"region": region}}
    for s, names in (extra_attachments or {}).items():
        attachments.setdefault(s, {}).update({n: {"region": r} for n, r in names.items()})
    doc = {"atlas": "props", "bones": bones, "slots": slots, "skins": [{"name": "default", "attachments": attachments}],
           "animations": animations}
    if events:
        doc["events"] = [{"name": e} for e in events]
    write(name, doc)


def props():
    prop("coin", [("coin", "root", 0, 0, 0, "props/coin")],
         {"spin": anim(1.0, {"coin": {"scale": keys("scale", (0, 1, 1), (0.25, 0.08, 1), (0.5, 1, 1), (0.75, 0.08, 1), (1.0, 1, 1))}}),
          "idle": anim(1.0)})
    prop("chest", [("base", "root", 0, 0, 0, "props/chest_base"), ("lid", "root", -0.7, 0.85, 0, "props/chest_lid")],
         {"idle": anim(1.5, squash("base", 1.5, 0.02)),
          "open": anim(0.6, {"lid": {"rotate": keys("rotate", (0, 0), (0.2, 10), (0.6, 75)),
                                     "translate": keys("translate", (0, 0, 0), (0.6, 0, 0.15))}})})
    prop("cage", [("bars", "root", 0, 0, 0, "props/cage"), ("piece_l", "root", -0.5, 0.9, 0, None),
                  ("piece_r", "root", 0.5, 0.9, 0, None)],
         {"idle": anim(1.0),
          "break": anim(0.8, {"piece_l": {"translate": keys("translate", (0, 0, 0), (0.8, -1.2, -0.9)),
                                          "rotate": keys("rotate", (0, 0), (0.8, 120))},
                              "piece_r": {"translate": keys("translate", (0, 0, 0), (0.8, 1.2, -0.9)),
                                          "rotate": keys("rotate", (0, 0), (0.8, -120))}},
                        {"bars": {"attachment": att([(0, None)])},
                         "piece_l": {"attachment": att([(0, "piece")]), "color": col((0, "ffffffff"), (0.8, "ffffff00"))},
                         "piece_r": {"attachment": att([(0, "piece")]), "color": col((0, "ffffffff"), (0.8, "ffffff00"))}})},
         extra_attachments={"piece_l": {"piece": "props/cage_piece"}, "piece_r": {"piece": "props/cage_piece"}})
    prop("checkpoint", [("pole", "root", 0, 0, 0, "props/checkpoint_pole"), ("flag", "root", 0.06, 1.9, 0, "props/checkpoint_flag_off")],
         {"idle": anim(1.0, {"flag": {"scale": keys("scale", (0, 1, 1), (0.5, 0.95, 1.05), (1.0, 1, 1))}}),
          "check": anim(0.6, {"flag": {"scale": keys("scale", (0, 0.2, 1), (0.3, 1.2, 1.1), (0.6, 1, 1))}},
                        {"flag": {"attachment": att([(0, "on")])}}),
          "on": anim(1.0, {"flag": {"scale": keys("scale", (0, 1, 1), (0.5, 0.92, 1.06), (1.0, 1, 1))}},
                     {"flag": {"attachment": att([(0, "on")])}})},
         extra_attachments={"flag": {"on": "props/checkpoint_flag_on"}})
    prop("cannon", [("barrel", "root", 0, 0.45, 0, "props/cannon_barrel"), ("base", "root", 0, 0, 0, "props/cannon_base")],
         {"idle": anim(1.2, squash("barrel", 1.2, 0.02)),
          "prepare": anim(0.4, {"barrel": {"scale": keys("scale", (0, 1, 1), (0.4, 0.9, 1.1))}}),
          "shoot": anim(0.6, {"barrel": {"scale": keys("scale", (0, 0.9, 1.1), (0.15, 1.15, 0.9), (0.6, 1, 1)),
                                         "translate": keys("translate", (0, 0, 0), (0.15, -0.2, 0), (0.6, 0, 0))}},
                        events=[(0.15, "fire")])},
         events=["fire"])
    prop("broken_platform", [("platform", "root", 0, 0, 0, "props/platform_break")],
         {"idle": anim(1.0),
          "impact": anim(0.2, {"platform": {"translate": keys("translate", (0, 0, 0), (0.08, 0, -0.06), (0.2, 0, 0))}}),
          "stay_in": anim(0.2, {"platform": {"rotate": keys("rotate", (0, -1.5), (0.1, 1.5), (0.2, -1.5))}}),
          "disappear": anim(0.4, {"platform": {"translate": keys("translate", (0, 0, 0), (0.4, 0, -0.4))}},
                            {"platform": {"color": col((0, "ffffffff"), (0.4, "ffffff00"))}}),
          "appear": anim(0.4, None, {"platform": {"color": col((0, "ffffff00"), (0.4, "ffffffff"))}})})
    prop("rainbow", [("column", "root", 0, 0, 0, "props/rainbow_column")],
         {"idle": anim(1.0),
          "trigger": anim(0.5, {"column": {"scale": keys("scale", (0, 0.1, 1), (0.5, 1, 1))}}),
          "on": anim(0.8, {"column": {"scale": keys("scale", (0, 1, 1), (0.4, 1.06, 1), (0.8, 1, 1))}})})
    for item, region in (("heart_item", "props/heart"), ("hp_item", "props/hp"), ("magnet_item", "props/magnet")):
        prop(item, [("icon", "root", 0, 0, 0, region)],
             {"idle": anim(1.0, squash("icon", 1.0, 0.06)),
              "trigger": anim(0.5, {"icon": {"scale": keys("scale", (0, 1, 1), (0.5, 1.6, 1.6))}},
                              {"icon": {"color": col((0, "ffffffff"), (0.5, "ffffff00"))}})})


def main():
    os.makedirs(OUT, exist_ok=True)
    ball()
    wings()
    enemies()
    bosses()
    race()
    props()
    return 0


if __name__ == "__main__":
    sys.exit(main())
