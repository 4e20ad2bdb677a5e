#!/usr/bin/env python3
"""Authoring helper: writes the seal chapter's clips into assets/clips/ from
the part SVGs' own layout (see make_clips.py): the seal family (dad, mom with
her bow, baby) idling, jumping, rolling and cheering, the crabs walking,
dancing and snapping, the jump game's shadow and the rhythm game's ball.

Not part of the build: run it after changing a part or a motion, and commit
the JSON it writes.  Usage: tools/clipgen/seal_clips.py [repo root]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_clips  # noqa: E402
from film import Film  # noqa: E402
from make_clips import BLINK, Part, build_clip, wave, write  # noqa: E402

if len(sys.argv) > 1:
    make_clips.ROOT = sys.argv[1]
    make_clips.ART = os.path.join(sys.argv[1], "assets", "art")
    make_clips.CLIPS = os.path.join(sys.argv[1], "assets", "clips")

SEAL = "Animals/Seal"
CRAB = "Animals/Crab"
# Each member of the family: its scale and the extra parts it wears.
FAMILY = {"dad": (1.0, ["ball"]), "mom": (0.85, ["bow"]), "baby": (0.62, [])}
JUMP = 24
ROLL = 24
CHEER = 48


def seal(scale, extras, body, flippers, tail=None, eyes_closed=None, extra_motion=None):
    """The seal's parts in drawing order, the body carrying the family scale."""
    def scaled(f):
        m = dict(body(f))
        m["sx"] = m.get("sx", 1.0) * scale
        m["sy"] = m.get("sy", 1.0) * scale
        return m
    parts = [
        Part("tail", "body", tail or (lambda f: {"rot": wave(f, 3, 1)})),
        Part("body", None, scaled),
        Part("flipper_l", "body", lambda f: {"rot": flippers(f)}),
        Part("flipper_r", "body", lambda f: {"rot": -flippers(f)}),
        Part("eyes", "body"),
        Part("eyes_closed", "body", frames=eyes_closed if eyes_closed is not None else BLINK),
    ]
    for extra in extras:
        parts.append(Part(extra, "body", extra_motion or (lambda f: {})))
    return [p for p in parts if p.frames != []]


def seal_idle(scale, extras):
    return seal(scale, extras,
                lambda f: {"y": wave(f, 0.04), "rot": wave(f, 2, 1, 0.25)},
                lambda f: wave(f, 10, 2),
                extra_motion=lambda f: {"y": 0.04 + wave(f, 0.05, 1, 0.15), "rot": wave(f, 8, 1)})


def seal_jump(scale, extras):
    # Crouch, spring (stretched, flippers up, happy eyes), land soft.
    def body(f):
        t = f / (JUMP - 1)
        if t < 0.15:
            k = t / 0.15
            return {"sx": 1 + 0.12 * k, "sy": 1 - 0.15 * k}
        if t < 0.8:
            k = (t - 0.15) / 0.65
            return {"sx": 0.95 + 0.05 * k, "sy": 1.08 - 0.08 * k, "rot": wave(f, 4, 1, 0, JUMP)}
        return {"sx": 1.05, "sy": 0.95}
    return seal(scale, extras, body, lambda f: 35 * math.sin(math.pi * min(1.0, f / (JUMP * 0.6))),
                eyes_closed=list(range(4, 18)),
                extra_motion=lambda f: {"y": 0.25 * math.sin(math.pi * f / (JUMP - 1))})


def seal_roll(scale, extras):
    # A ball-like tumble: one turn a loop, clockwise (rolling to the right).
    return seal(scale, extras, lambda f: {"rot": -360.0 * f / ROLL}, lambda f: 20,
                tail=lambda f: {"rot": 0}, eyes_closed=[])


def seal_cheer(scale, extras):
    # Arrived: little hops with clapping flippers and happy eyes.
    return seal(scale, extras,
                lambda f: {"y": abs(wave(f, 0.35, 2, 0, CHEER)), "rot": wave(f, 5, 1, 0, CHEER)},
                lambda f: 30 + wave(f, 25, 4, 0, CHEER),
                eyes_closed=list(range(0, CHEER)),
                extra_motion=lambda f: {"y": 0.1 + abs(wave(f, 0.15, 2, 0.1, CHEER))})


def crab(body, claws, legs=None, eyes_closed=None):
    parts = [
        Part("legs", "body", legs or (lambda f: {"y": wave(f, 0.015, 2, 0.5)})),
        Part("eyes", "body", lambda f: {"y": wave(f, 0.03, 1, -0.15)}),
        Part("eyes_closed", "eyes", frames=eyes_closed if eyes_closed is not None else BLINK),
        Part("body", None, body),
        Part("claw_l", "body", lambda f: {"rot": claws(f)}),
        Part("claw_r", "body", lambda f: {"rot": -claws(f)}),
    ]
    return [p for p in parts if p.frames != []]


