#!/usr/bin/env python3
"""Authoring helper for the turtle chapter: writes the family's part SVGs
(grandpa, grandma, baby: the lobby turtle's parts in their own colours, with
grandpa's brows and beard and grandma's flower) into
assets/art/Chapters/Turtle/, the chapter's props and items, and their clips
into assets/clips/Chapters/Turtle/.

Not part of the build: run it after changing a part or a motion and commit
what it writes.  Usage: tools/clipgen/turtle_clips.py [repo root]
"""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_clips as mc  # noqa: E402

LOBBY = os.path.join(mc.ART, "Animals", "Turtle")
CHAPTER = os.path.join(mc.ART, "Chapters", "Turtle")
INK = "#1F3550"

FAMILY = {
    # shell, plates, middle plate, skin, skin spots, rim
    "Grandpa": ("#5A9C4A", "#2E6A33", "#6FAE5C", "#A6CB84", "#8BB36C", "#E6D59A"),
    "Grandma": ("#7DCB6A", "#4C9C50", "#92D67E", "#C2E890", "#A5D474", "#FFE0B0"),
    "Baby": ("#8ADB6C", "#4FA552", "#A4E68A", "#C8F08E", "#ABDD72", "#F7EDB8"),
}
LOBBY_COLOURS = ("#6BBF59", "#3E8E41", "#7FCC6B", "#B5E37A", "#9BCF5E", "#F2E3A0")
PARTS = ["body", "head", "eye", "eye_closed", "flipper_front", "flipper_back"]


