#!/usr/bin/env python3
"""Authoring helper: writes the shark chapter's clips, films and skeletons
into assets/clips/ (the fisher, the fish, the bubbles, the shark's chapter
clips, the four cut-scene films, the hammer and the germs).

Not part of the build: run it after changing the art's layout or a motion,
and commit what it writes.  Usage: tools/clipgen/shark_clips.py [repo root]
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_clips as mc  # noqa: E402
from make_clips import Part, build_clip, wave, write  # noqa: E402
from film import Film  # noqa: E402

ART = "Chapters/Shark"
FISH_KINDS = 4


def fisher(pull):
    """The fisher in his boat; the line always hangs straight down from the rod's tip."""
    n = 24 if pull else 48
    boat = (lambda f: {"y": wave(f, 0.05, 2, 0, n), "rot": wave(f, 2.5, 2, 0.2, n)}) if pull else \
        (lambda f: {"y": wave(f, 0.06, 1, 0, n), "rot": wave(f, 1.5, 1, 0.25, n)})
    body = (lambda f: {"rot": 5 + wave(f, 4, 2, 0, n)}) if pull else (lambda f: {"rot": wave(f, 1.5, 1, 0.1, n)})
    rod = (lambda f: {"rot": 10 + wave(f, 12, 2, 0, n)}) if pull else (lambda f: {"rot": wave(f, 2, 1, 0.3, n)})
    line = lambda f: {"rot": -(boat(f).get("rot", 0) + body(f).get("rot", 0) + rod(f).get("rot", 0))}
    parts = [
        Part("line", "rod", line),
        Part("fisher", "boat", body),
        Part("rod", "fisher", rod),
        Part("boat", None, boat),
    ]
    return build_clip(ART, parts, "pull" if pull else "idle", n)


def single(part, name, frames, motion):
    return build_clip(ART, [Part(part, None, motion)], name, frames)


def keyed(parts, layers, frames, name):
    return {"frameRate": mc.RATE, "frameCount": frames, "parts": parts, "layers": layers, "frames": None,
            "sequences": [{"name": name, "from": 0, "to": frames - 1}]}


def line_bubbles():
    # Three bubbles rising from the hook and fading, one after another.
    layers = []
    for i in range(3):
        start = i * 6
        layers.append({"part": "bubble", "order": i, "keys": [
            {"f": start, "x": 0.1 * (i - 1), "y": 0.0, "sx": 0.25, "sy": 0.25, "alpha": 0.0},
            {"f": start + 4, "alpha": 1.0},
            {"f": start + 11, "x": 0.15 * (1 - i), "y": 1.4, "sx": 0.45, "sy": 0.45, "alpha": 0.0, "ease": "outSine"}]})
    return keyed({"bubble": "Art/Effects/bubble"}, layers, 24, "bubbles")


def end_bubble():
    # The big bubble carries the four rescued kinds up into view, then bobs.
    n = 72
    rise = lambda f: -7.0 + 7.0 * (1 - (1 - min(f, 24) / 24) ** 2) + (wave(f - 24, 0.15, 1, 0, 48) if f > 24 else 0)
    parts = {"bubble": f"Art/{ART}/end_bubble"}
    layers = []
    places = [(-0.9, 0.7), (0.8, 0.9), (-0.7, -0.8), (0.9, -0.6)]
    for k, (x, y) in enumerate(places):
        parts[f"fish{k}"] = f"Art/{ART}/fish{k}_calm"
        layers.append({"part": f"fish{k}", "order": k, "keys": [
            {"f": f, "x": round(x + wave(f, 0.12, 2, k / 4, n), 4), "y": round(y + rise(f), 4),
             "rot": round(wave(f, 6, 2, k / 4, n), 4), "sx": 0.8 if k % 2 else -0.8, "sy": 0.8}
            for f in list(range(0, n, 2)) + [n - 1]]})
    layers.append({"part": "bubble", "order": 9, "keys": [
        {"f": f, "x": 0.0, "y": round(rise(f), 4), "sx": round(1 + wave(f, 0.03, 3, 0, n), 4),
         "sy": round(1 - wave(f, 0.03, 3, 0, n), 4)} for f in list(range(0, n, 2)) + [n - 1]]})
    return keyed(parts, layers, n, "end_bubble")


