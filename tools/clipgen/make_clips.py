#!/usr/bin/env python3
"""Authoring helper: writes the idle clips of the lobby animals (and the other
hand-tuned clips) into assets/clips/ from the part SVGs' own layout.

Each animal's parts are drawn in one shared layout frame (SVG units, origin =
the clip's origin, 128 units per world unit, y down); a part's viewBox says
where it sits and its sidecar pivot says which point of it the clip places.
So positions are read from the art, and only the motion is written here.
Motions are sampled every SAMPLE frames (plus the last frame) with linear
keys, so a loop's last frame leads smoothly into its first.

Not part of the build: run it after moving parts or changing a motion, and
commit the JSON it writes.  Usage: tools/clipgen/make_clips.py [repo root]
"""
import json
import math
import os
import re
import sys

PPU = 128.0
FRAMES = 48
RATE = 24
SAMPLE = 2

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
ART = os.path.join(ROOT, "assets", "art")
CLIPS = os.path.join(ROOT, "assets", "clips")


def rest_pivot(res):
    """Layout point (SVG units) where a part's pivot sits."""
    svg = os.path.join(ART, res + ".svg")
    text = open(svg, encoding="utf-8").read()
    m = re.search(r'viewBox="([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)"', text)
    if not m:
        sys.exit(f"{svg}: no viewBox")
    x, y, w, h = map(float, m.groups())
    px, py = 0.5, 0.5
    side = os.path.join(ART, res + ".sprite.json")
    if os.path.exists(side):
        px, py = json.load(open(side))["pivot"]
    return x + px * w, y + (1.0 - py) * h


def wave(f, amp, cycles=1, phase=0.0, frames=FRAMES):
    return amp * math.sin(2 * math.pi * (cycles * f / frames + phase))


class Part:
    def __init__(self, name, parent=None, motion=None, frames=None):
        self.name = name
        self.parent = parent
        self.motion = motion or (lambda f: {})
        self.frames = frames  # frames where the layer shows; None = all


def pose(parts_by_name, res_of, name, f, cache):
    """World pose (x, y in units; rot degrees; sx, sy) of a part at frame f."""
    key = (name, f)
    if key in cache:
        return cache[key]
    part = parts_by_name[name]
    rx, ry = rest_pivot(res_of(name))
    m = part.motion(f)
    x = rx / PPU + m.get("x", 0.0)
    y = -ry / PPU + m.get("y", 0.0)
    rot = m.get("rot", 0.0)
    sx, sy = m.get("sx", 1.0), m.get("sy", 1.0)
    alpha = m.get("alpha", 1.0)
    if part.parent:
        p = pose(parts_by_name, res_of, part.parent, f, cache)
        prx, pry = rest_pivot(res_of(part.parent))
        dx, dy = x - prx / PPU, y + pry / PPU
        dx, dy = dx * p["sx"], dy * p["sy"]
        a = math.radians(p["rot"])
        x = p["x"] + dx * math.cos(a) - dy * math.sin(a)
        y = p["y"] + dx * math.sin(a) + dy * math.cos(a)
        rot += p["rot"]
        sx *= p["sx"]
        sy *= p["sy"]
    out = {"x": x, "y": y, "rot": rot, "sx": sx, "sy": sy, "alpha": alpha}
    cache[key] = out
    return out


