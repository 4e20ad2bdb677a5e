#!/usr/bin/env python3
"""Authoring helper: writes the crab chapter's clips into assets/clips/.

The crab's game clips use the lobby crab's own parts (Art/Animals/Crab), so
the chapter's crab is the lobby's crab. The companions' parts are in
Art/Chapters/Crab/Tamlo (the starfish) and Art/Chapters/Crab/Nubo (the
little octopus). The two films (film.py) play those clips along keyed paths
over the beach drawn as props; the game clips are written first.

Not part of the build: run it after moving parts or changing a motion, and
commit the JSON it writes.  Usage: tools/clipgen/crab_clips.py [repo root]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from film import Film  # noqa: E402
from make_clips import Part, build_clip, wave, write  # noqa: E402

CRAB = "Animals/Crab"
TAMLO = "Chapters/Crab/Tamlo"
NUBO = "Chapters/Crab/Nubo"
SNAP = 8
WALK = 24
SLICE = 12
FINISH = 48


def hop(f, n, height, hops=1):
    """A bounce: 0 on the ground, `height` at the top of each of `hops` hops."""
    return height * abs(math.sin(math.pi * hops * f / n))


def snap(f, side):
    """The claw of a snap: up and out fast, a pinch, back down."""
    if f <= 3:
        a = -60 * f / 3
    elif f <= 5:
        a = -60 + 18 * (f - 3) / 2
    else:
        a = -42 * (1 - (f - 5) / (SNAP - 1 - 5))
    return a if side == "l" else -a


def crab_snap(side):
    lean = 4 if side == "l" else -4
    sign = 1 if side == "l" else -1
    return [
        Part("legs", "body", lambda f: {"y": wave(f, 0.02, 1, 0, SNAP)}),
        Part("eyes", "body", lambda f: {"rot": lean * math.sin(math.pi * f / (SNAP - 1))}),
        Part("body", None, lambda f: {"rot": lean * math.sin(math.pi * f / (SNAP - 1)),
                                      "y": hop(f, SNAP - 1, 0.08)}),
        Part("claw_l", "body", lambda f: {"rot": snap(f, "l") if side == "l" else -6 * sign * math.sin(math.pi * f / (SNAP - 1))}),
        Part("claw_r", "body", lambda f: {"rot": snap(f, "r") if side == "r" else -6 * sign * math.sin(math.pi * f / (SNAP - 1))}),
    ]


def crab_walk():
    return [
        Part("legs", "body", lambda f: {"x": wave(f, 0.05, 2, 0, WALK), "sy": 1 + wave(f, 0.06, 4, 0, WALK)}),
        Part("eyes", "body", lambda f: {"rot": wave(f, 4, 2, 0.25, WALK)}),
        Part("eyes_closed", "eyes", frames=[18, 19, 20]),
        Part("body", None, lambda f: {"y": hop(f, WALK, 0.07, 4), "rot": wave(f, 2.5, 2, 0, WALK)}),
        Part("claw_l", "body", lambda f: {"rot": wave(f, 8, 2, 0, WALK)}),
        Part("claw_r", "body", lambda f: {"rot": wave(f, 8, 2, 0.5, WALK)}),
    ]


def crab_slice():
    # Both claws snap shut twice: the tongs at work.
    return [
        Part("legs", "body", lambda f: {"sy": 1 + wave(f, 0.04, 2, 0, SLICE)}),
        Part("eyes", "body", lambda f: {"y": wave(f, 0.03, 2, 0, SLICE)}),
        Part("body", None, lambda f: {"y": hop(f, SLICE, 0.05, 2)}),
        Part("claw_l", "body", lambda f: {"rot": -14 - wave(f, 22, 2, 0, SLICE)}),
        Part("claw_r", "body", lambda f: {"rot": 14 + wave(f, 22, 2, 0, SLICE)}),
    ]


def crab_finish():
    return [
        Part("legs", "body", lambda f: {"sy": 1 - 0.08 * math.cos(2 * math.pi * 2 * f / FINISH)}),
        Part("eyes", "body", lambda f: {"rot": wave(f, 6, 2, 0, FINISH)}),
        Part("eyes_closed", "eyes", frames=[36, 37, 38, 39]),
        Part("body", None, lambda f: {"y": hop(f, FINISH, 0.35, 2), "rot": wave(f, 3, 2, 0.25, FINISH)}),
        Part("claw_l", "body", lambda f: {"rot": -30 + wave(f, 16, 4, 0, FINISH)}),
        Part("claw_r", "body", lambda f: {"rot": 30 - wave(f, 16, 4, 0, FINISH)}),
    ]


def tamlo_walk():
    # A starfish waddles on two arms: a rock from side to side and a bob.
    return [
        Part("body", None, lambda f: {"rot": wave(f, 9, 2, 0, WALK), "y": hop(f, WALK, 0.1, 4)}),
        Part("eyes_closed", "body", frames=[16, 17, 18]),
    ]


def tamlo_finish():
    return [
        Part("body", None, lambda f: {"y": hop(f, FINISH, 0.45, 2),
                                      "rot": -360 * min(1.0, max(0.0, (f - 24) / 20)),
                                      "sx": 1 + wave(f, 0.05, 2, 0.25, FINISH),
                                      "sy": 1 - wave(f, 0.05, 2, 0.25, FINISH)}),
        Part("eyes_closed", "body", frames=list(range(6, 20))),
    ]


def nubo_walk():
    return [
        Part("legs", None, lambda f: {"sx": 1 + wave(f, 0.1, 2, 0, WALK), "sy": 1 - wave(f, 0.06, 2, 0, WALK)}),
        Part("head", "legs", lambda f: {"y": hop(f, WALK, 0.08, 2), "rot": wave(f, 4, 1, 0, WALK)}),
        Part("eyes_closed", "head", frames=[10, 11, 12]),
    ]


def nubo_finish():
    return [
        Part("legs", None, lambda f: {"y": hop(f, FINISH, 0.4, 2), "sx": 1 + 0.12 * abs(math.sin(math.pi * 2 * f / FINISH))}),
        Part("head", "legs", lambda f: {"rot": wave(f, 8, 2, 0, FINISH), "sy": 1 + wave(f, 0.04, 4, 0, FINISH)}),
        Part("eyes_closed", "head", frames=list(range(8, 40))),
    ]


def loop_clip(folder, parts, name, frames):
    return build_clip(folder, parts, name, frames)


def simple(parts, layers, frames, name, rate=24):
    return {"frameRate": rate, "frameCount": frames, "parts": parts, "layers": layers, "frames": None,
            "sequences": [{"name": name, "from": 0, "to": frames - 1}]}


def chapter_effects():
    # The shore foam laps up and back; a tile of the wave layer plays it, so
    # copies of the tile join in step and the foreground wave can follow.
    write("Chapters/Crab/shore_foam", simple(
        {"foam": "Art/Chapters/Crab/shore_foam"},
        [{"part": "foam", "order": 0, "keys": [
            {"f": 0, "x": 0, "y": 0},
            {"f": 24, "y": 0.16, "ease": "inOutSine"},
            {"f": 47, "y": 0, "ease": "inOutSine"}]}], 48, "foam"))
    # The big wave of the ending: rolls up over the beach and draws back.
    write("Chapters/Crab/big_wave", simple(
        {"wave": "Art/Chapters/Crab/big_wave"},
        [{"part": "wave", "order": 0, "keys": [
            {"f": 0, "x": 4, "y": -11.5},
            {"f": 14, "x": 0, "y": -2.5, "ease": "outQuad"},
            {"f": 22, "y": -2.0},
            {"f": 35, "x": -3, "y": -12, "ease": "inQuad"}]}], 36, "wave"))
    # The cut: two white slashes cross and a spark pops. The first frame is
    # transparent: the clip waits on it until a cut plays it.
    write("Chapters/Crab/slice_fx", simple(
        {"a": "Art/Chapters/Crab/slice", "b": "Art/Chapters/Crab/slice", "spark": "Art/Effects/sparkle"},
        [{"part": "a", "order": 0, "keys": [
            {"f": 0, "x": -0.3, "y": 0.3, "sx": 0.3, "sy": 0.3, "alpha": 0},
            {"f": 1, "alpha": 1, "ease": "step"},
            {"f": 4, "x": 0, "y": 0, "sx": 1.1, "sy": 1.1, "ease": "outQuad"},
            {"f": 9, "sx": 1.3, "sy": 1.3, "alpha": 0}]},
         {"part": "b", "order": 1, "keys": [
            {"f": 1, "x": 0.3, "y": 0.3, "rot": 90, "sx": 0.3, "sy": 0.3},
            {"f": 5, "x": 0, "y": 0, "sx": 1.0, "sy": 1.0, "ease": "outQuad"},
            {"f": 9, "sx": 1.2, "sy": 1.2, "alpha": 0}]},
         {"part": "spark", "order": 2, "keys": [
            {"f": 2, "x": 0.5, "y": 0.6, "sx": 0.1, "sy": 0.1},
            {"f": 6, "sx": 0.9, "sy": 0.9, "rot": 30, "ease": "outBack"},
            {"f": 9, "sx": 0.0, "sy": 0.0, "rot": 60}]}], 10, "slice"))


# ---- films (tools/clipgen/film.py) -------------------------------------------

def beach(film):
    """The beach behind a film: sky, water's edge and sand, clouds drifting."""
    film.prop("sky", "Art/Chapters/Crab/bg_sky", order=0).key(0, x=0, y=-5)
    film.prop("waves", "Art/Chapters/Crab/bg_waves", order=1).key(0, x=0, y=-0.2)
    film.prop("sand", "Art/Chapters/Crab/bg_sand", order=2).key(0, x=0, y=-5)
    film.prop("clouds", "Art/Chapters/Crab/bg_clouds", order=3).key(0, x=0, y=2.2).key(film.frames - 1, x=-1.2)