def shark_swim():
    n = 24
    return build_clip("Animals/Shark", [
        Part("tail", "body", lambda f: {"rot": wave(f, 18, 2, 0, n)}),
        Part("body", None, lambda f: {"y": wave(f, 0.1, 1, 0, n), "rot": wave(f, 2, 1, 0.25, n)}),
        Part("fin", "body", lambda f: {"rot": wave(f, 14, 2, 0.2, n)}),
        Part("eye", "body"),
    ], "swim", n)


def shark_appear():
    # Up from below with a wiggle, then a happy squint.
    n = mc.APPEAR
    happy = list(range(20, n))

    def body(f):
        y, rot, squash = mc.rise(f)
        return {"y": y, "rot": rot, "sx": 2 - squash, "sy": squash}
    return build_clip("Animals/Shark", [
        Part("tail", "body", lambda f: {"rot": wave(f, 14, 2, 0, n)}),
        Part("body", None, body),
        Part("fin", "body", lambda f: {"rot": wave(f, 16, 2, 0.25, n)}),
        Part("eye", "body", frames=list(range(0, happy[0]))),
        Part("eye_closed", "body", frames=happy),
    ], "appear", n)


def school(film, prefix, frames, start, end, y0, order, mirror):
    """Four fish of each kind swimming together from x=start to x=end."""
    spots = [(-0.8, 0.5), (0.4, 0.9), (1.2, 0.1), (-0.2, -0.3), (0.9, -0.8), (-1.3, -0.6), (0.1, 0.2), (-0.6, 1.0)]
    for i, (dx, dy) in enumerate(spots):
        fish = film.actor(f"{prefix}{i}", order=order + i)
        fish.play(0, f"{ART}/fish{i % FISH_KINDS}_surprised")
        lag = i % 3 * 2
        fish.key(0, x=start + dx, y=y0 + dy, s=0.8, flip=mirror)
        fish.key(frames, x=end + dx - lag * 0.1, y=y0 + dy + 0.3 * math.sin(i), ease="inOutSine")


def opening():
    # The fisher waits over the sea; a school of frightened fish darts by
    # below, the shark hot behind them, and the shark bumps the line.
    n = 132
    film = Film(frames=n)
    boat = film.actor("boat", order=40)
    boat.play(0, f"{ART}/fisher_idle").play(96, f"{ART}/fisher_pull")
    boat.key(0, x=-3.0, y=2.2, s=1.0)
    school(film, "fish", 110, -12.0, 12.0, -2.4, 10, False)
    shark = film.actor("shark", order=30)
    shark.play(30, "Animals/Shark/swim")
    shark.key(30, x=-14.0, y=-2.0, s=0.9).key(96, x=-0.5, y=-0.6, ease="outSine")
    shark.key(110, x=0.0, y=-0.4, rot=8, ease="inOutSine").key(n - 1, x=1.0, y=-0.6, rot=0, ease="inOutSine")
    return film


def caught():
    # The fisher pulls and up comes... the shark, smiling on the line; the
    # fish scatter and the shark turns to chase them.
    n = 120
    film = Film(frames=n)
    boat = film.actor("boat", order=40)
    boat.play(0, f"{ART}/fisher_pull").play(48, f"{ART}/fisher_idle")
    boat.key(0, x=-3.0, y=2.2, s=1.0).key(48, rot=-6, ease="outSine").key(70, rot=0, ease="inOutSine")
    shark = film.actor("shark", order=30)
    shark.play(10, "Animals/Shark/appear", loop=False).play(70, "Animals/Shark/swim")
    shark.key(10, x=0.0, y=-1.2, s=1.1).key(70, x=0.5, y=-1.0).key(n - 1, x=13.0, y=-1.6, ease="inSine")
    school(film, "fish", n - 50, -1.0, 14.0, -2.8, 10, False)
    return film


def mouth_open():
    # The shark who ate too many sweets comes close and opens wide.
    n = 84
    film = Film(frames=n)
    shark = film.actor("shark", order=10)
    shark.play(0, "Animals/Shark/idle")
    shark.key(0, x=-8.0, y=-0.5, s=1.0).key(30, x=-1.0, y=-0.8, s=1.6, ease="outSine")
    shark.key(56, x=-3.5, y=-2.0, s=3.4, ease="inOutSine").key(64, alpha=0.0)
    mouth = film.prop("mouth", f"Art/{ART}/mouth", order=20)
    mouth.key(44, x=0.0, y=-1.0, s=0.2, alpha=0.0).key(64, y=0.0, s=1.0, alpha=1.0, ease="outBack").key(n - 1)
    return film


