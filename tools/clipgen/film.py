#!/usr/bin/env python3
"""Cut-scene films: one clip made of the game's existing clips and sprites.

A film is what a `CutScene` step plays: a few seconds in which the chapter's
characters move, react and leave. It is authored as actors, each playing
existing clips (switched at chosen frames) while it is carried along a keyed
path, and props (single sprites, still or keyed). The result is an ordinary
clip (`layers` form) whose parts are the actors' parts, renamed
"<actor>.<part>", so the engine needs nothing new to play it. Sounds at
frames are the scene builder's (AddFrameSound / AddCutSceneStep), not the
film's.

    from film import Film
    film = Film(frames=96)                        # 24 frames a second
    film.prop("rock", "Art/Chapters/Whale/rock_pile", order=5).key(0, x=3, y=-3)
    mom = film.actor("mom", order=10)
    mom.play(0, "Animals/Whale/swim")             # looped from frame 0
    mom.play(60, "Animals/Whale/appear", loop=False, sequence=None)
    mom.key(0, x=-11, y=0).key(60, x=-2, y=0.5, ease="inOutSine")
    mom.key(90, alpha=0, ease="linear")
    film.write("Chapters/Whale/opening")          # assets/clips/Chapters/Whale/opening.clip.json

Paths: clips are named as under assets/clips (no extension), sprites by
their resource path ("Art/..."). Actor keys: x, y (world units; the film's
origin is the middle of the screen, 10 units tall, about 17.8 wide at
16:9), s (uniform scale), flip (True mirrors left-right), rot (degrees),
alpha; absent fields keep the previous key's value; `ease` is the easing
into that key (the clip format's names). An actor shows from its first
`play` on, and `hide(frame)` / `show(frame)` switch it off and on.

Scales stay uniform (mirroring aside) so a part's rotation composes exactly.
Run a chapter's own script (tools/clipgen/<animal>_clips.py) that imports
this; commit the JSON it writes.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_clips  # noqa: E402  (its writer and JSON layout)

RATE = make_clips.RATE
SAMPLE = 2


def _ease(name, t):
    if name in (None, "linear"):
        return t
    if name == "step":
        return 1.0 if t >= 1.0 else 0.0
    if name == "inSine":
        return 1 - math.cos(t * math.pi / 2)
    if name == "outSine":
        return math.sin(t * math.pi / 2)
    if name == "inOutSine":
        return -(math.cos(math.pi * t) - 1) / 2
    if name == "inQuad":
        return t * t
    if name == "outQuad":
        return 1 - (1 - t) * (1 - t)
    if name == "inOutQuad":
        return 2 * t * t if t < 0.5 else 1 - (-2 * t + 2) ** 2 / 2
    if name == "outBack":
        c1 = 1.70158
        u = t - 1
        return 1 + (c1 + 1) * u ** 3 + c1 * u ** 2
    sys.exit(f"film: unknown ease {name!r}")


FIELDS = ("x", "y", "rot", "sx", "sy", "alpha")
DEFAULTS = {"x": 0.0, "y": 0.0, "rot": 0.0, "sx": 1.0, "sy": 1.0, "alpha": 1.0}


class _Keys:
    """Keyed values over frames with the clip format's rules."""

    def __init__(self, defaults):
        self.defaults = dict(defaults)
        self.keys = []  # (frame, values, ease)

    def add(self, f, ease, **values):
        prev = dict(self.keys[-1][1]) if self.keys else dict(self.defaults)
        prev.update(values)
        self.keys = [k for k in self.keys if k[0] != f]
        self.keys.append((f, prev, ease))
        self.keys.sort(key=lambda k: k[0])
        # Later keys inherit from the ones before them.
        running = dict(self.defaults)
        fixed = []
        for frame, vals, e in self.keys:
            running = {**running, **{k: v for k, v in vals.items()}}
            fixed.append((frame, dict(running), e))
        self.keys = fixed

    def at(self, f):
        if not self.keys:
            return dict(self.defaults)
        if f <= self.keys[0][0]:
            return dict(self.keys[0][1])
        for (fa, a, _), (fb, b, e) in zip(self.keys, self.keys[1:]):
            if fa <= f < fb:
                t = _ease(e, (f - fa) / (fb - fa))
                return {k: a[k] + (b[k] - a[k]) * t if isinstance(a[k], float) else (b[k] if t >= 1 else a[k])
                        for k in a}
        return dict(self.keys[-1][1])