CUT01 = 132
SHUTTER_FRAME = 84


def cut_scene_01():
    """The chapter's opening: the crab scuttles onto the beach, the starfish
    is waiting with a camera, the crab strikes a pose, click (the shutter at
    SHUTTER_FRAME, the frame event), a flash, and bubbles float up: the
    bubble game follows."""
    film = Film(frames=CUT01)
    beach(film)
    crab = film.actor("crab", order=10)
    crab.play(0, "Animals/Crab/walk").play(48, "Animals/Crab/idle").play(66, "Animals/Crab/finish")
    crab.play(100, "Animals/Crab/idle")
    crab.key(0, x=-12, y=-2.6, s=0.7).key(48, x=-2.2, ease="inOutSine")
    tamlo = film.actor("tamlo", order=11)
    tamlo.play(0, "Chapters/Crab/tamlo_walk").play(96, "Chapters/Crab/tamlo_finish")
    tamlo.key(0, x=4.2, y=-2.5, s=0.75, flip=True)
    camera = film.prop("camera", "Art/Chapters/Crab/camera", order=15)
    camera.key(0, x=3.0, y=-2.2, s=0.9, rot=-8).key(70, rot=-8)
    camera.key(80, x=2.9, y=-2.0, rot=0, ease="outQuad").key(SHUTTER_FRAME, s=0.8)
    camera.key(SHUTTER_FRAME + 3, s=0.95, ease="outBack").key(100, x=3.0, y=-2.2, rot=-8, s=0.9)
    # A white flash over the whole screen (the sprite is half a unit).
    flash = film.prop("flash", "Art/Chapters/Crab/flash", order=30)
    flash.key(0, x=0, y=0, s=40, alpha=0).key(SHUTTER_FRAME, alpha=0)
    flash.key(SHUTTER_FRAME + 2, alpha=0.85).key(SHUTTER_FRAME + 10, alpha=0, ease="outQuad")
    for i, (x, start) in enumerate([(-4.5, 100), (-1.0, 104), (2.0, 108), (-2.8, 112), (0.8, 116), (4.8, 110)]):
        bubble = film.prop(f"bubble{i}", f"Art/Chapters/Crab/bubble_{i % 4}", order=20)
        bubble.key(0, x=x, y=-3.0, s=0.2, alpha=0).key(start, alpha=0)
        bubble.key(start + 6, s=0.6, alpha=1, ease="outBack")
        bubble.key(CUT01 - 1, x=x + 0.4 * math.sin(i), y=2.0 + 0.3 * i, ease="outSine")
    film.write("Chapters/Crab/cutscene01", "cutscene01")