def save(rel, text):
    path = os.path.join(mc.ART, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    print("wrote", os.path.relpath(path, mc.ROOT))


def view_box(text):
    m = re.search(r'viewBox="([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)"', text)
    return list(map(float, m.groups()))


def set_view_box(text, box):
    x, y, w, h = box
    text = re.sub(r'viewBox="[^"]*"', f'viewBox="{x:g} {y:g} {w:g} {h:g}"', text, count=1)
    text = re.sub(r'width="[\d.]+"', f'width="{w:g}"', text, count=1)
    return re.sub(r'height="[\d.]+"', f'height="{h:g}"', text, count=1)


def pivot_point(name):
    """Absolute layout point of a lobby part's pivot."""
    return mc.rest_pivot(f"Animals/Turtle/{name}")


def write_part(who, name, text, pivot=None):
    save(f"Chapters/Turtle/{who}/{name}.svg", text)
    if pivot:
        x, y, w, h = view_box(text)
        px, py = (pivot[0] - x) / w, 1 - (pivot[1] - y) / h
        save(f"Chapters/Turtle/{who}/{name}.sprite.json", json.dumps({"pivot": [round(px, 4), round(py, 4)]}) + "\n")


BEARD = [(270, 56, 11), (285, 62, 12), (301, 59, 12), (315, 50, 10)]
GRANDPA_HEAD = (
    # Soft white brows on top of the head and a round little beard.
    '  <path d="M 250,-78 Q 276,-98 304,-80" fill="none" stroke="#1F3550" stroke-width="24" stroke-linecap="round"/>\n'
    '  <path d="M 250,-78 Q 276,-98 304,-80" fill="none" stroke="#FFFFFF" stroke-width="13" stroke-linecap="round"/>\n'
    # A fluffy white beard: a row of puffs under the smile, outlined as one.
    + "".join(f'  <circle cx="{x}" cy="{y}" r="{r + 5}" fill="#1F3550"/>\n' for x, y, r in BEARD)
    + "".join(f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF"/>\n' for x, y, r in BEARD))
GRANDMA_HEAD = (
    # A pink flower on her head.
    ''.join(
        f'  <circle cx="{228 + 15 * math.cos(a):.1f}" cy="{-80 + 15 * math.sin(a):.1f}" r="12" fill="#FF9FB2" '
        f'stroke="#1F3550" stroke-width="5"/>\n'
        for a in [i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)])
    + '  <circle cx="228" cy="-80" r="8" fill="#FFD45C" stroke="#1F3550" stroke-width="4"/>\n')


def family():
    for who, colours in FAMILY.items():
        for name in PARTS:
            text = open(os.path.join(LOBBY, name + ".svg"), encoding="utf-8").read()
            for old, new in zip(LOBBY_COLOURS, colours):
                text = text.replace(old, new)
            pivot = pivot_point(name) if os.path.exists(os.path.join(LOBBY, name + ".sprite.json")) else None
            if name == "head" and who != "Baby":
                extra = GRANDPA_HEAD if who == "Grandpa" else GRANDMA_HEAD
                text = text.replace("</g>\n</svg>", extra + "</g>\n</svg>")
                x, y, w, h = view_box(text)
                below = 24 if who == "Grandpa" else 0  # room for the beard
                text = set_view_box(text, (x, y - 26, w, h + 26 + below))
            write_part(who, name, text, pivot)


# --- Clips of the family ---

BLINK = mc.BLINK
OPEN = 24
WALK = 48  # two steps; the first lands on frame 5
FLY = 12


def idle_parts(scale):
    s = {"sx": scale, "sy": scale}
    return [
        mc.Part("flipper_back", "body", lambda f: {"rot": mc.wave(f, 12, 1, 0.5)}),
        mc.Part("head", "body", lambda f: {"rot": mc.wave(f, 5, 1, -0.1)}),
        mc.Part("eye", "head"),
        mc.Part("eye_closed", "head", frames=BLINK),
        mc.Part("body", None, lambda f: dict(s, y=mc.wave(f, 0.08), rot=mc.wave(f, 1.5, 1, 0.25))),
        mc.Part("flipper_front", "body", lambda f: {"rot": mc.wave(f, 16, 1)}),
    ]


def closed_parts(scale):
    # Hidden in the shell: only the shell shows, rocking a little.
    return [mc.Part("body", None, lambda f: {"sx": scale, "sy": scale, "rot": mc.wave(f, 2.5, 1)})]


def ease_out(t):
    t = min(1.0, max(0.0, t))
    return 1 - (1 - t) ** 3


def open_parts(scale):
    """Out of the shell: the head slides out from under it, the flippers
    unfold, a little hop; it ends on the idle's rest pose."""
    def body(f):
        hop = 0.18 * math.sin(math.pi * min(1.0, max(0.0, (f - 8) / 10)))
        return {"sx": scale, "sy": scale, "y": hop}
    head = lambda f: {"x": -0.9 * (1 - ease_out(f / 10)), "rot": 10 * math.sin(math.pi * min(1, max(0, (f - 10) / 12)))}
    tuck = lambda sign: (lambda f: {"rot": sign * 50 * (1 - ease_out((f - 4) / 10)), "sx": 0.4 + 0.6 * ease_out((f - 4) / 10)})
    return [
        mc.Part("flipper_back", "body", tuck(1)),
        mc.Part("head", "body", head),
        mc.Part("eye", "head"),
        mc.Part("body", None, body),
        mc.Part("flipper_front", "body", tuck(-1)),
    ]


def walk_parts(scale):
    """The baby's paddling walk: the front flipper steps down on frame 5."""
    def step(f):
        return {"rot": 22 * math.cos(4 * math.pi * (f - 5) / WALK)}
    return [
        mc.Part("flipper_back", "body", lambda f: {"rot": -16 * math.cos(4 * math.pi * (f - 5) / WALK)}),
        mc.Part("head", "body", lambda f: {"rot": mc.wave(f, 4, 2, 0, WALK)}),
        mc.Part("eye", "head"),
        mc.Part("eye_closed", "head", frames=BLINK),
        mc.Part("body", None, lambda f: {"sx": scale, "sy": scale, "y": 0.06 * abs(math.sin(4 * math.pi * (f - 5) / WALK)),
                                          "rot": mc.wave(f, 2, 1, 0, WALK)}),
        mc.Part("flipper_front", "body", step),
    ]


def fly_parts(scale):
    """Flying: flippers spread wide and flapping, head stretched forward."""
    return [
        mc.Part("flipper_back", "body", lambda f: {"rot": -35 + mc.wave(f, 14, 1, 0, FLY)}),
        mc.Part("head", "body", lambda f: {"rot": -8, "x": 0.1}),
        mc.Part("eye", "head"),
        mc.Part("body", None, lambda f: {"sx": scale, "sy": scale}),
        mc.Part("flipper_front", "body", lambda f: {"rot": 40 + mc.wave(f, 18, 1, 0, FLY)}),
    ]


SCALE = {"Grandpa": 1.1, "Grandma": 1.0, "Baby": 0.65}


def family_clips():
    for who, scale in SCALE.items():
        folder = f"Chapters/Turtle/{who}"
        out = f"Chapters/Turtle/{who}"
        mc.write(f"{out}/closed", mc.build_clip(folder, closed_parts(scale), "closed"))
        mc.write(f"{out}/open", mc.build_clip(folder, open_parts(scale), "open", OPEN))
        if who == "Baby":
            mc.write(f"{out}/idle", mc.build_clip(folder, walk_parts(scale), "idle", WALK))
        else:
            mc.write(f"{out}/idle", mc.build_clip(folder, idle_parts(scale), "idle"))
        mc.write(f"{out}/fly", mc.build_clip(folder, fly_parts(scale), "fly", FLY))


# --- Props and items ---

def svg(w, h, body, box=None):
    x, y = (box or (0, 0))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}">\n'
            + body + "</svg>\n")