class _Clip:
    """A source clip, evaluated per frame as a list of (part, art, values, order)."""

    cache = {}

    @classmethod
    def load(cls, rel):
        if rel not in cls.cache:
            path = os.path.join(make_clips.CLIPS, rel + ".clip.json")
            if not os.path.exists(path):
                sys.exit(f"film: no clip {path}")
            cls.cache[rel] = cls(json.load(open(path, encoding="utf-8")), rel)
        return cls.cache[rel]

    def __init__(self, data, rel):
        self.rel = rel
        self.parts = data["parts"]
        self.sequences = {s["name"]: (s["from"], s["to"]) for s in data.get("sequences") or []}
        self.frames = []
        if data.get("frames"):
            for placements in data["frames"]:
                row = []
                for i, p in enumerate(placements):
                    vals = {k: float(p.get(k, DEFAULTS[k])) for k in FIELDS}
                    row.append((p["part"], vals, p.get("order", 0), i))
                self.frames.append(row)
            return
        count = data.get("frameCount") or 1 + max(k["f"] for layer in data["layers"] for k in layer["keys"])
        self.frames = [[] for _ in range(count)]
        for li, layer in enumerate(data["layers"]):
            keys = _Keys(DEFAULTS)
            for k in layer["keys"]:
                keys.add(k["f"], k.get("ease"), **{f: float(k[f]) for f in FIELDS if f in k})
            first = keys.keys[0][0]
            last = count - 1 if layer.get("hold") else min(keys.keys[-1][0], count - 1)
            for f in range(first, last + 1):
                self.frames[f].append((layer["part"], keys.at(f), layer.get("order", li), li))
        for row in self.frames:
            row.sort(key=lambda p: (p[2], p[3]))

    def range(self, sequence):
        if sequence is None:
            return 0, len(self.frames) - 1
        if sequence not in self.sequences:
            sys.exit(f"film: clip {self.rel} has no sequence {sequence!r}")
        return self.sequences[sequence]


class _Actor:
    def __init__(self, film, name, order):
        self.film, self.name, self.order = film, name, order
        self.path = _Keys({"x": 0.0, "y": 0.0, "s": 1.0, "rot": 0.0, "alpha": 1.0, "flip": False})
        self.segments = []  # (from frame, clip or None, loop, sequence, rate)
        self.visibility = []  # (frame, shown)

    def play(self, frame, clip, loop=True, sequence=None, rate=1.0):
        """From `frame` on, plays `clip` (looping, or once and holding its last frame)."""
        self.segments.append((frame, clip, loop, sequence, rate))
        self.segments.sort(key=lambda s: s[0])
        return self

    def key(self, frame, ease=None, **values):
        unknown = set(values) - {"x", "y", "s", "rot", "alpha", "flip"}
        if unknown:
            sys.exit(f"film: actor {self.name}: unknown key fields {sorted(unknown)}")
        values = {k: (bool(v) if k == "flip" else float(v)) for k, v in values.items()}
        self.path.add(frame, ease, **values)
        return self

    def hide(self, frame):
        self.visibility.append((frame, False))
        return self

    def show(self, frame):
        self.visibility.append((frame, True))
        return self

    def shown(self, f):
        state = True
        for frame, on in sorted(self.visibility):
            if frame <= f:
                state = on
        return state

    def placements(self, f):
        """(part name, art path, values, order) of this actor at film frame f."""
        seg = None
        for s in self.segments:
            if s[0] <= f:
                seg = s
        if seg is None or not self.shown(f):
            return []
        start, clip_rel, loop, sequence, rate = seg
        t = self.path.at(f)
        if t["alpha"] <= 0:
            return []
        if clip_rel.startswith("Art/"):
            local = [("sprite", {**DEFAULTS}, 0, 0)]
            parts = {"sprite": clip_rel}
        else:
            clip = _Clip.load(clip_rel)
            lo, hi = clip.range(sequence)
            n = hi - lo + 1
            step = int((f - start) * rate)
            lf = lo + (step % n if loop else min(step, n - 1))
            local, parts = clip.frames[lf], clip.parts
        out = []
        mirror = -1.0 if t["flip"] else 1.0
        a = math.radians(t["rot"])
        for part, v, order, _ in local:
            px, py = v["x"] * t["s"] * mirror, v["y"] * t["s"]
            x = t["x"] + px * math.cos(a) - py * math.sin(a)
            y = t["y"] + px * math.sin(a) + py * math.cos(a)
            vals = {
                "x": x,
                "y": y,
                "rot": t["rot"] + mirror * v["rot"],
                "sx": v["sx"] * t["s"] * mirror,
                "sy": v["sy"] * t["s"],
                "alpha": v["alpha"] * t["alpha"],
            }
            out.append((f"{self.name}.{part}", parts[part], vals, self.order * 100 + order))
        return out

    def switches(self):
        """Frames where this actor jumps (a clip switch, a hide or show)."""
        return [s[0] for s in self.segments] + [v[0] for v in self.visibility]