CLOSE = 120


def closing():
    """The chapter's close: the clean beach, the three friends hop in a
    row and wave, sparkles over them, and they hop off to the right."""
    film = Film(frames=CLOSE)
    beach(film)
    tamlo = film.actor("tamlo", order=10)
    tamlo.play(0, "Chapters/Crab/tamlo_finish").play(90, "Chapters/Crab/tamlo_walk")
    tamlo.key(0, x=-4.6, y=-2.2, s=0.7).key(90, x=-4.6).key(119, x=8.0, ease="inOutSine")
    crab = film.actor("crab", order=11)
    crab.play(0, "Animals/Crab/finish").play(96, "Animals/Crab/walk")
    crab.key(0, x=0, y=-2.4, s=0.7).key(96, x=0).key(119, x=12.0, ease="inOutSine")
    nubo = film.actor("nubo", order=12)
    nubo.play(0, "Chapters/Crab/nubo_finish").play(93, "Chapters/Crab/nubo_walk")
    nubo.key(0, x=4.4, y=-1.9, s=0.75, flip=True).key(93, x=4.4, flip=False, ease="step")
    nubo.key(119, x=14.0, ease="inOutSine")
    for i, (x, y, f0) in enumerate([(-3.0, 1.4, 10), (2.6, 1.8, 22), (0.0, 2.6, 34), (-5.0, 2.2, 46),
                                    (5.2, 1.2, 58), (1.0, 0.8, 70)]):
        spark = film.prop(f"spark{i}", "Art/Effects/sparkle", order=25)
        spark.key(0, x=x, y=y, s=0.1, alpha=0).key(f0, alpha=0).key(f0 + 1, alpha=1, ease="step")
        spark.key(f0 + 6, s=1.3, rot=30, ease="outBack").key(f0 + 14, s=0.0, rot=60, ease="inSine")
    film.write("Chapters/Crab/closing", "closing")


def main():
    write("Animals/Crab/snap_left", loop_clip(CRAB, crab_snap("l"), "left", SNAP))
    write("Animals/Crab/snap_right", loop_clip(CRAB, crab_snap("r"), "right", SNAP))
    write("Animals/Crab/walk", loop_clip(CRAB, crab_walk(), "walk", WALK))
    write("Animals/Crab/slice", loop_clip(CRAB, crab_slice(), "slice", SLICE))
    write("Animals/Crab/finish", loop_clip(CRAB, crab_finish(), "finish", FINISH))
    write("Chapters/Crab/tamlo_walk", loop_clip(TAMLO, tamlo_walk(), "walk", WALK))
    write("Chapters/Crab/tamlo_finish", loop_clip(TAMLO, tamlo_finish(), "finish", FINISH))
    write("Chapters/Crab/nubo_walk", loop_clip(NUBO, nubo_walk(), "walk", WALK))
    write("Chapters/Crab/nubo_finish", loop_clip(NUBO, nubo_finish(), "finish", FINISH))
    chapter_effects()
    cut_scene_01()
    closing()


if __name__ == "__main__":
    main()