def fish_svg(body, fin, stripe):
    return svg(260, 180, f'''  <path d="M 60,90 L 18,52 C 10,70 10,110 18,128 Z" fill="{fin}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>
  <ellipse cx="140" cy="90" rx="92" ry="62" fill="{body}" stroke="{INK}" stroke-width="10"/>
  <path d="M 118,34 C 112,60 112,120 118,146" fill="none" stroke="{stripe}" stroke-width="14" stroke-linecap="round"/>
  <path d="M 140,60 C 150,40 170,36 176,44 C 170,52 160,58 150,66 Z" fill="{fin}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>
  <ellipse cx="150" cy="58" rx="40" ry="10" fill="#FFFFFF" opacity="0.3"/>
  <circle cx="186" cy="78" r="20" fill="#FFFFFF" stroke="{INK}" stroke-width="6"/>
  <circle cx="191" cy="80" r="12" fill="#1B2440"/>
  <circle cx="186" cy="74" r="4.5" fill="#FFFFFF"/>
  <path d="M 200,110 Q 212,118 222,106" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
  <ellipse cx="176" cy="106" rx="10" ry="6" fill="#FF8FA3" opacity="0.8"/>
''')


TRASH = {
    "broom": svg(300, 120, f'''  <rect x="14" y="50" width="190" height="18" rx="9" fill="#C98B4F" stroke="{INK}" stroke-width="7"/>
  <path d="M 200,36 L 286,14 L 286,106 L 200,84 Z" fill="#F2C94C" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>
  <path d="M 224,42 L 278,30 M 224,60 L 278,60 M 224,78 L 278,90" stroke="#C9A046" stroke-width="6" stroke-linecap="round"/>
  <rect x="192" y="38" width="18" height="44" rx="6" fill="#FF7F6E" stroke="{INK}" stroke-width="6"/>
'''),
    "fishing_rod": svg(300, 140, f'''  <path d="M 20,120 L 270,20" stroke="#8C5A3C" stroke-width="12" stroke-linecap="round"/>
  <path d="M 20,120 L 270,20" stroke="{INK}" stroke-width="3" stroke-linecap="round" opacity="0.5"/>
  <path d="M 270,20 Q 288,70 262,118" fill="none" stroke="#9AA5B1" stroke-width="4"/>
  <circle cx="74" cy="98" r="18" fill="#9AA5B1" stroke="{INK}" stroke-width="7"/>
  <path d="M 256,118 q 6,14 -6,16" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>
'''),
    "can": svg(150, 190, f'''  <rect x="22" y="20" width="106" height="150" rx="18" fill="#FF5A5F" stroke="{INK}" stroke-width="9"/>
  <rect x="22" y="70" width="106" height="44" fill="#FFFFFF" opacity="0.8"/>
  <ellipse cx="75" cy="24" rx="46" ry="10" fill="#C9D1D9" stroke="{INK}" stroke-width="6"/>
  <rect x="34" y="34" width="14" height="120" rx="7" fill="#FFFFFF" opacity="0.3"/>
'''),
    "bottle": svg(130, 230, f'''  <path d="M 48,14 L 82,14 L 82,56 C 110,72 116,96 116,120 L 116,204 C 116,214 108,220 98,220 L 32,220 C 22,220 14,214 14,204 L 14,120 C 14,96 20,72 48,56 Z" fill="#8EDCF9" fill-opacity="0.85" stroke="{INK}" stroke-width="9" stroke-linejoin="round"/>
  <rect x="44" y="8" width="42" height="20" rx="6" fill="#3DBB6E" stroke="{INK}" stroke-width="7"/>
  <rect x="28" y="100" width="14" height="96" rx="7" fill="#FFFFFF" opacity="0.45"/>
'''),
    "boot": svg(220, 200, f'''  <path d="M 40,16 L 110,16 L 110,110 C 150,112 200,124 204,160 L 204,184 L 26,184 L 26,40 C 26,26 32,16 40,16 Z" fill="#A07654" stroke="{INK}" stroke-width="9" stroke-linejoin="round"/>
  <rect x="22" y="170" width="186" height="20" rx="8" fill="#6B4B33" stroke="{INK}" stroke-width="7"/>
  <path d="M 44,50 L 96,50 M 44,76 L 96,76" stroke="#E6D59A" stroke-width="7" stroke-linecap="round"/>
'''),
}