class Film:
    def __init__(self, frames):
        self.frames = frames
        self.actors = []

    def actor(self, name, order=0):
        if any(a.name == name for a in self.actors):
            sys.exit(f"film: two actors named {name!r}")
        actor = _Actor(self, name, order)
        self.actors.append(actor)
        return actor

    def prop(self, name, sprite, order=0):
        """A single sprite, shown from frame 0; key it like an actor."""
        return self.actor(name, order).play(0, sprite)

    def build(self, sequence="film"):
        tracks = {}  # part name -> {"art", "order", frames: {f: values}}
        jumps = set()
        for actor in self.actors:
            for j in actor.switches():
                jumps.update({j - 1, j})
            for f in range(self.frames):
                for name, art, vals, order in actor.placements(f):
                    track = tracks.setdefault(name, {"art": art, "order": order, "frames": {}})
                    track["frames"][f] = vals
        layers = []
        for name, track in sorted(tracks.items(), key=lambda kv: kv[1]["order"]):
            layers.append(self._layer(name, track, jumps))
        return {
            "frameRate": RATE,
            "frameCount": self.frames,
            "parts": {name: tracks[name]["art"] for name in sorted(tracks)},
            "layers": layers,
            "frames": None,
            "sequences": [{"name": sequence, "from": 0, "to": self.frames - 1}],
        }

    def _layer(self, name, track, jumps):
        shown = track["frames"]
        first, last = min(shown), max(shown)
        wanted = set(range(first, last + 1, SAMPLE)) | {first, last}
        wanted |= {f for f in jumps if first <= f <= last}
        keys = []
        prev = None
        for f in range(first, last + 1):
            visible = f in shown
            if visible and (f - 1 not in shown or f + 1 not in shown):
                wanted.add(f)  # the edges of a visible stretch
            if not visible and (f - 1 in shown):
                wanted.add(f)  # the first hidden frame
            if f not in wanted:
                continue
            vals = shown.get(f)
            k = {"f": f}
            if vals is None:
                k["alpha"] = 0.0
                k["ease"] = "step"
                vals = dict(prev or DEFAULTS)
                vals["alpha"] = 0.0
            elif f - 1 not in shown and f != first:
                k["ease"] = "step"  # back from hidden: no fade-in from alpha 0
            for field in FIELDS:
                v = make_clips.r(vals[field])
                if prev is None or make_clips.r(prev[field]) != v:
                    k[field] = v
            keys.append(k)
            prev = vals
        # A still stretch needs only its ends: a key that changes nothing
        # goes when the next one changes nothing either.
        changed = lambda k: any(f in k for f in FIELDS)
        slim = []
        for i, k in enumerate(keys):
            if 0 < i < len(keys) - 1 and not changed(k) and not changed(keys[i + 1]):
                continue
            slim.append(k)
        return {"part": name, "order": track["order"], "keys": slim}

    def write(self, rel, sequence="film"):
        make_clips.write(rel, self.build(sequence))