def r(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


def build_clip(folder, parts, name="idle", frames=FRAMES):
    res_of = lambda n: f"{folder}/{n}"
    by_name = {p.name: p for p in parts}
    cache = {}
    layers = []
    for order, p in enumerate(parts):
        shown = p.frames if p.frames is not None else sorted(set(list(range(0, frames, SAMPLE)) + [frames - 1]))
        keys, prev = [], {}
        for f in shown:
            q = pose(by_name, res_of, p.name, f, cache)
            k = {"f": f}
            for field, default in (("x", None), ("y", None), ("rot", None), ("sx", 1.0), ("sy", 1.0), ("alpha", 1.0)):
                v = r(q[field])
                before = prev.get(field, default)
                if before is None or v != before:
                    k[field] = v
                prev[field] = v
            keys.append(k)
        layers.append({"part": p.name, "order": order, "keys": keys})
    return {
        "frameRate": RATE,
        "frameCount": frames,
        "parts": {p.name: f"Art/{folder}/{p.name}" for p in parts},
        "layers": layers,
        "frames": None,
        "sequences": [{"name": name, "from": 0, "to": frames - 1}],
    }


def write(rel, clip):
    path = os.path.join(CLIPS, rel + ".clip.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = dumps(clip) if clip.get("layers") is not None else json.dumps(clip, indent=1)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text + "\n")
    print("wrote", os.path.relpath(path, ROOT))


def dumps(clip):
    """JSON with one key per line: readable diffs, still small."""
    head = {k: v for k, v in clip.items() if k != "layers"}
    lines = ["{"]
    lines.append(f'  "frameRate": {head["frameRate"]}, "frameCount": {head["frameCount"]},')
    lines.append('  "parts": ' + json.dumps(head["parts"], ensure_ascii=False) + ",")
    lines.append('  "layers": [')
    for i, layer in enumerate(clip["layers"]):
        hold = ', "hold": true' if layer.get("hold") else ""
        lines.append(f'    {{ "part": "{layer["part"]}", "order": {layer["order"]}{hold}, "keys": [')
        for j, k in enumerate(layer["keys"]):
            lines.append("      " + json.dumps(k) + ("," if j + 1 < len(layer["keys"]) else ""))
        lines.append("    ] }" + ("," if i + 1 < len(clip["layers"]) else ""))
    lines.append("  ],")
    lines.append('  "frames": ' + json.dumps(head["frames"]) + ",")
    lines.append('  "sequences": ' + json.dumps(head["sequences"]))
    lines.append("}")
    return "\n".join(lines)


BLINK = [30, 31, 32, 33]


def bob(amp=0.08, phase=0.0):
    return lambda f: {"y": wave(f, amp, 1, phase)}


def animals():
    a = {}
    a["Whale"] = [
        Part("tail", "body", lambda f: {"rot": wave(f, 9, 1, -0.15)}),
        Part("spout", "body", lambda f: {"sy": 1 + wave(f, 0.12, 2), "sx": 1 - wave(f, 0.05, 2)}),
        Part("body", None, lambda f: {"y": wave(f, 0.09), "rot": wave(f, 1.5, 1, 0.25)}),
        Part("fin", "body", lambda f: {"rot": wave(f, 12, 1, -0.1)}),
        Part("eye", "body"),
        Part("eye_closed", "body", frames=BLINK),
    ]
    a["Shark"] = [
        Part("tail", "body", lambda f: {"rot": wave(f, 11, 2)}),
        Part("body", None, lambda f: {"y": wave(f, 0.08), "rot": wave(f, 1.2, 1, 0.25)}),
        Part("fin", "body", lambda f: {"rot": wave(f, 10, 2, 0.2)}),
        Part("eye", "body"),
        Part("eye_closed", "body", frames=BLINK),
    ]
    a["Crab"] = [
        Part("legs", "body", lambda f: {"y": wave(f, 0.015, 2, 0.5)}),
        Part("eyes", "body", lambda f: {"y": wave(f, 0.03, 1, -0.15), "rot": wave(f, 3, 1)}),
        Part("eyes_closed", "eyes", frames=BLINK),
        Part("body", None, lambda f: {"x": wave(f, 0.06), "y": abs(wave(f, 0.06, 1)) }),
        Part("claw_l", "body", lambda f: {"rot": wave(f, 11, 2)}),
        Part("claw_r", "body", lambda f: {"rot": -wave(f, 11, 2, 0.5)}),
    ]
    a["Turtle"] = [
        Part("flipper_back", "body", lambda f: {"rot": wave(f, 12, 1, 0.5)}),
        Part("head", "body", lambda f: {"rot": wave(f, 5, 1, -0.1)}),
        Part("eye", "head"),
        Part("eye_closed", "head", frames=BLINK),
        Part("body", None, lambda f: {"y": wave(f, 0.08), "rot": wave(f, 1.5, 1, 0.25)}),
        Part("flipper_front", "body", lambda f: {"rot": wave(f, 16, 1)}),
    ]
    a["Fish"] = [
        Part("tail", "body", lambda f: {"rot": wave(f, 14, 2)}),
        Part("body", None, lambda f: {"y": wave(f, 0.09), "rot": wave(f, 2, 1, 0.25)}),
        Part("fin", "body", lambda f: {"rot": wave(f, 16, 2, 0.25)}),
        Part("eye", "body"),
        Part("eye_closed", "body", frames=BLINK),
    ]
    a["Blowfish"] = [
        Part("spikes", "body", lambda f: {"rot": wave(f, 2, 1)}),
        Part("fin_l", "body", lambda f: {"rot": wave(f, 18, 2)}),
        Part("fin_r", "body", lambda f: {"rot": -wave(f, 18, 2)}),
        Part("body", None, lambda f: {"y": wave(f, 0.09), "sx": 1 + wave(f, 0.025, 1, 0.25), "sy": 1 + wave(f, 0.025, 1, 0.25)}),
        Part("eyes", "body"),
        Part("eyes_closed", "body", frames=BLINK),
    ]
    a["Seal"] = [
        Part("tail", "body", lambda f: {"rot": wave(f, 3, 1)}),
        Part("body", None, lambda f: {"y": wave(f, 0.05), "rot": wave(f, 2, 1, 0.25)}),
        Part("ball", "body", lambda f: {"y": 0.06 + wave(f, 0.06, 1, 0.15), "rot": wave(f, 12, 1)}),
        Part("flipper_l", "body", lambda f: {"rot": wave(f, 12, 2)}),
        Part("flipper_r", "body", lambda f: {"rot": wave(f, 12, 2)}),
        Part("eyes", "body"),
        Part("eyes_closed", "body", frames=BLINK),
    ]
    a["Penguin"] = [
        Part("feet"),
        Part("wing_l", "body", lambda f: {"rot": -abs(wave(f, 16, 1))}),
        Part("wing_r", "body", lambda f: {"rot": abs(wave(f, 16, 1))}),
        Part("body", "feet", lambda f: {"rot": wave(f, 4, 1), "y": abs(wave(f, 0.03, 1))}),
        Part("eyes", "body"),
        Part("eyes_closed", "body", frames=BLINK),
    ]
    a["Submarine"] = [
        Part("periscope", "body", lambda f: {"y": 0.06 + wave(f, 0.06, 1, 0.1)}),
        Part("propeller", "body", lambda f: {"sy": math.cos(2 * math.pi * 4 * f / FRAMES)}),
        Part("body", None, lambda f: {"y": wave(f, 0.1), "rot": wave(f, 2, 1, 0.25)}),
        Part("eyes", "body"),
        Part("eyes_closed", "body", frames=BLINK),
    ]
    return a


# The whale chapter's mother and baby share their motions; the baby's parts
# live in Animals/Whale/Baby with the same names as the mother's.
APPEAR = 30
SWIM = 24
# The happy face of the pop: a smiling arc in place of the eye from the top of
# the jump. A bare arc, not the blink's lid: a lid held this long shows its
# soft edge as a ring on the body.
HAPPY = list(range(14, APPEAR))


def rise(f):
    """Appear: peek (a little up, look around), then pop up and settle.
    Returns (y offset in units, body tilt in degrees, squash)."""
    if f <= 6:
        t = f / 6
        return -1.6 + 0.6 * (1 - (1 - t) ** 2), 0.0, 1.0
    if f <= 12:
        return -1.0 + 0.04 * math.sin(math.pi * (f - 6) / 6), 6 * math.sin(2 * math.pi * (f - 6) / 6), 1.0
    if f <= 18:
        t = (f - 12) / 6
        return -1.0 + 1.25 * math.sin(math.pi / 2 * t), 0.0, 1.0 + 0.06 * math.sin(math.pi * t)
    t = (f - 18) / (APPEAR - 1 - 18)
    return 0.25 * math.cos(math.pi / 2 * t) * (1 - t), 0.0, 1.0


def whale_appear(with_spout):
    def body(f):
        y, rot, squash = rise(f)
        return {"y": y, "rot": rot, "sx": 2 - squash, "sy": squash}
    parts = [
        Part("tail", "body", lambda f: {"rot": wave(f, 12, 2, 0, APPEAR)}),
        Part("body", None, body),
        Part("fin", "body", lambda f: {"rot": wave(f, 16, 2, 0.25, APPEAR)}),
        Part("eye", "body", frames=list(range(0, HAPPY[0]))),
        Part("eye_happy", "body", frames=HAPPY),
    ]
    if with_spout:
        # A joyful puff once she is up.
        parts.insert(1, Part("spout", "body", lambda f: {"sy": min(1.0, max(0.0, (f - 18) / 6)), "sx": 1.0},
                             frames=list(range(18, APPEAR))))
    return parts


def whale_swim():
    return [
        Part("tail", "body", lambda f: {"rot": wave(f, 16, 2, -0.15, SWIM)}),
        Part("body", None, lambda f: {"y": wave(f, 0.1, 1, 0, SWIM), "rot": wave(f, 2, 1, 0.25, SWIM)}),
        Part("fin", "body", lambda f: {"rot": wave(f, 14, 2, -0.1, SWIM)}),
        Part("eye", "body"),
    ]


def whale_idle():
    return [
        Part("tail", "body", lambda f: {"rot": wave(f, 9, 1, -0.15)}),
        Part("body", None, lambda f: {"y": wave(f, 0.07), "rot": wave(f, 1.5, 1, 0.25)}),
        Part("fin", "body", lambda f: {"rot": wave(f, 14, 1, -0.1)}),
        Part("eye", "body"),
        Part("eye_closed", "body", frames=BLINK),
    ]


def whale_chapter():
    mom, baby = "Animals/Whale", "Animals/Whale/Baby"
    write("Animals/Whale/baby_idle", build_clip(baby, whale_idle()))
    write("Animals/Whale/appear", build_clip(mom, whale_appear(True), "appear", APPEAR))
    write("Animals/Whale/baby_appear", build_clip(baby, whale_appear(False), "appear", APPEAR))
    write("Animals/Whale/swim", build_clip(mom, whale_swim(), "swim", SWIM))
    write("Animals/Whale/baby_swim", build_clip(baby, whale_swim(), "swim", SWIM))


def effects():
    # The touch splash: four drawn frames, each held two frames (explicit form).
    splash = {
        "frameRate": 24, "frameCount": 8,
        "parts": {f"s{i}": f"Art/Effects/click_splash_{i}" for i in range(4)},
        "layers": None,
        "frames": [[{"part": f"s{f // 2}", "x": 0, "y": 0}] for f in range(8)],
        "sequences": [{"name": "splash", "from": 0, "to": 7}],
    }
    write("Effects/click_splash", splash)
    sparkle = {
        "frameRate": 24, "frameCount": 15,
        "parts": {"sparkle": "Art/Effects/sparkle"},
        "layers": [{"part": "sparkle", "order": 0, "keys": [
            {"f": 0, "sx": 0.1, "sy": 0.1, "rot": 0},
            {"f": 6, "sx": 1.2, "sy": 1.2, "rot": 30, "ease": "outBack"},
            {"f": 14, "sx": 0.0, "sy": 0.0, "rot": 60, "alpha": 0.3, "ease": "inSine"}]}],
        "frames": None,
        "sequences": [{"name": "sparkle", "from": 0, "to": 14}],
    }
    write("Effects/sparkle", sparkle)
    loading = {
        "frameRate": 12, "frameCount": 6,
        "parts": {f"f{i}": f"Art/Loading/frame_{i}" for i in range(6)},
        "layers": None,
        "frames": [[{"part": f"f{i}"}] for i in range(6)],
        "sequences": [{"name": "loop", "from": 0, "to": 5}],
    }
    write("Loading/loading", loading)


def intro():
    # The maker intro, 3 s: a bubble rises and pops into the mark, the letters
    # drop in one by one, a sparkle, then everything holds for the fade.
    n = 72
    layers = [
        {"part": "backdrop", "order": 0, "hold": True, "keys": [{"f": 0, "x": 0, "y": 0}]},
        {"part": "bubble", "order": 1, "keys": [
            {"f": 0, "x": 0, "y": -4.2, "sx": 0.8, "sy": 0.8, "alpha": 0.9},
            {"f": 12, "y": 0.9, "sx": 1.6, "sy": 1.6, "ease": "outQuad"},
            {"f": 14, "sx": 2.2, "sy": 2.2, "alpha": 0.0}]},
        {"part": "mark", "order": 2, "hold": True, "keys": [
            {"f": 13, "x": 0, "y": 0.9, "sx": 0.0, "sy": 0.0},
            {"f": 24, "sx": 1.0, "sy": 1.0, "ease": "outBack"},
            {"f": 56, "rot": 0},
            {"f": 60, "rot": 8, "ease": "inOutSine"},
            {"f": 64, "rot": -6, "ease": "inOutSine"},
            {"f": 68, "rot": 0, "ease": "inOutSine"}]},
    ]
    letters = ["v", "e", "l", "m", "o"]
    for i, ch in enumerate(letters):
        start = 22 + 4 * i
        x = (i - 2) * 1.62
        layers.append({"part": f"letter_{ch}", "order": 3 + i, "hold": True, "keys": [
            {"f": start, "x": x, "y": -0.6, "alpha": 0.0, "sx": 0.6, "sy": 0.6},
            {"f": start + 8, "y": -1.75, "alpha": 1.0, "sx": 1.0, "sy": 1.0, "ease": "outBack"}]})
    layers.append({"part": "sparkle", "order": 9, "keys": [
        {"f": 40, "x": 1.2, "y": 2.0, "sx": 0.1, "sy": 0.1},
        {"f": 46, "sx": 1.4, "sy": 1.4, "rot": 30, "ease": "outBack"},
        {"f": 54, "sx": 0.0, "sy": 0.0, "rot": 60, "ease": "inSine"}]})
    clip = {
        "frameRate": 24, "frameCount": n,
        "parts": {"backdrop": "Art/Intro/backdrop", "bubble": "Art/Effects/bubble", "mark": "Art/Intro/mark",
                  "sparkle": "Art/Effects/sparkle", **{f"letter_{c}": f"Art/Intro/letter_{c}" for c in letters}},
        "layers": layers,
        "frames": None,
        "sequences": [{"name": "intro", "from": 0, "to": n - 1}],
    }
    write("Intro/intro", clip)


def main():
    for animal, parts in animals().items():
        write(f"Animals/{animal}/idle", build_clip(f"Animals/{animal}", parts))
    whale_chapter()
    effects()
    intro()


if __name__ == "__main__":
    main()