def bubble_svg(r):
    size = 2 * r + 16
    c = size / 2
    return svg(size, size, f'''  <circle cx="{c}" cy="{c}" r="{r}" fill="#D9F4FF" fill-opacity="0.6" stroke="#FFFFFF" stroke-width="6"/>
  <circle cx="{c - r * 0.35:.1f}" cy="{c - r * 0.35:.1f}" r="{r * 0.22:.1f}" fill="#FFFFFF"/>
''')


def splash_svg(i):
    # A ring of drops thrown up out of the water, wider and fainter each frame.
    spread = 60 + 45 * i
    rise = [60, 110, 130, 110][i]
    alpha = [1, 0.95, 0.8, 0.5][i]
    drops = ""
    for k in range(-3, 4):
        x = 200 + k * spread / 3
        y = 230 - rise * (1 - (k / 3.6) ** 2)
        r = 20 - abs(k) * 3
        drops += (f'  <ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{r}" ry="{r * 1.3:.1f}" fill="#FFFFFF" '
                  f'stroke="#9EE3FF" stroke-width="6" opacity="{alpha}"/>\n')
    foam = (f'  <ellipse cx="200" cy="250" rx="{90 + 40 * i}" ry="{26 + 4 * i}" fill="#FFFFFF" stroke="#9EE3FF" '
            f'stroke-width="7" opacity="{alpha}"/>\n')
    return svg(400, 290, foam + drops)


def wave_strip():
    # 3072 wide, a bump every 256 units: tiles side to side.
    d = "M 0,60"
    for k in range(12):
        x = k * 256
        d += f" C {x + 64},10 {x + 192},10 {x + 256},60"
    d += " L 3072,200 L 0,200 Z"
    foam = "M 0,60" + "".join(f" C {k * 256 + 64},10 {k * 256 + 192},10 {k * 256 + 256},60" for k in range(12))
    return svg(3072, 200, f'''  <path d="{d}" fill="#4DB4F2"/>
  <path d="{foam}" fill="none" stroke="#FFFFFF" stroke-width="16" stroke-linecap="round"/>
  <path d="{foam}" fill="none" stroke="#D9F4FF" stroke-width="6" transform="translate(128 40)" opacity="0.7"/>
''')


def beach():
    # The intro's beach: sky, the sea with its foam line, the sand. 3072x1280.
    foam = "M 0,560" + "".join(f" C {k * 384 + 96},530 {k * 384 + 288},590 {k * 384 + 384},560" for k in range(8))
    return svg(3072, 1280, f'''  <rect width="3072" height="400" fill="#BDEBFF"/>
  <circle cx="2500" cy="150" r="90" fill="#FFE27A"/>
  <ellipse cx="700" cy="140" rx="160" ry="46" fill="#FFFFFF" opacity="0.9"/>
  <ellipse cx="1800" cy="100" rx="120" ry="36" fill="#FFFFFF" opacity="0.9"/>
  <rect y="360" width="3072" height="260" fill="#4DB4F2"/>
  <rect y="360" width="3072" height="60" fill="#8EDCF9"/>
  <path d="{foam} L 3072,1280 L 0,1280 Z" fill="#F6D9A0"/>
  <path d="{foam}" fill="none" stroke="#FFFFFF" stroke-width="18" stroke-linecap="round"/>
  <ellipse cx="500" cy="900" rx="160" ry="20" fill="#EBC27E"/>
  <ellipse cx="1500" cy="1050" rx="220" ry="24" fill="#EBC27E"/>
  <ellipse cx="2500" cy="880" rx="180" ry="20" fill="#EBC27E"/>
  <path d="M 2700,1000 l 30,-50 l 30,50 l -30,20 z" fill="#FF9FB2" stroke="#C9A46A" stroke-width="7" stroke-linejoin="round"/>
  <circle cx="300" cy="1150" r="26" fill="#FFB347" stroke="#C9A46A" stroke-width="7"/>
''')