def smile():
    # Clean teeth: the shark beams, its smile twinkles, the fish come back.
    n = 96
    film = Film(frames=n)
    shark = film.actor("shark", order=10)
    shark.play(0, "Animals/Shark/appear", loop=False).play(mc.APPEAR, "Animals/Shark/idle")
    shark.key(0, x=0.0, y=-0.6, s=1.5)
    for i, (x, y, f0) in enumerate([(2.6, -0.4, 24), (1.6, 0.2, 36), (3.0, 0.6, 48)]):
        shine = film.prop(f"shine{i}", f"Art/{ART}/smile_shine", order=30 + i)
        shine.key(f0, x=x, y=y, s=0.1, rot=0).key(f0 + 8, s=1.5, rot=30, ease="outBack")
        shine.key(f0 + 20, s=0.0, rot=60, ease="inSine")
    for i in range(4):
        fish = film.actor(f"fish{i}", order=20 + i)
        fish.play(30, f"{ART}/fish{i}_calm")
        side = -1 if i % 2 else 1
        fish.key(30, x=side * 11.0, y=2.5 - i * 1.4, s=0.8, flip=side > 0)
        fish.key(n - 1, x=side * (4.5 + i * 0.6), y=2.3 - i * 1.2, ease="outSine")
    return film


def skeleton(rel, doc):
    path = os.path.join(mc.CLIPS, rel + ".skel.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(json.dumps(doc, indent=1) + "\n")
    print("wrote", os.path.relpath(path, mc.ROOT))


def hammer():
    # Lying head-left, turning at the handle's end: up, down hard with a
    # squash of the head, a little bounce back. "2" is the swing.
    return {
        "bones": [{"name": "root"}, {"name": "handle", "parent": "root"}],
        "slots": [{"name": "hammer", "bone": "handle", "attachment": f"Art/{ART}/hammer"}],
        "animations": {"2": {"duration": 0.36, "bones": {"handle": {
            "rotate": [{"t": 0, "v": -70}, {"t": 0.12, "v": 6}, {"t": 0.18, "v": 0}, {"t": 0.36, "v": -25}],
            "scale": [{"t": 0, "x": 1, "y": 1}, {"t": 0.12, "x": 1.05, "y": 0.92}, {"t": 0.2, "x": 1, "y": 1}]}}}},
    }


def germ(look, phase):
    # A restless wobble: squash and stretch, a little sway.
    d = 0.8
    return {
        "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
        "slots": [{"name": "body", "bone": "body", "attachment": f"Art/{ART}/{look}"}],
        "animations": {"idle": {"duration": d, "bones": {"body": {
            "scale": [{"t": 0, "x": 1, "y": 1}, {"t": d * 0.25, "x": 1.08, "y": 0.93},
                      {"t": d * 0.5, "x": 1, "y": 1}, {"t": d * 0.75, "x": 0.94, "y": 1.07}, {"t": d, "x": 1, "y": 1}],
            "rotate": [{"t": 0, "v": -6 * phase}, {"t": d * 0.5, "v": 6 * phase}, {"t": d, "v": -6 * phase}]}}}},
    }


def main():
    write(f"{ART}/fisher_idle", fisher(False))
    write(f"{ART}/fisher_pull", fisher(True))
    write(f"{ART}/line_bubbles", line_bubbles())
    for k in range(FISH_KINDS):
        for look in ("surprised", "calm"):
            n = 16 if look == "surprised" else 24
            write(f"{ART}/fish{k}_{look}", single(f"fish{k}_{look}", look, n,
                  lambda f, n=n: {"rot": wave(f, 5, 1, 0, n), "sx": 1 + wave(f, 0.05, 2, 0, n)}))
    write(f"{ART}/rescue_bubble", single("rescue_bubble", "bubble", 24,
          lambda f: {"sx": 1 + wave(f, 0.05, 1, 0, 24), "sy": 1 - wave(f, 0.05, 1, 0, 24)}))
    write(f"{ART}/end_bubble", end_bubble())
    write("Animals/Shark/swim", shark_swim())
    write("Animals/Shark/appear", shark_appear())
    opening().write(f"{ART}/opening")
    caught().write(f"{ART}/caught")
    mouth_open().write(f"{ART}/mouth_open")
    smile().write(f"{ART}/smile")
    skeleton(f"{ART}/hammer", hammer())
    for i, look in enumerate(("germ_green", "germ_purple", "germ_orange")):
        skeleton(f"{ART}/{look}", germ(look, 1 if i % 2 == 0 else -1))


if __name__ == "__main__":
    main()
