#!/usr/bin/env python3
"""The fish chapter's art, clips, films and jigsaw cut.

Writes, from the lobby fish's parts and the shapes below:
- six family looks (assets/art/Chapters/Fish/Family/<look>/): the lobby
  fish's parts recoloured, so the family reads as one with Zuri;
- each look's swim clip (Chapters/Fish/Family/<look>/swim), facing left
  (the catch and search games turn a left-facing look along its path);
- the jigsaw cut for a 600 x 600 picture, 3 x 3 (Art/Chapters/Fish/Jigsaw/):
  a mask with tabs and a border per piece (pivot on the piece's cell centre,
  100 pixels per unit), the outline of all cuts, and the record the scene
  loads (content/scenes/fish/fish_jigsaw_cut.cpp: names, size, offsets);
- the family picture the jigsaw shows (Art/Chapters/Fish/family_picture);
- the films: the opening, the closing and the bubble transition.

Not part of the build: run it after changing a shape or a motion and commit
what it writes. Usage: tools/clipgen/fish_clips.py
"""
import math
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_clips  # noqa: E402
from make_clips import Part, wave  # noqa: E402
from film import Film  # noqa: E402

ROOT = make_clips.ROOT
ART = make_clips.ART
FISH_ART = os.path.join(ART, "Chapters", "Fish")

INK = "#1F3550"
# body, fins, highlight
LOOKS = {
    "coral": ("#FF9FB2", "#FF6F8E", "#FFD0DA"),
    "sky": ("#6EC6FF", "#3D8BFF", "#C2E8FF"),
    "mint": ("#7FE0B0", "#2FBF8F", "#C9F4DF"),
    "lilac": ("#C9A4FF", "#9B6BFF", "#E6D9FF"),
    "lemon": ("#FFE066", "#FFB627", "#FFF3B8"),
    "peach": ("#FFB38A", "#FF8552", "#FFDCC8"),
}
PARTS = ["tail", "body", "fin", "eye", "eye_closed"]


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    print("wrote", os.path.relpath(path, ROOT))


def family_art():
    src = os.path.join(ART, "Animals", "Fish")
    for look, (body, fins, light) in LOOKS.items():
        for part in PARTS:
            text = open(os.path.join(src, part + ".svg"), encoding="utf-8").read()
            text = text.replace("#FFB627", "@BODY@").replace("#FF7B39", "@FINS@").replace("#FFD27A", "@LIGHT@")
            text = text.replace("@BODY@", body).replace("@FINS@", fins).replace("@LIGHT@", light)
            write_text(os.path.join(FISH_ART, "Family", look, part + ".svg"), text)
            side = os.path.join(src, part + ".sprite.json")
            if os.path.exists(side):
                write_text(os.path.join(FISH_ART, "Family", look, part + ".sprite.json"), open(side).read())


def mirrored(clip):
    """The clip facing the other way: x, rot and sx negated."""
    for layer in clip["layers"]:
        for i, k in enumerate(layer["keys"]):
            if "x" in k:
                k["x"] = make_clips.r(-k["x"])
            if "rot" in k:
                k["rot"] = make_clips.r(-k["rot"])
            if "sx" in k:
                k["sx"] = make_clips.r(-k["sx"])
            elif i == 0:
                k["sx"] = -1.0
    return clip


def family_clips():
    for n, look in enumerate(LOOKS):
        phase = n * 0.13
        parts = [
            Part("tail", "body", lambda f, p=phase: {"rot": wave(f, 18, 4, p)}),
            Part("body", None, lambda f, p=phase: {"y": wave(f, 0.06, 2, p), "rot": wave(f, 2, 2, p + 0.25)}),
            Part("fin", "body", lambda f, p=phase: {"rot": wave(f, 18, 4, p + 0.25)}),
            Part("eye", "body"),
            Part("eye_closed", "body", frames=[30 + n % 3, 31 + n % 3, 32 + n % 3]),
        ]
        clip = make_clips.build_clip(f"Chapters/Fish/Family/{look}", parts, name="swim")
        make_clips.write(f"Chapters/Fish/Family/{look}/swim", mirrored(clip))


# --- the jigsaw -----------------------------------------------------------

PICTURE = 600
CELL = PICTURE // 3
MARGIN = 56
MASK = CELL + 2 * MARGIN
# Tabs of the inner edges: +1 the knob belongs to the piece above (left),
# -1 to the piece below (right). Mixed so no piece is all knobs or blanks.
H_TABS = [[1, -1, 1], [-1, 1, -1]]  # between rows r and r+1, per column
V_TABS = [[-1, 1], [1, -1], [-1, 1]]  # between columns c and c+1, per row