def jump_bg():
    # The jump game: sky (tall: the camera looks up when it closes in on a
    # turtle), open sea from y -1.3 down. 3072x1664, bottom-centre pivot.
    return svg(3072, 1664, f'''  <rect width="3072" height="1190" fill="#BDEBFF"/>
  <circle cx="2300" cy="560" r="100" fill="#FFE27A"/>
  <ellipse cx="900" cy="540" rx="170" ry="48" fill="#FFFFFF" opacity="0.9"/>
  <ellipse cx="1900" cy="480" rx="130" ry="38" fill="#FFFFFF" opacity="0.9"/>
  <ellipse cx="400" cy="250" rx="150" ry="40" fill="#FFFFFF" opacity="0.9"/>
  <rect y="1180" width="3072" height="484" fill="#3FA9F5"/>
  <rect y="1180" width="3072" height="60" fill="#8EDCF9"/>
  <rect y="1420" width="3072" height="244" fill="#1F86D1"/>
''')


def shore():
    # The sandy cliff the family leaps from, 900x700, its top flat for the queue.
    return svg(900, 700, f'''  <path d="M 0,120 L 700,120 C 800,120 860,200 880,320 C 900,460 880,600 860,700 L 0,700 Z" fill="#F6D9A0" stroke="#C9A46A" stroke-width="9" stroke-linejoin="round"/>
  <path d="M 0,120 L 700,120 C 760,120 800,150 830,200" fill="none" stroke="#EBC27E" stroke-width="24" stroke-linecap="round"/>
  <ellipse cx="300" cy="330" rx="120" ry="16" fill="#EBC27E"/>
  <ellipse cx="560" cy="480" rx="90" ry="14" fill="#EBC27E"/>
  <circle cx="180" cy="560" r="22" fill="#FF9FB2" stroke="#C9A46A" stroke-width="7"/>
''')


def star():
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = 100 if k % 2 == 0 else 48
        pts.append(f"{130 + rr * math.cos(a):.1f},{130 + rr * math.sin(a):.1f}")
    return svg(260, 260, f'''  <polygon points="{' '.join(pts)}" fill="#FFD45C" stroke="#F5A623" stroke-width="12" stroke-linejoin="round"/>
  <circle cx="110" cy="110" r="14" fill="#FFFFFF" opacity="0.6"/>
''')


def swim_floor():
    # The swim game's sea floor seen from above, 3072x1280; nothing crosses
    # the top or bottom edge, so the tiles meet as the sea scrolls down.
    items = ""
    spots = [(300, 300), (900, 900), (1500, 400), (2100, 1000), (2700, 500), (600, 1100), (1900, 200), (2500, 1150)]
    for k, (x, y) in enumerate(spots):
        if k % 2 == 0:
            items += (f'  <ellipse cx="{x}" cy="{y}" rx="90" ry="60" fill="#8FA7BF" stroke="#7C96B0" stroke-width="8"/>\n'
                      f'  <ellipse cx="{x - 20}" cy="{y - 18}" rx="34" ry="14" fill="#FFFFFF" opacity="0.3"/>\n')
        else:
            items += "".join(
                f'  <path d="M {x + dx},{y + 60} C {x + dx - 30},{y + 10} {x + dx + 30},{y - 30} {x + dx},{y - 80}" '
                f'fill="none" stroke="#3DBB6E" stroke-width="22" stroke-linecap="round"/>\n' for dx in (-40, 0, 40))
    return svg(3072, 1280, f'''  <rect width="3072" height="1280" fill="#3FA9F5"/>
  <ellipse cx="1536" cy="640" rx="1300" ry="560" fill="#4DB4F2"/>
{items}''')


def swim_rays():
    # Light and loose bubbles over the swimmer, 3072x1280, tiles vertically.
    b = "".join(f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#D9F4FF" fill-opacity="0.5" stroke="#FFFFFF" stroke-width="5"/>\n'
                for x, y, r in [(200, 200, 18), (1100, 700, 14), (1700, 300, 20), (2400, 900, 16), (2900, 400, 12), (700, 1000, 15)])
    return svg(3072, 1280, f'''  <path d="M 400,40 L 700,40 L 500,1240 L 300,1240 Z" fill="#FFFFFF" opacity="0.08"/>
  <path d="M 2200,40 L 2500,40 L 2300,1240 L 2100,1240 Z" fill="#FFFFFF" opacity="0.08"/>
{b}''')


