#!/usr/bin/env python3
"""Authoring helper: writes the blowfish chapter's clips into assets/clips/
from the part SVGs' own layout (see make_clips.py, whose helpers it uses).

  Animals/Blowfish/half_puffed, puffed   the shark game's "middle" and both
                                         games' "angry": the lobby blowfish
                                         blown up, spikes out, fins busy
  Animals/Blowfish/happy                 a happy hop with closed eyes, once
  Chapters/Blowfish/pop                  a balloon's pop burst
  Chapters/Blowfish/shark_runaway        the shark turns tail and dashes off
  Chapters/Blowfish/screen_bubble        bubbles that fill the screen
  Chapters/Blowfish/opening, closing     the chapter's two cut-scene films

The films are composed here from the characters' part motions: each actor is
a character placed, scaled and mirrored per frame, so its parts move as in
its own clip. Not part of the build: run it after changing a part or a motion
and commit the JSON it writes.  Usage: tools/clipgen/blowfish_clips.py [root]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_clips as mc  # noqa: E402
from make_clips import Part, wave  # noqa: E402

BLOWFISH = "Animals/Blowfish"
SHARK = "Animals/Shark"


def puffed_parts(size, spikes, flap, frames):
    """The blowfish blown up to `size`, its spikes to `spikes` times that."""
    return [
        Part("spikes", "body", lambda f: {"sx": spikes + wave(f, 0.04, 2, 0, frames),
                                          "sy": spikes + wave(f, 0.04, 2, 0, frames), "rot": wave(f, 4, 1, 0, frames)}),
        Part("fin_l", "body", lambda f: {"rot": wave(f, 24, flap, 0, frames)}),
        Part("fin_r", "body", lambda f: {"rot": -wave(f, 24, flap, 0, frames)}),
        Part("body", None, lambda f: {"y": wave(f, 0.06, 1, 0, frames), "sx": size + wave(f, 0.03, 2, 0.25, frames),
                                      "sy": size + wave(f, 0.03, 2, 0.25, frames)}),
        Part("eyes", "body"),
    ]


def happy_parts(frames):
    def hop(f):
        t = f / (frames - 1)
        up = math.sin(math.pi * min(1.0, t * 1.6)) * 0.55 if t < 0.625 else 0.0
        squash = 1.0 + (0.08 * math.sin(math.pi * (t - 0.625) / 0.375) if t >= 0.625 else 0.0)
        return {"y": up, "sx": squash, "sy": 2 - squash, "rot": wave(f, 6, 1, 0, frames) if t < 0.625 else 0}
    return [
        Part("spikes", "body"),
        Part("fin_l", "body", lambda f: {"rot": wave(f, 26, 3, 0, frames)}),
        Part("fin_r", "body", lambda f: {"rot": -wave(f, 26, 3, 0, frames)}),
        Part("body", None, hop),
        Part("eyes_closed", "body"),
    ]


def shark_runaway(frames):
    """Startled (a jump back), turns tail and dashes off to the right."""
    def body(f):
        if f < 8:
            t = f / 8
            return {"x": -0.4 * math.sin(math.pi / 2 * t), "y": 0.3 * math.sin(math.pi * t)}
        t = (f - 8) / (frames - 9)
        return {"x": -0.4 + 14 * t * t, "y": 0.15 * math.sin(6 * math.pi * t)}
    return [
        Part("tail", "body", lambda f: {"rot": wave(f, 24, 8, 0, frames)}),
        Part("body", None, body),
        Part("fin", "body", lambda f: {"rot": wave(f, 18, 8, 0.2, frames)}),
        Part("eye_closed", "body"),
    ]


def actor_layers(folder, parts, place, frames, shown=None, order0=0):
    """Layers of a character whose clip pose is placed by place(f) ->
    {x, y, s, mirror, alpha}; shown: the frames it is on screen."""
    res_of = lambda n: f"{folder}/{n}"
    by_name = {p.name: p for p in parts}
    cache = {}
    layers = []
    frames_on = shown if shown is not None else list(range(0, frames, mc.SAMPLE)) + [frames - 1]
    for order, p in enumerate(parts):
        keys, prev = [], {}
        # A part shown on some frames only (a blink) is hidden by alpha on the
        # others: a layer shows from its first key to its last.
        when = set(frames_on)
        if p.frames is not None:
            when |= {g for f in p.frames for g in (f - 1, f, f + 1) if 0 <= g < frames}
        for f in sorted(when):
            q = mc.pose(by_name, res_of, p.name, f, cache)
            a = place(f)
            m = -1.0 if a.get("mirror") else 1.0
            s = a.get("s", 1.0)
            v = {"x": a.get("x", 0) + s * m * q["x"], "y": a.get("y", 0) + s * q["y"], "rot": m * q["rot"],
                 "sx": s * m * q["sx"], "sy": s * q["sy"], "alpha": a.get("alpha", 1.0) * q["alpha"]}
            if p.frames is not None and f not in p.frames:
                v["alpha"] = 0.0
            k = {"f": f}
            if p.frames is not None:
                k["ease"] = "step"
            for field in ("x", "y", "rot", "sx", "sy", "alpha"):
                val = mc.r(v[field])
                if prev.get(field) != val:
                    k[field] = val
                prev[field] = val
            keys.append(k)
        if keys:
            layers.append({"part": f"{folder}/{p.name}", "order": order0 + order, "keys": keys})
    return layers


def prop(res, keys, order, hold=False):
    layer = {"part": res, "order": order, "keys": keys}
    if hold:
        layer["hold"] = True
    return layer


def film(name, frames, layers):
    parts = {}
    for layer in layers:
        parts[layer["part"]] = "Art/" + layer["part"]
    return {"frameRate": mc.RATE, "frameCount": frames, "parts": parts, "layers": layers, "frames": None,
            "sequences": [{"name": name, "from": 0, "to": frames - 1}]}


def backdrop():
    return [prop("Backgrounds/far_water", [{"f": 0, "x": 0, "y": -5}], 0, True),
            prop("Backgrounds/mid_reef", [{"f": 0, "x": 0, "y": -5, "alpha": 0.7}], 1, True),
            prop("Backgrounds/sand_floor", [{"f": 0, "x": 0, "y": -5}], 2, True)]


def idle(animal):
    return mc.animals()[animal]


def loop_idle(animal, frames):
    """The lobby idle of an animal, stretched or repeated over `frames`."""
    parts = idle(animal)
    out = []
    for p in parts:
        motion = p.motion
        shown = None if p.frames is None else [f for f in range(frames) if (f % mc.FRAMES) in p.frames]
        out.append(Part(p.name, p.parent, (lambda m: lambda f: m(f % mc.FRAMES))(motion), shown))
    return out


def opening():
    """Mipo swims in, sees the balloons rising around her, puffs with joy."""
    n = 96
    layers = backdrop()
    balloons = [("red", -6.5, 0), ("blue", -3.0, 14), ("orange", 3.2, 6), ("green", 6.4, 20), ("purple", 0.6, 30),
                ("pink", -5.0, 40)]
    for i, (colour, x, start) in enumerate(balloons):
        layers.append(prop(f"Chapters/Blowfish/balloon_{colour}",
                           [{"f": start, "x": x, "y": -6.6, "sx": 0.9, "sy": 0.9},
                            {"f": min(n - 1, start + 80), "x": x + 0.4, "y": 6.8, "ease": "inOutSine"}], 10 + i))

    def mipo(f):
        if f < 30:
            t = f / 30
            return {"x": -10 + 10 * (1 - (1 - t) ** 2), "y": -0.6, "s": 1.0}
        if 52 <= f < 64:
            puff = math.sin(math.pi * (f - 52) / 12)
            return {"x": 0, "y": -0.6 + 0.2 * puff, "s": 1.0 + 0.3 * puff}
        return {"x": 0, "y": -0.6, "s": 1.0}
    parts = loop_idle("Blowfish", n)
    layers += actor_layers(BLOWFISH, parts, mipo, n, order0=20)
    # A black fish crosses high up, facing left.
    layers.append(prop("Chapters/Blowfish/blackfish", [{"f": 40, "x": 10.5, "y": 3.2, "sx": 0.8, "sy": 0.8},
                                                      {"f": n - 1, "x": -10.5, "y": 2.6}], 30))
    return film("opening", n, layers)


def closing():
    """The shark is gone: the three blowfish and their friends dance."""
    n = 96
    layers = backdrop()
    for i in range(8):
        x = -7 + 2 * i
        layers.append(prop("Effects/bubble", [{"f": 6 * i, "x": x, "y": -5.5, "sx": 1.2, "sy": 1.2, "alpha": 0.9},
                                               {"f": min(n - 1, 6 * i + 60), "x": x + 0.5, "y": 5.8}], 5 + i))
    # The shark, small and far off, flees to the right.
    shark = loop_idle("Shark", n)
    layers += actor_layers(SHARK, shark, lambda f: {"x": 5 + 0.16 * f, "y": 3.4, "s": 0.45}, n,
                           shown=[f for f in range(0, 40, 2)] + [39], order0=15)
    cast = [("Blowfish", BLOWFISH, -2.6, -1.0, 0.75, 0.0), ("Blowfish", BLOWFISH, 0.0, -0.6, 0.95, 0.33),
            ("Blowfish", BLOWFISH, 2.6, -1.0, 0.75, 0.66), ("Fish", "Animals/Fish", -6.2, -0.8, 0.75, 0.2),
            ("Crab", "Animals/Crab", 6.0, -2.6, 0.8, 0.5)]
    for i, (animal, folder, x, y, s, phase) in enumerate(cast):
        def place(f, x=x, y=y, s=s, phase=phase):
            hop = abs(math.sin(2 * math.pi * (f / 24 + phase))) * 0.35
            return {"x": x, "y": y + hop, "s": s}
        layers += actor_layers(folder, loop_idle(animal, n), place, n, order0=30 + 10 * i)
    return film("closing", n, layers)


def pop():
    return film("pop", 10, [prop("Chapters/Blowfish/pop", [
        {"f": 0, "sx": 0.3, "sy": 0.3, "alpha": 1.0},
        {"f": 4, "sx": 1.1, "sy": 1.1, "rot": 12, "ease": "outQuad"},
        {"f": 9, "sx": 1.4, "sy": 1.4, "rot": 20, "alpha": 0.0, "ease": "inSine"}], 0)])


def screen_bubble():
    """Big bubbles rise from below and swell until they fill the screen."""
    n = 36
    layers = []
    i = 0
    for row in range(4):
        for col in range(7):
            x = -9 + 3 * col + (1.5 if row % 2 else 0)
            start = row * 3 + (col % 3)
            layers.append(prop("Chapters/Blowfish/big_bubble", [
                {"f": start, "x": x, "y": -7 - row, "sx": 0.4, "sy": 0.4, "alpha": 0.8},
                {"f": start + 20, "y": -3.5 + row * 2.6, "sx": 1.2, "sy": 1.2, "alpha": 1.0, "ease": "outQuad"},
                {"f": n - 1, "y": -3.2 + row * 2.6, "sx": 1.4, "sy": 1.4}], i))
            i += 1
    return film("screen_bubble", n, layers)


def main():
    mc.write(f"{BLOWFISH}/half_puffed", mc.build_clip(BLOWFISH, puffed_parts(1.15, 1.1, 3, 24), "middle", 24))
    mc.write(f"{BLOWFISH}/puffed", mc.build_clip(BLOWFISH, puffed_parts(1.35, 1.25, 4, 24), "angry", 24))
    mc.write(f"{BLOWFISH}/happy", mc.build_clip(BLOWFISH, happy_parts(32), "happy", 32))
    run = 30
    mc.write("Chapters/Blowfish/shark_runaway", mc.build_clip(SHARK, shark_runaway(run), "runaway", run))
    mc.write("Chapters/Blowfish/pop", pop())
    mc.write("Chapters/Blowfish/screen_bubble", screen_bubble())
    mc.write("Chapters/Blowfish/opening", opening())
    mc.write("Chapters/Blowfish/closing", closing())


if __name__ == "__main__":
    main()
