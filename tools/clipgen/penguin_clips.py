#!/usr/bin/env python3
"""Authoring helper: writes the penguin chapter's clips into assets/clips/
from the part SVGs' own layout (see make_clips.py): the penguins' dance, the
clothes as worn (and their faint outlines), which move with the body in the
idle and the dance, the pop of a bubble, and the chapter's two films.

A worn look is a clip of its own (one layer: the item, parented to the
penguin's body), played beside the penguin's clip with the same timing, so
the scene can show and hide it by its alpha while it stays on the penguin.

Not part of the build: run it after changing a part or a motion, and commit
the JSON it writes.  Usage: tools/clipgen/penguin_clips.py [repo root]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_clips as mc  # noqa: E402
from film import Film  # noqa: E402

DANCE = 48


def hop(f):
    """Two little hops a loop: up quickly, down softly."""
    t = (f % (DANCE // 2)) / (DANCE // 2)
    return 0.22 * math.sin(math.pi * t) ** 2


def dance():
    # Wings flap high, the body sways side to side with the hops, eyes shut
    # happily on one landing.
    return [
        mc.Part("feet", None, lambda f: {"y": hop(f) * 0.6}),
        mc.Part("wing_l", "body", lambda f: {"rot": -8 - abs(mc.wave(f, 40, 2, 0, DANCE))}),
        mc.Part("wing_r", "body", lambda f: {"rot": 8 + abs(mc.wave(f, 40, 2, 0, DANCE))}),
        mc.Part("body", "feet", lambda f: {"rot": mc.wave(f, 10, 1, 0, DANCE), "y": hop(f) * 0.4,
                                           "sy": 1 - 0.04 * math.cos(4 * math.pi * f / DANCE),
                                           "sx": 1 + 0.03 * math.cos(4 * math.pi * f / DANCE)}),
        mc.Part("eyes", "body"),
        mc.Part("eyes_closed", "body", frames=list(range(20, 26))),
    ]


def bubble_pop():
    # The burst ring grows and fades in a third of a second.
    return {
        "frameRate": 24, "frameCount": 8,
        "parts": {"burst": "Art/Chapters/Penguin/bubble_burst"},
        "layers": [{"part": "burst", "order": 0, "keys": [
            {"f": 0, "x": 0, "y": 0, "sx": 0.5, "sy": 0.5, "alpha": 1.0},
            {"f": 7, "sx": 1.4, "sy": 1.4, "alpha": 0.0, "ease": "outQuad"}]}],
        "frames": None,
        "sequences": [{"name": "pop", "from": 0, "to": 7}],
    }


ITEMS = ("hat", "scarf", "glasses")


def idle():
    return mc.animals()["Penguin"]


def carried(parts, item_part, name, frames):
    """The clip of the penguin's motion keeping only `item_part` (on the body)."""
    clip = mc.build_clip("Animals/Penguin", parts + [mc.Part(item_part, "body")], name, frames)
    clip["layers"] = [dict(layer, order=0) for layer in clip["layers"] if layer["part"] == item_part]
    clip["parts"] = {item_part: clip["parts"][item_part]}
    return clip


# The family: where each stands in the games (x, y of the clip origin, scale)
# and what it wears by the end. Kavi is the baby.
FAMILY = (("papa", -5.2, -1.5, 1.0, "hat"), ("mama", -1.6, -1.6, 0.9, "scarf"), ("kavi", 1.9, -2.0, 0.62, "glasses"))
OPENING = 132
CLOSING = 132
BUBBLES = ((3.5, 0.0, "blue"), (5.5, 8, "pink"), (1.0, 14, "blue"), (7.0, 20, "pink"), (-2.5, 26, "blue"),
           (4.5, 32, "pink"), (-5.5, 38, "blue"), (2.5, 44, "pink"))


def waddle(actor, start, end, x0, x1, y):
    """Walks from x0 to x1 between two frames, rocking from foot to foot."""
    actor.key(start, x=x0, y=y, rot=0)
    steps = max(2, (end - start) // 6)
    for i in range(1, steps + 1):
        f = start + (end - start) * i // steps
        rock = 0 if i == steps else (6 if i % 2 else -6)
        actor.key(f, x=x0 + (x1 - x0) * i / steps, y=y + (0.08 if i % 2 else 0), rot=rock, ease="inOutSine")


def opening():
    # The family waddles onto the ice and says hello; bubbles come floating
    # up from the sea, and Kavi hops with excitement.
    film = Film(frames=OPENING)
    film.prop("ice", "Art/Chapters/Penguin/bg_ice", order=0).key(0, x=0, y=0)
    for i, (name, x, y, s, _) in enumerate(FAMILY):
        a = film.actor(name, order=10 + i).play(0, "Animals/Penguin/idle")
        a.key(0, s=s)
        waddle(a, 0, 48 + 8 * i, -11 - 2.2 * i, x, y)
    kavi = film.actors[-1]
    kavi.play(84, "Animals/Penguin/finish")
    for k, (x, start, tint) in enumerate(BUBBLES):
        b = film.prop(f"bubble{k}", f"Art/Chapters/Penguin/bubble_{tint}", order=30 + k)
        b.key(0, x=x, y=-6, s=0.6, alpha=0).key(60 + start, x=x, y=-6, alpha=0.9, ease="step")
        b.key(OPENING - 1, x=x + (0.6 if k % 2 else -0.6), y=-6 + (OPENING - 61 - start) * 0.13, s=0.9,
              ease="inOutSine")
    film.write("Chapters/Penguin/opening")


def closing():
    # Dressed up, the family dances, then waddles off to the right, Kavi
    # last.
    film = Film(frames=CLOSING)
    film.prop("ice", "Art/Chapters/Penguin/bg_ice", order=0).key(0, x=0, y=0)
    for i, (name, x, y, s, item) in enumerate(FAMILY):
        leave = 60 + 10 * i
        for suffix, order, clip in (("", 0, "finish"), (f"_{item}", 1, f"{item}_finish")):
            a = film.actor(name + suffix, order=10 + 2 * i + order)
            a.play(0, f"Animals/Penguin/{clip}")
            a.play(leave, f"Animals/Penguin/{clip.replace('finish', 'idle')}" if clip != "finish"
                   else "Animals/Penguin/idle")
            a.key(0, x=x, y=y, s=s)
            waddle(a, leave, CLOSING - 1, x, 12 + 1.5 * i, y)
    film.write("Chapters/Penguin/closing")


def main():
    mc.write("Animals/Penguin/finish", mc.build_clip("Animals/Penguin", dance(), "finish", DANCE))
    mc.write("Chapters/Penguin/bubble_pop", bubble_pop())
    for item in ITEMS:
        mc.write(f"Animals/Penguin/{item}_idle", carried(idle(), f"{item}_worn", "idle", mc.FRAMES))
        mc.write(f"Animals/Penguin/{item}_finish", carried(dance(), f"{item}_worn", "finish", DANCE))
        mc.write(f"Animals/Penguin/{item}_hint", carried(idle(), f"{item}_hint", "idle", mc.FRAMES))
    opening()
    closing()


if __name__ == "__main__":
    main()