def swim_turtle():
    """The swimming turtle seen from above, head up; parts share one frame
    centred on the shell (0, 0)."""
    parts = {
        "swim_flipper_front": ((-280, -180, 210, 170), f'''  <path d="M -80,-100 C -150,-150 -230,-170 -265,-150 C -245,-105 -170,-50 -80,-30 Z" fill="#B5E37A" stroke="{INK}" stroke-width="9" stroke-linejoin="round"/>
'''),
        "swim_flipper_back": ((-195, 70, 140, 145), f'''  <path d="M -70,90 C -115,110 -160,150 -180,200 C -140,206 -95,175 -60,135 Z" fill="#B5E37A" stroke="{INK}" stroke-width="9" stroke-linejoin="round"/>
'''),
        "swim_head": ((-90, -300, 180, 190), f'''  <path d="M -34,-130 L 34,-130 L 30,-110 L -30,-110 Z" fill="#B5E37A"/>
  <circle cx="0" cy="-200" r="70" fill="#B5E37A" stroke="{INK}" stroke-width="9"/>
  <circle cx="-30" cy="-225" r="20" fill="#FFFFFF" stroke="{INK}" stroke-width="6"/>
  <circle cx="30" cy="-225" r="20" fill="#FFFFFF" stroke="{INK}" stroke-width="6"/>
  <circle cx="-28" cy="-230" r="11" fill="#1B2440"/><circle cx="32" cy="-230" r="11" fill="#1B2440"/>
  <circle cx="-32" cy="-234" r="4" fill="#FFFFFF"/><circle cx="28" cy="-234" r="4" fill="#FFFFFF"/>
  <path d="M -22,-172 Q 0,-156 22,-172" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
  <ellipse cx="-46" cy="-190" rx="12" ry="7" fill="#FF8FA3" opacity="0.8"/><ellipse cx="46" cy="-190" rx="12" ry="7" fill="#FF8FA3" opacity="0.8"/>
'''),
        "swim_shell": ((-160, -180, 320, 380), f'''  <path d="M 0,150 L -14,188 L 14,188 Z" fill="#B5E37A" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>
  <ellipse cx="0" cy="0" rx="140" ry="165" fill="#F2E3A0" stroke="{INK}" stroke-width="10"/>
  <ellipse cx="0" cy="0" rx="122" ry="148" fill="#6BBF59"/>
  <path d="M -40,-60 L 0,-90 L 40,-60 L 40,20 L 0,50 L -40,20 Z" fill="#7FCC6B" stroke="#3E8E41" stroke-width="8" stroke-linejoin="round"/>
  <path d="M -40,-60 L -96,-96 M 40,-60 L 96,-96 M -40,20 L -110,40 M 40,20 L 110,40 M 0,50 L 0,140 M 0,-90 L 0,-146" stroke="#3E8E41" stroke-width="8" stroke-linecap="round"/>
  <ellipse cx="-40" cy="-100" rx="50" ry="18" transform="rotate(-20 -40 -100)" fill="#FFFFFF" opacity="0.3"/>
'''),
    }
    for name, ((x, y, w, h), body) in parts.items():
        save(f"Chapters/Turtle/{name}.svg", svg(w, h, body, (x, y)))
        # Pivots: the shell's centre for the shell, the joins for the rest.
        joins = {"swim_shell": (0, 0), "swim_head": (0, -120), "swim_flipper_front": (-90, -65),
                 "swim_flipper_back": (-75, 110)}
        jx, jy = joins[name]
        save(f"Chapters/Turtle/{name}.sprite.json",
             json.dumps({"pivot": [round((jx - x) / w, 4), round(1 - (jy - y) / h, 4)]}) + "\n")


