#!/usr/bin/env python3
"""The adventure chapter's clips: the voyage submarine and its periscope, the
three window states of every animal the voyage meets, and the finale.

Not part of the build: run it after changing a motion or a lobby animal,
and commit the JSON it writes.  Usage: tools/clipgen/adventure_clips.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_clips as mc  # noqa: E402
from film import Film  # noqa: E402

# Object names of the animals (lower case) and their lobby folders.
ANIMALS = [("whale", "Whale"), ("shark", "Shark"), ("crab", "Crab"), ("turtle", "Turtle"),
           ("fish", "Fish"), ("blowfish", "Blowfish"), ("seal", "Seal"), ("penguin", "Penguin")]
# The ones drawn side-on, facing right: mirrored to swim left.
SWIMMERS = {"whale", "shark", "turtle", "fish", "blowfish"}
SCOPE = 30


def submarine():
    parts = {p.name: p for p in mc.animals()["Submarine"]}
    # The voyage look: the body keeps still (the scene bobs the whole
    # submarine), the propeller spins, the eyes blink; no periscope, which
    # only comes up when an animal is met.
    voyage = [
        mc.Part("propeller", "body", parts["propeller"].motion),
        mc.Part("body", None),
        mc.Part("eyes", "body"),
        mc.Part("eyes_closed", "body", frames=mc.BLINK),
    ]
    mc.write("Animals/Submarine/voyage", mc.build_clip("Animals/Submarine", voyage, "voyage"))

    def scope(f):
        if f == 0:
            return {"y": -0.45, "alpha": 0.0}
        if f <= 8:
            t = f / 8
            c = 1.70158
            u = t - 1
            e = 1 + (c + 1) * u ** 3 + c * u ** 2  # out-back: up with a little overshoot
            return {"y": -0.45 + 0.75 * e}
        if f <= 24:
            return {"y": 0.3, "rot": 12 * math.sin(2 * math.pi * (f - 8) / 16)}
        return {"y": 0.3}

    # Laid out on the body, which stays still; only the periscope is kept.
    clip = mc.build_clip("Animals/Submarine", [mc.Part("periscope", "body", scope), mc.Part("body", None)],
                         "scope", frames=SCOPE)
    clip["layers"] = [layer for layer in clip["layers"] if layer["part"] == "periscope"]
    clip["parts"] = {"periscope": clip["parts"]["periscope"]}
    mc.write("Animals/Submarine/scope", clip)


def states(name, folder):
    """state0 hello (a sway), state1 hop (two happy jumps), state2 twirl
    (a wiggle that grows and settles)."""
    idle = f"Animals/{folder}/idle"
    f0 = Film(frames=48)
    f0.actor(name).play(0, idle).key(0, rot=0).key(12, rot=4, ease="inOutSine").key(36, rot=-4, ease="inOutSine") \
        .key(47, rot=0, ease="inOutSine")
    f0.write(f"Chapters/Adventure/{name}_state0", "state0")

    f1 = Film(frames=36)
    hop = f1.actor(name).play(0, idle)
    for start in (0, 18):
        hop.key(start, y=0, s=1).key(start + 2, y=-0.08, s=0.96, ease="outQuad") \
            .key(start + 9, y=0.9, s=1.04, ease="outQuad").key(start + 16, y=0, s=1, ease="inQuad")
    hop.key(35, y=0, s=1)
    f1.write(f"Chapters/Adventure/{name}_state1", "state1")

    f2 = Film(frames=40)
    f2.actor(name).play(0, idle, rate=2).key(0, rot=0, s=1).key(6, rot=14, s=1.06, ease="outQuad") \
        .key(14, rot=-14, s=1.12, ease="inOutSine").key(22, rot=10, s=1.12, ease="inOutSine") \
        .key(30, rot=-6, s=1.06, ease="inOutSine").key(39, rot=0, s=1, ease="outQuad")
    f2.write(f"Chapters/Adventure/{name}_state2", "state2")


def finale():
    """Everyone met comes round the submarine to say goodbye (3 s)."""
    film = Film(frames=72)
    sub = film.actor("submarine", order=20)
    sub.play(0, "Animals/Submarine/idle").key(0, x=0, y=-0.4, s=0.0).key(8, s=0.75, ease="outBack")
    for f in range(8, 72, 8):
        sub.key(f + 4, y=-0.2, ease="inOutSine").key(min(f + 8, 71), y=-0.4, ease="inOutSine")
    for i, (name, folder) in enumerate(ANIMALS):
        a = 2 * math.pi * (i + 0.5) / len(ANIMALS)
        x, y = 6.2 * math.cos(a), -0.4 + 2.9 * math.sin(a)
        actor = film.actor(name, order=10 if y > -0.4 else 30)
        start = 4 + 4 * i
        actor.play(start, f"Animals/{folder}/idle").key(start, x=x, y=y, s=0.0, flip=(name in SWIMMERS and x > 0)) \
            .key(start + 10, s=0.5, ease="outBack")
        for f in range(start + 10, 72, 12):
            actor.key(min(f + 6, 71), y=y + 0.25, ease="inOutSine").key(min(f + 12, 71), y=y, ease="inOutSine")
    film.write("Chapters/Adventure/finale")


def dive():
    """The opening: the submarine dives into the sea to where the voyage
    starts, leaving bubbles (2.5 s)."""
    film = Film(frames=60)
    sub = film.actor("submarine", order=10)
    sub.play(0, "Animals/Submarine/voyage").key(0, x=-11, y=5.8, s=0.75, rot=-24) \
        .key(44, x=-4, y=-0.5, rot=4, ease="outQuad").key(56, rot=0, ease="inOutSine").key(59, rot=0)
    for i, (start, x, y) in enumerate([(6, -9.4, 4.2), (14, -7.8, 2.6), (22, -6.6, 1.3), (30, -5.6, 0.4)]):
        b = film.prop(f"bubble{i}", "Art/Effects/bubble", order=5)
        b.hide(0).show(start).key(start, x=x, y=y, s=0.5 + 0.15 * (i % 2), alpha=0.9) \
            .key(start + 26, x=x - 0.3, y=y + 2.2, alpha=0.0, ease="outSine")
    film.write("Chapters/Adventure/dive")


def main():
    submarine()
    dive()
    for name, folder in ANIMALS:
        states(name, folder)
    finale()


if __name__ == "__main__":
    main()