def knob(steps=20):
    """The edge curve (u along 0..CELL, v out of the piece), knob outward."""
    pts = [(0, 0), (CELL * 0.42, 0), (CELL * 0.45, 8)]
    cx, cy, rad = CELL * 0.5, 28.0, 20.0
    a0 = math.atan2(8 - cy, CELL * 0.45 - cx)
    a1 = math.atan2(8 - cy, CELL * 0.55 - cx) - 2 * math.pi
    for i in range(1, steps):
        a = a0 + (a1 - a0) * i / steps
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    pts += [(CELL * 0.55, 8), (CELL * 0.58, 0), (CELL, 0)]
    return pts


def piece_outline(c, r):
    """The piece's outline around its cell centre (SVG units, y down)."""
    h = CELL / 2
    edges = []  # (from, to, outward normal, sign)
    top = 0 if r == 0 else -H_TABS[r - 1][c]
    right = 0 if c == 2 else V_TABS[r][c]
    bottom = 0 if r == 2 else H_TABS[r][c]
    left = 0 if c == 0 else -V_TABS[r][c - 1]
    edges.append(((-h, -h), (h, -h), (0, -1), top))
    edges.append(((h, -h), (h, h), (1, 0), right))
    edges.append(((h, h), (-h, h), (0, 1), bottom))
    edges.append(((-h, h), (-h, -h), (-1, 0), left))
    pts = []
    for (ax, ay), (bx, by), (nx, ny), s in edges:
        dx, dy = (bx - ax) / CELL, (by - ay) / CELL
        curve = knob() if s else [(0, 0), (CELL, 0)]
        for u, v in curve[:-1]:
            pts.append((ax + u * dx + v * s * nx, ay + u * dy + v * s * ny))
    return "M " + " L ".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z"


def jigsaw():
    out = os.path.join(FISH_ART, "Jigsaw")
    side = '{ "pivot": [0.5, 0.5], "pixelsPerUnit": 100 }\n'
    lines = []
    for r in range(3):
        for c in range(3):
            i = r * 3 + c
            d = piece_outline(c, r)
            box = f'viewBox="{-MASK / 2} {-MASK / 2} {MASK} {MASK}" width="{MASK}" height="{MASK}"'
            write_text(os.path.join(out, f"mask_{i}.svg"),
                       f'<svg xmlns="http://www.w3.org/2000/svg" {box}>\n  <path d="{d}" fill="#FFFFFF"/>\n</svg>\n')
            write_text(os.path.join(out, f"mask_{i}.sprite.json"), side)
            write_text(os.path.join(out, f"border_{i}.svg"),
                       f'<svg xmlns="http://www.w3.org/2000/svg" {box}>\n  <path d="{d}" fill="none" '
                       f'stroke="#FFFFFF" stroke-width="9" stroke-linejoin="round"/>\n  <path d="{d}" fill="none" '
                       f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n</svg>\n')
            write_text(os.path.join(out, f"border_{i}.sprite.json"), side)
            cx, cy = (c - 1) * CELL, (r - 1) * CELL
            lines.append(f'  <path transform="translate({cx},{cy})" d="{d}"/>')
    write_text(os.path.join(out, "puzzle_line.svg"),
               f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{-PICTURE / 2} {-PICTURE / 2} {PICTURE} {PICTURE}" '
               f'width="{PICTURE}" height="{PICTURE}">\n <g fill="none" stroke="#FFFFFF" stroke-opacity="0.75" '
               f'stroke-width="5" stroke-dasharray="14 10" stroke-linecap="round">\n' + "\n".join(lines) + "\n </g>\n</svg>\n")
    write_text(os.path.join(out, "puzzle_line.sprite.json"), side)
    cut_record()


def cut_record():
    offsets = []
    for i in range(9):
        c, r = i % 3, i // 3
        offsets.append(f"{{{(c - 1) * CELL / 100:.1f}f, {-(r - 1) * CELL / 100:.1f}f}}")
    masks = ",\n".join(f'      "Art/Chapters/Fish/Jigsaw/mask_{i}"' for i in range(9))
    borders = ",\n".join(f'      "Art/Chapters/Fish/Jigsaw/border_{i}"' for i in range(9))
    text = f'''// Written by tools/clipgen/fish_clips.py with the cut's art; run it again
// rather than editing this file.
#include "content/scenes/fish/fish_jigsaw_cut.h"

#include <string>
#include <vector>

#include "eng/scene/resources.h"

namespace nautilo::content {{

std::shared_ptr<const JigsawData> FishJigsawCut() {{
  auto cut = std::make_shared<JigsawData>();
  cut->name = "{FISH_CUT_NAME}";
  cut->puzzleImgPixelSize = {{{PICTURE}, {PICTURE}}};
  cut->piecesCount = {{3, 3}};
  cut->puzzleLine = eng::Resources::Load<eng::Sprite>("Art/Chapters/Fish/Jigsaw/puzzle_line");
  const std::vector<std::string> masks = {{
{masks}}};
  const std::vector<std::string> borders = {{
{borders}}};
  for (const std::string& path : masks) cut->piecesMask.push_back(eng::Resources::Load<eng::Sprite>(path));
  for (const std::string& path : borders) cut->piecesBorder.push_back(eng::Resources::Load<eng::Sprite>(path));
  cut->piecesOffset = {{{", ".join(offsets)}}};
  return cut;
}}

}}  // namespace nautilo::content
'''
    path = os.path.join(ROOT, "content", "scenes", "fish", "fish_jigsaw_cut.cpp")
    write_text(path, text)
    # In the house format, so a run leaves no diff (scripts/lint.sh format).
    formatter = shutil.which("clang-format-14")
    if formatter:
        subprocess.run([formatter, "-i", "--style=file", path], check=True, cwd=ROOT)


FISH_CUT_NAME = "fish_family_600_3x3"


# --- the family picture ------------------------------------------------------

def part_svg(folder, part):
    text = open(os.path.join(ART, folder, part + ".svg"), encoding="utf-8").read()
    m = re.search(r'viewBox="([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)"', text)
    x, y, w, h = m.groups()
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    return f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}" overflow="visible">{inner}</svg>'