def props():
    fish = [("#FFB627", "#FF7B39", "#FFFFFF"), ("#FF9FB2", "#FF7F6E", "#FFF1B8"), ("#9EE3FF", "#3FA9F5", "#FFFFFF")]
    for i, colours in enumerate(fish):
        save(f"Chapters/Turtle/fish_{i}.svg", fish_svg(*colours))
    for name, text in TRASH.items():
        save(f"Chapters/Turtle/{name}.svg", text)
    save("Chapters/Turtle/trail_bubble.svg", bubble_svg(30))
    for i in range(4):
        save(f"Chapters/Turtle/splash_{i}.svg", splash_svg(i))
    save("Chapters/Turtle/waves.svg", wave_strip())
    save("Chapters/Turtle/waves.sprite.json", '{ "pivot": [0.5, 0.0] }\n')
    save("Chapters/Turtle/beach.svg", beach())
    save("Chapters/Turtle/jump_sea.svg", jump_bg())
    save("Chapters/Turtle/jump_sea.sprite.json", '{ "pivot": [0.5, 0.0] }\n')
    save("Chapters/Turtle/shore.svg", shore())
    save("Chapters/Turtle/shore.sprite.json", '{ "pivot": [1.0, 0.0] }\n')
    save("Chapters/Turtle/star.svg", star())
    save("Chapters/Turtle/swim_floor.svg", swim_floor())
    save("Chapters/Turtle/swim_rays.svg", swim_rays())
    swim_turtle()


def explicit(frames, rate=24, name="clip"):
    return {"frameRate": rate, "frameCount": len(frames), "parts": {}, "layers": None, "frames": frames,
            "sequences": [{"name": name, "from": 0, "to": len(frames) - 1}]}


def prop_clips():
    A = "Art/Chapters/Turtle/"
    # Fish swim in place: a wag, a bob. Fish 2 is drawn off its centre by the
    # amount its place in the item moves it back (the game sets that place).
    for i in range(3):
        dx, dy = (1.08, -1.89) if i == 2 else (0.0, 0.0)
        frames = [[{"part": "fish", "x": dx, "y": dy + 0.05 * math.sin(2 * math.pi * f / 12),
                    "rot": 6 * math.sin(2 * math.pi * f / 12), "sx": 1 + 0.04 * math.sin(4 * math.pi * f / 12)}]
                  for f in range(12)]
        clip = explicit(frames, 12, "swim")
        clip["parts"] = {"fish": f"{A}fish_{i}"}
        mc.write(f"Chapters/Turtle/fish_{i}", clip)
    # Splash: four frames, once.
    clip = explicit([[{"part": f"s{min(f // 2, 3)}"}] for f in range(8)], 16, "splash")
    clip["parts"] = {f"s{i}": f"{A}splash_{i}" for i in range(4)}
    mc.write("Chapters/Turtle/splash", clip)
    # The bubble trail: three bubbles drift out sideways and up, fading.
    frames = []
    for f in range(12):
        t = f / 11
        frames.append([{"part": "b", "x": 0.5 + 0.9 * t + 0.2 * k, "y": -0.3 + 0.5 * t * (k + 1) - 0.3 * k,
                        "sx": 0.5 + 0.3 * k * (1 - t), "sy": 0.5 + 0.3 * k * (1 - t), "alpha": 1 - t} for k in range(3)])
    clip = explicit(frames, 24, "trail")
    clip["parts"] = {"b": f"{A}trail_bubble"}
    mc.write("Chapters/Turtle/bubble_trail", clip)
    # The eat pop: sparkles round the eaten fish. The game shows it at the fish
    # moved by (-1.87, +2.1), so it is drawn that much the other way.
    frames = []
    for f in range(10):
        t = f / 9
        frames.append([{"part": "s", "x": 1.87 + 0.6 * t * math.cos(a), "y": -2.1 + 0.6 * t * math.sin(a),
                        "sx": 0.6 * (1 - t) + 0.2, "sy": 0.6 * (1 - t) + 0.2, "alpha": 1 - t * 0.8}
                       for a in [k * 2 * math.pi / 5 for k in range(5)]]
                      + [{"part": "b", "x": 1.87, "y": -2.1 + 0.4 * t, "sx": 1 + t, "sy": 1 + t, "alpha": 1 - t}])
    clip = explicit(frames, 24, "eat")
    clip["parts"] = {"s": "Art/Effects/sparkle", "b": f"{A}trail_bubble"}
    mc.write("Chapters/Turtle/eat_pop", clip)
    # The swimming turtle from above: flippers paddle.
    S = 24
    parts = {"swim_flipper_back": None, "swim_shell": None, "swim_head": None, "swim_flipper_front": None}
    frames = []
    for f in range(S):
        w = math.sin(2 * math.pi * f / S)
        frames.append([
            {"part": "fb", "x": -75 / 128, "y": -110 / 128, "rot": -14 * w, "order": 0},
            {"part": "fb", "x": 75 / 128, "y": -110 / 128, "rot": 14 * w, "sx": -1, "order": 0},
            {"part": "ff", "x": -90 / 128, "y": 65 / 128, "rot": 20 * w, "order": 1},
            {"part": "ff", "x": 90 / 128, "y": 65 / 128, "rot": -20 * w, "sx": -1, "order": 1},
            {"part": "head", "x": 0, "y": 120 / 128 + 0.03 * w, "rot": 3 * w, "order": 2},
            {"part": "shell", "x": 0, "y": 0, "order": 3},
        ])
    clip = explicit(frames, 24, "swim")
    clip["parts"] = {"fb": f"{A}swim_flipper_back", "ff": f"{A}swim_flipper_front", "head": f"{A}swim_head",
                     "shell": f"{A}swim_shell"}
    del parts
    mc.write("Chapters/Turtle/swim", clip)
    # Animated sea waves: one tile, bobbing (the mover scrolls it).
    frames = [[{"part": "w", "y": 0.06 * math.sin(2 * math.pi * f / 24)}] for f in range(24)]
    clip = explicit(frames, 12, "waves")
    clip["parts"] = {"w": f"{A}waves"}
    mc.write("Chapters/Turtle/waves", clip)


