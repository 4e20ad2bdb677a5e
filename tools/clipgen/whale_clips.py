#!/usr/bin/env python3
"""Authoring helper for the whale chapter: the whales' laughing clips, the
song game's item clips and the chapter's three cut-scene films, written into
assets/clips/Chapters/Whale/.

The films are composed by tools/clipgen/film.py: actors play the whale
clips along keyed paths, props are single sprites. Paths are written here as
(frame, {field: value}, ease) lists, a mirror as m < 0. Sounds at frames are
the scene builder's (content/scenes/whale/whale_scenes.cpp).

The stage positions below are the find game's: the films open and close on
the same places the scene builder (content/scenes/whale/whale_layout.h) puts
the hiding places and the whales, so a cut from a film to a game (or back)
does not jump. Change both together.

Not part of the build: run it after changing a clip it reads or a motion
here, and commit what it writes.  Usage: tools/clipgen/whale_clips.py [root]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_clips as mc  # noqa: E402
from film import Film  # noqa: E402

OUT = "Chapters/Whale"

# The find game's stage (world units; the camera is 10 tall at the origin).
PLACE_SCALE = 0.8
PLACES = {  # name: (x, y)
    "seaweed_clump": (-6.0, -2.7),
    "rock_pile": (0.0, -2.7),
    "coral_reef": (6.0, -2.7),
}
MOM_SCALE = 0.9
BABY_SCALE = 1.0
MOM_FOUND = (6.0, 0.0)  # over the coral reef, at the appear clip's rest pose
BABY_FOUND = (-6.0, -0.2)  # over the seaweed
MOM_HIDDEN = (6.2, -3.4)
BABY_HIDDEN = (-6.0, -3.2)


# ---- films (tools/clipgen/film.py) -------------------------------------------

def keyed(thing, path):
    """Keys `thing` along `path`: [(frame, {field: value}, ease)], where a
    mirror is m < 0; two keys on one frame merge (the later one's ease)."""
    merged = {}
    for k in path:
        frame, values = k[0], dict(k[1])
        ease = k[2] if len(k) > 2 else "inOutSine"
        if "m" in values:
            values["flip"] = values.pop("m") < 0
        old = merged.get(frame, ({}, None))[0]
        merged[frame] = ({**old, **values}, ease)
    for frame in sorted(merged):
        values, ease = merged[frame]
        thing.key(frame, ease=ease, **values)
    return thing


def Actor(film, name, order, clips, path):
    actor = film.actor(name, order)
    for start, rel, mode in clips:
        actor.play(start, rel, loop=mode == "loop")
    return keyed(actor, path)


def Prop(film, name, res, order, path):
    return keyed(film.prop(name, res, order), path)


def places(film, order=50):
    return [Prop(film, n, f"Art/Chapters/Whale/{n}", order, [(0, {"x": x, "y": y, "s": PLACE_SCALE})])
            for n, (x, y) in PLACES.items()]


def rising_bubble(film, name, x, y, start, order=60, size=0.45):
    """A little bubble that wobbles up from behind a hiding place."""
    return Prop(film, name, "Art/Effects/bubble", order, [
        (0, {"x": x, "y": y, "s": 0.0, "alpha": 0.0}),
        (start, {"x": x, "y": y, "s": 0.0, "alpha": 0.0}, "step"),
        (start + 4, {"x": x + 0.1, "y": y + 0.4, "s": size, "alpha": 0.9}, "outBack"),
        (start + 14, {"x": x - 0.15, "y": y + 1.6, "s": size, "alpha": 0.8}),
        (start + 24, {"x": x + 0.15, "y": y + 2.8, "s": size * 1.1, "alpha": 0.0}),
    ])


def sparkles(film, size, spots):
    """Sparkles that pop at (x, y, start frame) and fade."""
    for i, (x, y, start) in enumerate(spots):
        Prop(film, f"spark{i}", "Art/Effects/sparkle", 70, [
            (0, {"x": x, "y": y, "s": 0.0}), (start, {"s": 0.0}, "step"),
            (start + 6, {"s": size, "rot": 30.0}, "outBack"), (start + 14, {"s": 0.0, "rot": 60.0}, "inSine")])


# ---- the whales' own clips ----------------------------------------------------

LAUGH = 24


def whale_laugh(with_spout):
    """A giggle: quick little hops and wiggles with the happy face."""
    hop = lambda f: abs(math.sin(2 * math.pi * 2 * f / LAUGH))
    parts = [
        mc.Part("tail", "body", lambda f: {"rot": mc.wave(f, 20, 3, 0, LAUGH)}),
        mc.Part("body", None, lambda f: {"y": 0.14 * hop(f), "rot": mc.wave(f, 4, 4, 0, LAUGH),
                                         "sx": 1 + 0.03 * hop(f), "sy": 1 - 0.03 * hop(f)}),
        mc.Part("fin", "body", lambda f: {"rot": mc.wave(f, 24, 3, 0.25, LAUGH)}),
        mc.Part("eye_happy", "body"),
    ]
    if with_spout:
        parts.insert(1, mc.Part("spout", "body", lambda f: {"sy": 1 + mc.wave(f, 0.2, 2, 0, LAUGH),
                                                             "sx": 1 - mc.wave(f, 0.06, 2, 0, LAUGH)}))
    return parts


def item_spin(res_name, frames=48):
    """A good item bobbing and turning gently inside its bubble."""
    return [mc.Part(res_name, None, lambda f: {"y": mc.wave(f, 0.08, 1, 0, frames),
                                                "rot": mc.wave(f, 8, 1, 0.25, frames),
                                                "sx": 1 + mc.wave(f, 0.04, 2, 0, frames),
                                                "sy": 1 + mc.wave(f, 0.04, 2, 0, frames)})]


def own_clips():
    mc.write(f"{OUT}/mom_laugh", mc.build_clip("Animals/Whale", whale_laugh(True), "laugh", LAUGH))
    mc.write(f"{OUT}/baby_laugh", mc.build_clip("Animals/Whale/Baby", whale_laugh(False), "laugh", LAUGH))
    # The song bubble's own clip: the soft effect bubble at the item art's
    # size (96 -> 320 px), breathing; the game tints it dark for a bad item.
    breathe = lambda f: {"sx": 320 / 96 * (1 + mc.wave(f, 0.04, 2)), "sy": 320 / 96 * (1 - mc.wave(f, 0.04, 2)),
                         "alpha": 0.7}
    bubble = mc.build_clip("Effects", [mc.Part("bubble", None, breathe)], "bubble", 48)
    for layer in bubble["layers"]:  # centred on the clip's origin
        for k in layer["keys"]:
            k.pop("x", None)
            k.pop("y", None)
        layer["keys"][0].update({"x": 0.0, "y": 0.0})
    mc.write(f"{OUT}/bubble", bubble)
    for item in ("bubble_star", "bubble_shell"):
        mc.write(f"{OUT}/{item}", mc.build_clip("Chapters/Whale", item_spin(item), item, 48))


# ---- the three films ----------------------------------------------------------

def opening():
    """Mother and baby swim in and play (the baby loops over her, both
    laugh), look around, and dive behind the coral and the seaweed; bubbles
    rise from where they hide."""
    n = 150
    film = Film(frames=n)
    Actor(film, "mom", 10, [(0, "Animals/Whale/swim", "loop"), (34, "Animals/Whale/idle", "loop"),
                            (54, f"{OUT}/mom_laugh", "loop"), (80, "Animals/Whale/idle", "loop"),
                            (100, "Animals/Whale/swim", "loop")], [
        (0, {"x": -12.0, "y": 1.6, "s": MOM_SCALE, "m": 1.0, "rot": 0.0}),
        (34, {"x": -1.0, "y": 1.8, "rot": 0.0}, "outSine"),
        (84, {"x": -1.0, "y": 1.6, "m": 1.0}),
        (88, {"m": -1.0}, "step"), (94, {"m": 1.0}, "step"),
        (100, {"x": -1.0, "y": 1.6, "rot": 0.0}),
        (112, {"x": 3.5, "y": 1.0, "rot": -12.0}, "inSine"),
        (126, {"x": MOM_HIDDEN[0], "y": MOM_HIDDEN[1], "rot": -16.0}, "outSine"),
        (132, {"rot": 0.0}),
    ])
    # The baby loops over its mother: up, across, down in front of her.
    baby_loop = [(38 + i * 2, {"x": -1.0 + 3.4 * math.cos(math.pi * (1 - i / 8)),
                               "y": 1.8 + 2.2 * math.sin(math.pi * i / 8),
                               "rot": 90.0 - 180 * i / 8}, "linear") for i in range(9)]
    Actor(film, "baby", 20, [(0, "Animals/Whale/baby_swim", "loop"), (56, f"{OUT}/baby_laugh", "loop"),
                              (80, "Animals/Whale/baby_idle", "loop"), (100, "Animals/Whale/baby_swim", "loop")], [
        (0, {"x": -15.0, "y": 0.6, "s": BABY_SCALE, "m": 1.0, "rot": 0.0}),
        (36, {"x": -4.4, "y": 1.8, "rot": 0.0}, "outSine"),
        *baby_loop,
        (58, {"x": 2.4, "y": 1.2, "rot": 0.0}, "outSine"),
        (58, {"m": -1.0}, "step"),
        (80, {"x": 2.2, "y": 1.0}),
        (86, {"m": 1.0}, "step"), (92, {"m": -1.0}, "step"),
        (100, {"x": 2.2, "y": 1.0, "rot": 0.0}),
        (114, {"x": -2.5, "y": 0.4, "rot": 10.0}, "inSine"),
        (130, {"x": BABY_HIDDEN[0], "y": BABY_HIDDEN[1], "rot": 18.0}, "outSine"),
        (134, {"rot": 0.0}),
    ])
    places(film)
    for name, x, y, start, size in (("b1", MOM_HIDDEN[0] + 0.8, -0.6, 132, 0.45),
                                    ("b2", MOM_HIDDEN[0] - 0.4, -0.6, 138, 0.32),
                                    ("b3", BABY_HIDDEN[0] - 0.5, -0.8, 135, 0.38),
                                    ("b4", BABY_HIDDEN[0] + 0.6, -0.8, 141, 0.28)):
        rising_bubble(film, name, x, y, start, size=size)
    film.write(f"{OUT}/cut_opening", "opening")


def found():
    """Found: both come out laughing, swim to the middle, meet nose to nose
    and the baby does a happy flip over its mother."""
    n = 120
    film = Film(frames=n)
    Actor(film, "mom", 10, [(0, f"{OUT}/mom_laugh", "loop"), (30, "Animals/Whale/swim", "loop"),
                            (54, f"{OUT}/mom_laugh", "loop")], [
        (0, {"x": MOM_FOUND[0], "y": MOM_FOUND[1], "s": MOM_SCALE, "m": -1.0}),
        (30, {"x": MOM_FOUND[0], "y": MOM_FOUND[1]}),
        (54, {"x": 2.3, "y": 1.6}),
        (80, {"y": 1.9}), (100, {"y": 1.6}),
        (n - 1, {"x": 2.3, "y": 1.7}),
    ])
    flip = [(64 + i * 2, {"x": -2.3 + 2.3 * (1 - math.cos(math.pi * i / 10)),
                          "y": 1.2 + 2.6 * math.sin(math.pi * i / 10),
                          "rot": 36.0 * i}, "linear") for i in range(11)]
    Actor(film, "baby", 20, [(0, f"{OUT}/baby_laugh", "loop"), (30, "Animals/Whale/baby_swim", "loop"),
                              (54, f"{OUT}/baby_laugh", "loop")], [
        (0, {"x": BABY_FOUND[0], "y": BABY_FOUND[1], "s": BABY_SCALE, "m": 1.0, "rot": 0.0}),
        (30, {"x": BABY_FOUND[0], "y": BABY_FOUND[1]}),
        (54, {"x": -2.3, "y": 1.2}),
        (64, {"x": -2.3, "y": 1.2, "rot": 0.0}),
        *flip,
        (84, {"x": 2.3, "y": 1.2, "rot": 0.0}, "step"),
        (86, {"x": -0.6, "y": 1.0, "rot": 0.0}),
        (n - 1, {"x": -0.6, "y": 1.1}),
    ])
    sparkles(film, 0.9, [(0.8, 3.2, 56), (-1.8, 3.4, 62), (3.4, 3.0, 70), (0.0, 4.0, 88), (-3.2, 2.6, 96),
                         (2.0, 3.8, 104)])
    places(film)
    film.write(f"{OUT}/cut_found", "found")


def goodbye():
    """After the song: the two swim in side by side, laugh, the mother puffs
    her spout, they wave with their fins and swim away to the right."""
    n = 150
    film = Film(frames=n)
    Actor(film, "mom", 10, [(0, "Animals/Whale/swim", "loop"), (40, f"{OUT}/mom_laugh", "loop"),
                            (70, "Animals/Whale/idle", "loop"), (104, "Animals/Whale/swim", "loop")], [
        (0, {"x": -12.5, "y": 0.6, "s": 1.0, "m": 1.0, "rot": 0.0}),
        (40, {"x": 1.0, "y": 0.8}, "outSine"),
        (104, {"x": 1.0, "y": 0.8, "rot": 0.0}),
        (118, {"x": 4.5, "y": 1.6, "rot": 10.0}, "inSine"),
        (n - 1, {"x": 13.5, "y": 2.4, "rot": 4.0}),
    ])
    Actor(film, "baby", 20, [(0, "Animals/Whale/baby_swim", "loop"), (42, f"{OUT}/baby_laugh", "loop"),
                              (72, "Animals/Whale/baby_idle", "loop"), (100, "Animals/Whale/baby_swim", "loop")], [
        (0, {"x": -16.0, "y": -0.8, "s": BABY_SCALE, "m": 1.0, "rot": 0.0}),
        (42, {"x": -3.0, "y": -0.9}, "outSine"),
        (72, {"x": -3.0, "y": -0.6}),
        (100, {"x": -3.0, "y": -0.8, "rot": 0.0}),
        (116, {"x": 1.0, "y": -0.2, "rot": 10.0}, "inSine"),
        (n - 1, {"x": 11.5, "y": 0.8, "rot": 4.0}),
    ])
    sparkles(film, 0.8, [(2.8, 3.4, 48), (-1.0, 2.6, 56), (-4.2, 1.2, 64), (1.6, 4.0, 76)])
    for i, (x, y, start, size) in enumerate([(-6.0, -4.0, 10, 0.4), (5.0, -4.2, 30, 0.3), (-1.0, -4.4, 84, 0.36),
                                             (6.5, -3.8, 112, 0.42)]):
        rising_bubble(film, f"b{i}", x, y, start, size=size)
    film.write(f"{OUT}/cut_goodbye", "goodbye")


def main():
    own_clips()
    opening()
    found()
    goodbye()


if __name__ == "__main__":
    main()