def fish_at(folder, x, y, scale, flip=False, rot=0):
    sx = -scale if flip else scale
    body = "".join(part_svg(folder, p) for p in ["tail", "body", "fin", "eye"])
    return f'<g transform="translate({x},{y}) rotate({rot}) scale({sx},{scale})">{body}</g>'


def family_picture():
    s = PICTURE
    fish = [
        fish_at("Animals/Fish", 300, 300, 0.62),
        fish_at("Chapters/Fish/Family/coral", 130, 150, 0.38, rot=-8),
        fish_at("Chapters/Fish/Family/sky", 470, 140, 0.38, flip=True, rot=6),
        fish_at("Chapters/Fish/Family/mint", 110, 420, 0.36, rot=6),
        fish_at("Chapters/Fish/Family/lilac", 490, 430, 0.36, flip=True, rot=-6),
        fish_at("Chapters/Fish/Family/lemon", 230, 500, 0.3, rot=-4),
        fish_at("Chapters/Fish/Family/peach", 380, 505, 0.3, flip=True, rot=4),
    ]
    bubbles = "".join(
        f'<circle cx="{x}" cy="{y}" r="{r}" fill="#D9F4FF" fill-opacity="0.55" stroke="#FFFFFF" stroke-width="3"/>'
        for x, y, r in [(60, 60, 14), (90, 250, 9), (540, 260, 12), (560, 60, 8), (300, 90, 10), (330, 60, 6)])
    hearts = "".join(
        f'<path transform="translate({x},{y}) scale({k})" d="M 0,12 C -22,-4 -14,-22 0,-10 C 14,-22 22,-4 0,12 Z" '
        f'fill="#FF8FA3" stroke="{INK}" stroke-width="3"/>' for x, y, k in [(230, 170, 1.1), (375, 175, 0.9), (300, 120, 1.3)])
    text = f'''<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}" viewBox="0 0 {s} {s}">
  <rect width="{s}" height="{s}" fill="#8EDCF9"/>
  <rect y="200" width="{s}" height="400" fill="#4DB4F2"/>
  <path d="M 0,200 C 100,180 200,220 300,200 C 400,180 500,220 600,200 L 600,260 L 0,260 Z" fill="#4DB4F2"/>
  <path d="M 0,560 C 120,530 220,545 300,538 C 400,530 480,550 600,530 L 600,600 L 0,600 Z" fill="#F6D9A0" stroke="#C9A46A" stroke-width="6"/>
  <path d="M 40,600 C 20,540 60,500 35,450 C 60,480 80,540 70,600 Z" fill="#3DBB6E" stroke="#1C6B3C" stroke-width="6" stroke-linejoin="round"/>
  <path d="M 560,600 C 540,530 590,490 565,430 C 595,470 600,540 590,600 Z" fill="#2A9A57" stroke="#1C6B3C" stroke-width="6" stroke-linejoin="round"/>
  <circle cx="480" cy="570" r="26" fill="#FF9FB2" stroke="#D9778B" stroke-width="6"/>
  <circle cx="140" cy="575" r="20" fill="#FFB347" stroke="#D98F2E" stroke-width="6"/>
  {bubbles}
  {hearts}
  {"".join(fish)}
  <rect x="4" y="4" width="{s - 8}" height="{s - 8}" rx="24" fill="none" stroke="#FFFFFF" stroke-width="8"/>
</svg>
'''
    write_text(os.path.join(FISH_ART, "family_picture.svg"), text)
    write_text(os.path.join(FISH_ART, "family_picture.sprite.json"), '{ "pivot": [0.5, 0.5], "pixelsPerUnit": 100 }\n')