def transfer_clip():
    """The splash into the next scene: a screen of bubbles rising, 24 frames."""
    frames = []
    spots = [(-7, 0.6), (-4.5, 1.1), (-2, 0.8), (0.5, 1.3), (3, 0.7), (5.5, 1.2), (8, 0.9), (-6, 1.0), (1.5, 0.6), (6.5, 0.8)]
    for f in range(24):
        t = f / 23
        frames.append([{"part": "b", "x": x, "y": -6 + 13 * t * (0.8 + 0.1 * k % 3) + (k % 4) * 0.7, "sx": s * 2, "sy": s * 2,
                        "alpha": 1 - max(0.0, t - 0.7) / 0.3} for k, (x, s) in enumerate(spots)])
    clip = explicit(frames, 16, "transfer")
    clip["parts"] = {"b": "Art/Chapters/Turtle/trail_bubble"}
    mc.write("Chapters/Turtle/transfer", clip)


# Where the shell game's turtles sit (the opening film ends on them).
INTRO_SPOTS = {"Grandpa": (-5.5, -2.0), "Grandma": (0.0, -2.0), "Baby": (5.0, -2.3)}


def films():
    from film import Film
    # Opening: the family strolls onto the beach, looks round and hides.
    film = Film(frames=120)
    for k, who in enumerate(["Baby", "Grandma", "Grandpa"]):
        x, y = INTRO_SPOTS[who]
        a = film.actor(who.lower(), order=10 + k)
        a.play(0, f"Chapters/Turtle/{who}/idle")
        a.play(84 + 4 * k, f"Chapters/Turtle/{who}/closed")
        a.key(0, x=-12 - 3 * k, y=y).key(60 + 8 * k, x=x, y=y, ease="outSine")
        a.key(84 + 4 * k, x=x, y=y + 0.3, ease="outQuad").key(92 + 4 * k, x=x, y=y, ease="inQuad")
    film.write("Chapters/Turtle/cutscene_1")
    # Ending: the family swims off into the deep, one after the other.
    film = Film(frames=120)
    film.prop("water", "Art/Backgrounds/far_water", order=0).key(0, x=0, y=-5)
    film.prop("reef", "Art/Backgrounds/mid_reef", order=1).key(0, x=0, y=-5, alpha=0.7)
    for k, who in enumerate(["Grandpa", "Grandma", "Baby"]):
        a = film.actor(who.lower(), order=10 + k)
        a.play(0, f"Chapters/Turtle/{who}/fly")
        y0 = 1.5 - 1.6 * k
        a.key(0, x=-11 - 2.5 * k, y=y0, rot=8).key(70 + 10 * k, x=2 - k, y=y0 + 0.5, ease="inOutSine")
        a.key(119, x=13, y=y0 + 2.5, ease="inSine")
    bubbles = film.actor("bubbles", order=20)
    bubbles.play(0, "Chapters/Turtle/bubble_trail")
    bubbles.key(0, x=-3, y=-1, s=1.4).key(119, x=8, y=2)
    film.write("Chapters/Turtle/cutscene_2")


def main():
    family()
    family_clips()
    props()
    prop_clips()
    transfer_clip()
    films()


if __name__ == "__main__":
    main()