def main():
    for who, (scale, extras) in FAMILY.items():
        write(f"{SEAL}/{who}_idle", build_clip(SEAL, seal_idle(scale, extras), "idle"))
        write(f"{SEAL}/{who}_jump", build_clip(SEAL, seal_jump(scale, extras), "jump", JUMP))
        write(f"{SEAL}/{who}_roll", build_clip(SEAL, seal_roll(scale, extras), "roll", ROLL))
        write(f"{SEAL}/{who}_finish", build_clip(SEAL, seal_cheer(scale, extras), "finish", CHEER))
    walk = crab(lambda f: {"x": wave(f, 0.08, 2, 0, 24), "y": abs(wave(f, 0.05, 4, 0, 24))},
                lambda f: wave(f, 8, 2, 0, 24), legs=lambda f: {"x": wave(f, 0.05, 4, 0, 24)},
                eyes_closed=[14, 15, 16])
    write("Chapters/Seal/crab_walk", build_clip(CRAB, walk, "walk", 24))
    dance = crab(lambda f: {"rot": wave(f, 10, 2, 0, CHEER), "y": abs(wave(f, 0.2, 4, 0, CHEER))},
                 lambda f: 25 + wave(f, 25, 4, 0, CHEER), eyes_closed=list(range(0, CHEER)))
    write("Chapters/Seal/crab_finish", build_clip(CRAB, dance, "finish", CHEER))
    snap = crab(lambda f: {}, lambda f: 22 * abs(math.sin(math.pi * f / 6)), eyes_closed=[])
    write("Chapters/Seal/crab_snap", build_clip(CRAB, snap, "snap", 12))
    shadow = [Part("shadow", None, lambda f: {"sx": 1 + 0.15 * math.sin(math.pi * f / 11), "sy": 1})]
    write("Chapters/Seal/shadow", build_clip("Chapters/Seal", shadow, "land", 12))


def hop(actor, start, end, x0, x1, y, hops, height, ease="linear"):
    """Keys carrying an actor from x0 to x1 in `hops` little hops."""
    n = hops * 2
    for i in range(n + 1):
        f = start + (end - start) * i // n
        x = x0 + (x1 - x0) * i / n
        actor.key(f, x=x, y=y + (height if i % 2 else 0.0), ease="outQuad" if i % 2 else "inQuad")


def opening():
    # The family hops in along the beach to the sand castle; the castle's
    # crab peeks out, snaps, and ducks back in; the family looks on happily.
    film = Film(frames=132)
    film.prop("beach", "Art/Chapters/Seal/bg_beach", order=0).key(0, x=0, y=0)
    crab = film.actor("crab", order=4)
    crab.play(0, "Chapters/Seal/crab_snap")
    crab.key(0, x=4.6, y=-0.9, s=0.32).key(64, y=-0.9).key(74, y=0.3, ease="outBack")
    crab.key(104, y=0.3).key(114, y=-0.9, ease="inQuad")
    film.prop("castle", "Art/Chapters/Seal/sand_castle", order=5).key(0, x=4.6, y=-1.2, s=1.2)
    for name, who, order, y, lag in (("dad", "dad", 8, -2.6, 0), ("mom", "mom", 9, -2.9, 8), ("baby", "baby", 10, -3.2, 16)):
        a = film.actor(name, order=order)
        a.play(0, f"Animals/Seal/{who}_jump")
        a.play(60 + lag, f"Animals/Seal/{who}_idle")
        a.play(80, f"Animals/Seal/{who}_finish")
        x1 = {"dad": -1.2, "mom": -3.2, "baby": -5.0}[name]
        a.key(0, x=-11 - lag * 0.1, y=y, s=0.8)
        hop(a, lag, 60 + lag, -11 - lag * 0.1, x1, y, 4, 0.5)
    film.write("Chapters/Seal/opening")


def closing():
    # After the song: the family cheers in a row, dad's ball bounces from
    # nose to nose, the crab dances along, and everyone waves goodbye.
    film = Film(frames=144)
    film.prop("beach", "Art/Chapters/Seal/bg_beach", order=0).key(0, x=0, y=0)
    xs = {"mom": -3.4, "dad": 0.0, "baby": 3.2}
    for name, order, y, s in (("mom", 6, -2.2, 0.85), ("dad", 7, -2.0, 0.85), ("baby", 8, -2.6, 0.85)):
        a = film.actor(name, order=order)
        a.play(0, f"Animals/Seal/{name}_finish")
        a.key(0, x=xs[name], y=y, s=s)
        a.key(120, alpha=1).key(143, alpha=0, ease="inSine")
    ball = film.prop("ball", "Art/Animals/Seal/ball", order=12)
    ball.key(0, x=xs["mom"], y=0.9, s=0.85)
    for i, (a, b) in enumerate((("mom", "dad"), ("dad", "baby"), ("baby", "dad"), ("dad", "mom"))):
        f0 = 8 + i * 26
        ball.key(f0 + 13, x=(xs[a] + xs[b]) / 2, y=3.0, rot=90 * (i + 1), ease="outQuad")
        ball.key(f0 + 26, x=xs[b], y=0.9 if b != "baby" else 0.2, rot=180 * (i + 1), ease="inQuad")
    ball.key(120, alpha=1).key(143, alpha=0, ease="inSine")
    crab = film.actor("crab", order=10)
    crab.play(0, "Chapters/Seal/crab_finish")
    crab.key(0, x=11, y=-3.4, s=0.35).key(40, x=6.4, ease="outQuad")
    crab.key(120, alpha=1).key(143, alpha=0, ease="inSine")
    film.write("Chapters/Seal/closing")


def jump_ending():
    # The jump game won: the family hops for joy where they sat, and two
    # crabs dance in from the sides. Played once; its end ends the step.
    film = Film(frames=84)
    for name, x, scale in (("dad", -5.0, 0.78), ("baby", 0.0, 0.78), ("mom", 5.0, 0.78)):
        a = film.actor(name, order=10)
        a.play(0, f"Animals/Seal/{name}_finish")
        a.key(0, x=x, y=-2.0, s=scale, alpha=0).key(8, alpha=1, ease="outSine")
    for name, x0, x1 in (("crab_l", -11, -2.6), ("crab_r", 11, 2.6)):
        c = film.actor(name, order=12)
        c.play(0, "Chapters/Seal/crab_walk")
        c.play(36, "Chapters/Seal/crab_finish")
        c.key(0, x=x0, y=-3.4, s=0.32).key(36, x=x1, ease="outQuad")
    film.write("Chapters/Seal/jump_ending")


if __name__ == "__main__":
    main()
    jump_ending()
    opening()
    closing()