# --- the films ------------------------------------------------------------------

FAMILY = list(LOOKS)


def opening():
    """Zuri swims in, her family plays around her, then darts off to hide."""
    film = Film(frames=120)
    film.prop("reef_left", "Art/Chapters/Fish/hide_coral", order=30).key(0, x=-5.5, y=-3.2, s=1.1)
    film.prop("reef_right", "Art/Chapters/Fish/hide_anemone", order=30).key(0, x=5.2, y=-3.3, s=1.1)
    zuri = film.actor("zuri", order=20)
    zuri.play(0, "Animals/Fish/idle")
    zuri.key(0, x=-11, y=0.6, s=0.9).key(40, x=-1.2, y=0.4, ease="outQuad").key(70, x=-0.8, y=0.7, ease="inOutSine")
    zuri.key(100, x=-0.5, y=0.3, ease="inOutSine").key(119, x=-0.2, y=0.5, ease="inOutSine")
    for n, look in enumerate(FAMILY):
        kid = film.actor(look, order=10 + n)
        kid.play(0, f"Chapters/Fish/Family/{look}/swim")
        y0 = 2.8 - n * 1.05
        side = 1 if n % 2 == 0 else -1
        # Left-facing looks: flip when swimming right.
        kid.key(0, x=-9 - n * 0.8, y=y0, s=0.42, flip=True)
        kid.key(45, x=1.5 + n * 0.9, y=y0 + 0.3 * side, ease="outSine")
        kid.key(62, x=2.0 + n * 0.9, y=y0 - 0.2 * side, ease="inOutSine")
        hide_x = -5.5 if n % 2 == 0 else 5.2
        kid.key(64, flip=hide_x > 2.0 + n * 0.9)
        kid.key(95, x=hide_x + 0.3 * side, y=-3.0, s=0.3, ease="inQuad")
        kid.key(100, alpha=0)
    film.write("Chapters/Fish/opening")


def closing():
    """The family gathers round Zuri, they bounce for joy and swim off together."""
    film = Film(frames=120)
    zuri = film.actor("zuri", order=20)
    zuri.play(0, "Animals/Fish/idle")
    zuri.key(0, x=0, y=0.2, s=1.0).key(60, y=0.5, ease="inOutSine").key(80, y=0.1, ease="inOutSine")
    zuri.key(119, x=11, y=0.8, ease="inQuad")
    for n, look in enumerate(FAMILY):
        kid = film.actor(look, order=10 + n)
        kid.play(0, f"Chapters/Fish/Family/{look}/swim")
        a = 2 * math.pi * n / len(FAMILY)
        from_left = n % 2 == 0
        x0 = -10 if from_left else 10
        gx, gy = 2.6 * math.cos(a), 0.3 + 2.0 * math.sin(a)
        kid.key(0, x=x0, y=gy, s=0.45, flip=from_left)
        kid.key(40 + n * 3, x=gx, y=gy, ease="outQuad")
        kid.key(70, y=gy + 0.35, ease="inOutSine").key(80, y=gy, flip=True, ease="inOutSine")
        kid.key(119, x=gx + 11, y=gy + 0.4, ease="inQuad")
    film.write("Chapters/Fish/closing")


def bubble_transition():
    """A curtain of bubbles rising over the whole screen (plays once)."""
    film = Film(frames=36)
    import random
    rnd = random.Random(19)
    for i in range(46):
        x = -9.5 + 19 * (i / 45) + rnd.uniform(-0.4, 0.4)
        s = rnd.uniform(0.9, 2.0)
        start = rnd.randint(0, 10)
        b = film.prop(f"b{i}", "Art/Chapters/Fish/bubble", order=i)
        b.key(0, x=x, y=-7.5, s=s, alpha=0.0).key(start, alpha=1.0)
        b.key(start + 24, x=x + rnd.uniform(-0.6, 0.6), y=7.5, ease="inQuad")
    film.write("Chapters/Fish/bubbles")


def main():
    family_art()
    family_clips()
    jigsaw()
    family_picture()
    opening()
    closing()
    bubble_transition()


if __name__ == "__main__":
    main()
