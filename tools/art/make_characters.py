#!/usr/bin/env python3
"""Writes the characters' art, rigs and clips: the SVG pieces of the adult, kid, baby and dog
rigs in every skin, hair and eye colour, their sprites.json, the rig prefabs and the animation
clips. The build only reads the files this writes; run it again after changing a shape here:

    python3 tools/art/make_characters.py

Every piece is drawn in world units (y up) around the joint it turns on, so the sprite's pivot
is the joint and the rig needs no offsets between a pivot and its picture.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
PPU = 96  # pixels per world unit, as the goods: a character is held close to the camera
OUTLINE = "#3A2E2A"
LINE = 0.045  # outline width in world units (about 4 pixels)

SKINS = [  # fill, shade (nose, ears), blush
    ("#FFDCC2", "#F0B996", "#FF9E9E"),
    ("#E6A777", "#CC8A5C", "#E87F72"),
    ("#8E5B3C", "#744529", "#B3534E"),
]
ADULT_HAIR = ["#2E2624", "#7B4A2B", "#F2C14E", "#D9652B", "#BDB7B2"]  # black, brown, blond, red, grey
YOUNG_HAIR = ADULT_HAIR[:4]
EYES = ["#6B4226", "#3C8DDE", "#4BA35A", "#A07D3A"]  # brown, blue, green, hazel
SHOE = "#5A3F36"
MOUTH = "#8C2F3A"
TONGUE = "#F47C86"
WHITE = "#FFFFFF"


def shade(hex_colour, factor):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = (lambda c: round(c * factor)) if factor < 1 else (lambda c: round(c + (255 - c) * (factor - 1)))
    return "#%02X%02X%02X" % tuple(max(0, min(255, mix(c))) for c in (r, g, b))


# ---------------------------------------------------------------------------------------------
# Shapes, in local world units with y up.

def fmt(v):
    return ("%.4f" % v).rstrip("0").rstrip(".")


def style(fill, stroke=True, width=LINE, extra=""):
    s = f'fill="{fill}"'
    if stroke:
        s += f' stroke="{OUTLINE}" stroke-width="{fmt(width)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + extra


def ellipse(cx, cy, rx, ry, fill, stroke=True, width=LINE, rot=0):
    t = f' transform="rotate({fmt(rot)} {fmt(cx)} {fmt(cy)})"' if rot else ""
    return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" {style(fill, stroke, width)}{t}/>'


def rrect(x0, y0, x1, y1, r, fill, stroke=True, width=LINE):
    return (f'<rect x="{fmt(x0)}" y="{fmt(y0)}" width="{fmt(x1 - x0)}" height="{fmt(y1 - y0)}" '
            f'rx="{fmt(r)}" {style(fill, stroke, width)}/>')


def path(d, fill, stroke=True, width=LINE, evenodd=False):
    extra = ' fill-rule="evenodd"' if evenodd else ""
    return f'<path d="{d}" {style(fill, stroke, width, extra)}/>'


def line(d, width=LINE, colour=OUTLINE):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{fmt(width)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def pts(*xy):
    return " ".join(fmt(v) for v in xy)


def blob(points, fill, stroke=True, width=LINE, tension=0.5):
    """A closed smooth curve through the points (Catmull-Rom turned into cubic Beziers)."""
    return path(blob_d(points, tension), fill, stroke, width)


def blob_d(points, tension=0.5):
    n = len(points)
    d = f"M {pts(*points[0])}"
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += f" C {pts(*c1)} {pts(*c2)} {pts(*p2)}"
    return d + " Z"


def mirror(points):
    return [(-x, y) for x, y in reversed(points)]


def symmetric(half):
    """Points of the right half from top to bottom, completed by their mirror image."""
    return half + [m for m in mirror(half) if m[0] != 0]


def scaled(points, sx, sy, dx=0, dy=0):
    return [(dx + x * sx, dy + y * sy) for x, y in points]


# ---------------------------------------------------------------------------------------------
# Output: sprites per atlas, written as SVG files plus sprites.json.

class Atlas:
    def __init__(self, name):
        self.name = name
        self.settings = {}
        self.files = {}

    def sprite(self, name, bounds, body, centred=False):
        """A picture with its pivot at local (0, 0); `bounds` is (x0, y0, x1, y1) in units.
        A centred picture has its pivot in the middle of its width, so flipping it (which swaps
        the picture within its quad) mirrors it about the pivot."""
        x0, y0, x1, y1 = bounds
        if centred:
            half = max(-x0, x1)
            w = 2 * max(1, math.ceil(half * PPU))
            x0 = -w / (2 * PPU)
            x1 = -x0
        w = max(1, math.ceil((x1 - x0) * PPU))
        h = max(1, math.ceil((y1 - y0) * PPU))
        x1, y1 = x0 + w / PPU, y0 + h / PPU
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
               f'viewBox="{fmt(x0)} {fmt(-y1)} {fmt(x1 - x0)} {fmt(y1 - y0)}">\n'
               f'  <g transform="scale(1 -1)">{body}</g>\n</svg>\n')
        self.files[name] = svg
        self.settings[name] = {"pivot": [round(-x0 / (x1 - x0), 4), round(-y0 / (y1 - y0), 4)],
                               "pixelsPerUnit": PPU}
        return f"{self.name}/{name}"

    def write(self):
        folder = os.path.join(ROOT, "assets", "art", self.name)
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            if old.endswith(".svg") and old[:-4] not in self.files:
                os.remove(os.path.join(folder, old))
        for name, svg in self.files.items():
            with open(os.path.join(folder, name + ".svg"), "w") as f:
                f.write(svg)
        lines = [f'  "{k}": {json.dumps(v)}' for k, v in sorted(self.settings.items())]
        with open(os.path.join(folder, "sprites.json"), "w") as f:
            f.write("{\n  // Written by tools/art/make_characters.py. 96 pixels per unit; every piece\n"
                    "  // pivots on the joint it turns on.\n" + ",\n".join(lines) + "\n}\n")

    def pixels(self):
        total = 0
        for svg in self.files.values():
            w = int(svg.split('width="')[1].split('"')[0])
            h = int(svg.split('height="')[1].split('"')[0])
            total += (w + 4) * (h + 4)
        return total


# ---------------------------------------------------------------------------------------------
# Scene objects of the rig prefabs.

def obj(name, pos=(0, 0, 0), sprite=None, children=(), active=True, rot=0, flip=False, comps=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    t = {}
    if any(pos):
        t["position"] = [round(v, 4) for v in pos]
    if rot:
        t["rotation"] = [0, 0, rot]
    if t:
        o["transform"] = t
    components = list(comps or [])
    if sprite:
        fields = {"sprite": sprite}
        if flip:
            fields["flipX"] = True
        components.insert(0, {"type": "SpriteRenderer", "fields": fields})
    if components:
        o["components"] = components
    if children:
        o["children"] = list(children)
    return o


# Draw order by depth: a smaller z is nearer the camera. Pivots stay at z 0, so these are the
# pieces' own depths. The far arm and the back of the hair go behind the body, the near arm in
# front of everything, hands over their sleeves and hair over the face.
Z = {
    "hair_back": 0.07, "far_sleeve": 0.06, "far_hand": 0.055, "leg": 0.03, "leg_shorts": 0.025,
    "shorts": 0.02, "shirt": 0.0, "head": -0.01, "chin": -0.012, "nose": -0.013, "eyes": -0.014,
    "beard": -0.015, "mouth": -0.017, "hair_front": -0.02, "hat": -0.03, "near_sleeve": -0.04,
    "near_hand": -0.045, "held": -0.05,
}


# Rest angles of the arms (degrees): hanging a little away from the body. Right is the near
# arm, on the screen's left.
REST = {"arm_R": -6, "arm_L": 6}

# ---------------------------------------------------------------------------------------------
# People: one set of shapes, sized per rig.

class Body:
    def __init__(self, kind, prefix, atlas, **d):
        self.kind, self.prefix, self.atlas = kind, prefix, atlas
        self.__dict__.update(d)


ADULT = dict(
    hip=(0.16, 1.05), thigh=0.42, shin=0.63, leg_w=0.17, thigh_w=0.27, shoe=(0.16, 0.085),
    pelvis=(0.34, 0.86, 1.2), body_y=1.1, torso=(-0.16, 0.92, 0.32, 0.37), shoulder=(0.36, 0.8),
    upper_arm=0.34, arm_w=0.23, forearm=0.42, fore_w=0.15, hand_r=0.115, neck=0.9,
    head=(0.0, 0.5, 0.46, 0.47), eye_y=0.47, eye_dx=0.17, eye=(0.095, 0.115), nose_y=0.35,
    mouth_y=0.22, cheek=(0.29, 0.3),
)
KID = dict(
    hip=(0.12, 0.66), thigh=0.26, shin=0.40, leg_w=0.14, thigh_w=0.22, shoe=(0.13, 0.075),
    pelvis=(0.26, 0.52, 0.78), body_y=0.7, torso=(-0.12, 0.6, 0.25, 0.28), shoulder=(0.27, 0.5),
    upper_arm=0.23, arm_w=0.19, forearm=0.29, fore_w=0.12, hand_r=0.095, neck=0.58,
    head=(0.0, 0.44, 0.42, 0.42), eye_y=0.4, eye_dx=0.155, eye=(0.09, 0.11), nose_y=0.3,
    mouth_y=0.18, cheek=(0.27, 0.26),
)
BABY = dict(
    hip=(0.1, 0.34), thigh=0.22, shin=0.0, leg_w=0.0, thigh_w=0.19, shoe=(0.105, 0.07),
    pelvis=(0.21, 0.22, 0.46), body_y=0.38, torso=(-0.1, 0.38, 0.25, 0.23), shoulder=(0.22, 0.3),
    upper_arm=0.0, arm_w=0.17, forearm=0.0, fore_w=0.0, hand_r=0.09, neck=0.34,
    head=(0.0, 0.38, 0.36, 0.35), eye_y=0.34, eye_dx=0.14, eye=(0.08, 0.095), nose_y=0.25,
    mouth_y=0.15, cheek=(0.23, 0.22),
)


def head_bounds(b, extra=0.25):
    cx, cy, rx, ry = b.head
    return (cx - rx - extra, cy - ry - extra - 0.2, cx + rx + extra, cy + ry + extra + 0.1)


def draw_head(b, skin):
    fill, darker, _ = SKINS[skin]
    cx, cy, rx, ry = b.head
    neck_w = rx * 0.24
    parts = [rrect(-neck_w, -0.12, neck_w, cy - ry + 0.1, 0.04, fill)]
    for s in (-1, 1):  # ears, under the face
        parts.append(ellipse(s * rx * 0.98, cy - ry * 0.05, rx * 0.17, ry * 0.23, fill))
        parts.append(ellipse(s * rx * 0.98, cy - ry * 0.05, rx * 0.07, ry * 0.11, darker, stroke=False))
    face = symmetric([(0, cy + ry), (rx * 0.78, cy + ry * 0.8), (rx, cy + ry * 0.05), (rx * 0.82, cy - ry * 0.62),
                      (rx * 0.4, cy - ry * 0.96)])
    parts.append(blob(face, fill))
    # Brows and a small closed smile: the open mouth is drawn over it.
    bw, by = rx * 0.19, b.eye_y + b.eye[1] + 0.06
    for s in (-1, 1):
        x = s * b.eye_dx
        parts.append(line(f"M {pts(x - bw, by - 0.01)} Q {pts(x, by + 0.035)} {pts(x + bw, by - 0.01)}", LINE * 0.8))
    mw = rx * 0.24
    parts.append(line(f"M {pts(-mw, b.mouth_y + 0.035)} Q {pts(0, b.mouth_y - 0.06)} {pts(mw, b.mouth_y + 0.035)}"))
    return "".join(parts)


def draw_eyes(b, colour):
    rx, ry = b.eye
    parts = []
    for s in (-1, 1):
        x = s * b.eye_dx
        parts.append(ellipse(x, 0, rx, ry, WHITE, width=LINE * 0.7))
        parts.append(ellipse(x + s * 0.008, -0.012, rx * 0.72, ry * 0.64, colour, stroke=False))
        parts.append(ellipse(x + s * 0.008, -0.012, rx * 0.4, ry * 0.36, "#241A17", stroke=False))
        parts.append(ellipse(x + s * 0.008 + rx * 0.3, ry * 0.28, rx * 0.24, rx * 0.24, WHITE, stroke=False))
    return "".join(parts)


def draw_eyes_smile(b):
    rx, ry = b.eye
    return "".join(line(f"M {pts(s * b.eye_dx - rx, -ry * 0.25)} Q {pts(s * b.eye_dx, ry * 0.95)} "
                        f"{pts(s * b.eye_dx + rx, -ry * 0.25)}", LINE * 1.15) for s in (-1, 1))


def draw_eyes_surprise(b):
    rx, ry = b.eye
    parts = []
    for s in (-1, 1):
        x = s * b.eye_dx
        parts.append(ellipse(x, 0.01, rx * 1.12, ry * 1.12, WHITE, width=LINE * 0.7))
        parts.append(ellipse(x, 0.01, rx * 0.34, rx * 0.34, "#241A17", stroke=False))
        parts.append(ellipse(x + rx * 0.12, 0.01 + rx * 0.12, rx * 0.11, rx * 0.11, WHITE, stroke=False))
    return "".join(parts)


def draw_mouth(b):
    rx = b.head[2] * 0.2
    return (ellipse(0, 0, rx, rx * 0.85, MOUTH, width=LINE * 0.8)
            + ellipse(0, -rx * 0.42, rx * 0.62, rx * 0.34, TONGUE, stroke=False))


def draw_nose(b, skin):
    rx = b.head[2]
    return ellipse(0, 0, rx * 0.13, rx * 0.1, SKINS[skin][1], width=LINE * 0.6)


def draw_cheeks(b, skin):
    rx = b.head[2]
    return "".join(ellipse(s * b.cheek[0], b.cheek[1], rx * 0.14, rx * 0.09, SKINS[skin][2], stroke=False)
                   + f'' for s in (-1, 1)).replace('fill="', 'opacity="0.55" fill="')


def draw_hand(b, skin):
    """Forearm and mitten hand hanging from the elbow (for the baby: the whole arm from the shoulder)."""
    fill = SKINS[skin][0]
    r = b.hand_r
    length = b.forearm if b.forearm else 0.22
    w = b.fore_w if b.fore_w else b.arm_w * 0.8
    parts = [rrect(-w / 2, -length, w / 2, 0.06, w / 2, fill)]
    parts.append(ellipse(r * 0.55, -length - r * 0.05, r * 0.42, r * 0.32, fill, rot=-35))  # thumb
    parts.append(ellipse(0, -length - r * 0.35, r, r * 1.02, fill))
    return "".join(parts), (-w / 2 - r - 0.05, -length - 2.4 * r, w / 2 + r + 0.05, 0.14)


def draw_shin(b, skin):
    fill = SKINS[skin][0]
    sx, sy = b.shoe
    w = b.leg_w
    parts = []
    if b.shin:
        parts.append(rrect(-w / 2, -b.shin + sy, w / 2, 0.1, w / 2, fill))
        foot_y = -b.shin + sy
        parts.append(blob([(-sx * 0.9, foot_y + sy * 0.2), (-sx * 0.2, foot_y + sy * 1.1), (sx * 0.6, foot_y + sy * 0.9),
                           (sx * 1.05, foot_y - sy * 0.2), (sx * 0.4, foot_y - sy * 0.95),
                           (-sx * 0.8, foot_y - sy * 0.8)], SHOE))
        return "".join(parts), (-sx - 0.06, -b.shin - 0.05, sx * 1.1 + 0.06, 0.16)
    # A baby's bare foot hangs at the bottom of the leg.
    return (blob([(-sx, 0.04), (0, sy * 1.1), (sx * 1.1, 0), (sx * 0.6, -sy * 0.9), (-sx * 0.8, -sy * 0.8)], fill)
            + "".join(ellipse(sx * (0.2 + 0.28 * i), sy * 0.55, sy * 0.22, sy * 0.2, fill, width=LINE * 0.5) for i in range(3)),
            (-sx - 0.06, -sy - 0.06, sx * 1.2 + 0.06, sy * 1.1 + 0.08))


class Clothes:
    """A default outfit: shirt colour, trim, bottom colour and the kind of bottom and top."""

    def __init__(self, name, shirt, bottom, trim=None, top="tee", under="shorts", detail=None):
        self.name, self.shirt, self.bottom = name, shirt, bottom
        self.trim = trim or shade(shirt, 0.8)
        self.top, self.under, self.detail = top, under, detail


def draw_shirt(b, c):
    y0, y1, bw, sw = b.torso
    pts_half = [(0, y1 + 0.005), (sw * 0.72, y1), (sw, y1 - 0.12), (bw * 1.04, (y0 + y1) * 0.45), (bw, y0 + 0.05),
                (bw * 0.7, y0)]
    parts = [blob(symmetric(pts_half), c.shirt, tension=0.35)]
    neck = b.head[2] * 0.34
    if c.top == "tee":
        parts.append(path(f"M {pts(-neck, y1)} Q {pts(0, y1 - neck * 1.2)} {pts(neck, y1)} Z", c.trim, width=LINE * 0.8))
    elif c.top == "collar":
        for s in (-1, 1):
            parts.append(path(f"M {pts(0, y1 - neck * 0.9)} L {pts(s * neck * 1.3, y1 + 0.01)} "
                              f"L {pts(s * neck * 1.2, y1 - neck * 1.2)} Z", c.trim, width=LINE * 0.8))
    if c.detail == "buttons":  # a chef's double row
        for s in (-1, 1):
            for i in range(3):
                parts.append(ellipse(s * bw * 0.32, y1 - 0.22 - i * (y1 - y0 - 0.3) / 3, 0.028, 0.028, c.trim, width=LINE * 0.5))
    elif c.detail == "apron":  # a bib apron over the shirt
        ap = c.trim
        parts.append(path(f"M {pts(-bw * 0.55, y1 - 0.14)} L {pts(bw * 0.55, y1 - 0.14)} L {pts(bw * 0.62, y0 + 0.02)} "
                          f"L {pts(-bw * 0.62, y0 + 0.02)} Z", ap, width=LINE * 0.8))
        parts.append(rrect(-bw * 0.3, (y0 + y1) * 0.4, bw * 0.3, (y0 + y1) * 0.4 + 0.14, 0.03, shade(ap, 0.85), width=LINE * 0.6))
    elif c.detail == "stripes":
        for i in range(3):
            y = y0 + 0.12 + i * (y1 - y0 - 0.2) / 3
            parts.append(rrect(-bw * 1.02, y, bw * 1.02, y + 0.07, 0.02, c.trim, stroke=False))
    elif c.detail == "star":
        r = bw * 0.32
        cy = (y0 + y1) * 0.5
        star = []
        for i in range(10):
            a = math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            star.append(f"{fmt(math.cos(a) * rr)} {fmt(cy + math.sin(a) * rr)}")
        parts.append(path("M " + " L ".join(star) + " Z", c.trim, width=LINE * 0.6))
    elif c.detail == "pocket":
        parts.append(rrect(bw * 0.2, y1 - 0.38, bw * 0.65, y1 - 0.2, 0.03, c.trim, width=LINE * 0.6))
    elif c.detail == "heart":
        cy, r = (y0 + y1) * 0.5, bw * 0.2
        parts.append(path(f"M {pts(0, cy - r)} C {pts(-r * 2.2, cy + r * 0.4)} {pts(-r * 0.7, cy + r * 1.9)} {pts(0, cy + r * 0.7)} "
                          f"C {pts(r * 0.7, cy + r * 1.9)} {pts(r * 2.2, cy + r * 0.4)} {pts(0, cy - r)} Z", c.trim, width=LINE * 0.6))
    return "".join(parts), (-sw - 0.08, y0 - 0.06, sw + 0.08, y1 + 0.08)


def draw_sleeve(b, c):
    w = b.arm_w
    length = b.upper_arm if b.upper_arm else 0.13
    parts = [path(f"M {pts(-w / 2, 0.05)} Q {pts(0, w * 0.75)} {pts(w / 2, 0.05)} L {pts(w / 2 + 0.02, -length)} "
                  f"L {pts(-w / 2 - 0.02, -length)} Z", c.shirt)]
    parts.append(rrect(-w / 2 - 0.025, -length - 0.01, w / 2 + 0.025, -length + 0.055, 0.025, c.trim, width=LINE * 0.8))
    return "".join(parts), (-w / 2 - 0.08, -length - 0.08, w / 2 + 0.08, w * 0.75 + 0.1)


def draw_leg_shorts(b, c):
    w = b.thigh_w
    length = b.thigh
    colour = c.bottom
    parts = [rrect(-w / 2, -length, w / 2, 0.1, w * 0.3, colour)]
    if c.under == "shorts":
        parts.append(rrect(-w / 2 - 0.01, -length - 0.005, w / 2 + 0.01, -length + 0.05, 0.02, shade(colour, 0.82),
                           width=LINE * 0.7))
    return "".join(parts), (-w / 2 - 0.07, -length - 0.07, w / 2 + 0.07, 0.17)


def draw_shorts(b, c):
    hw, y0, y1 = b.pelvis
    colour = c.bottom
    if c.under == "skirt":  # a flared skirt over the thighs; the leg pieces under it match it
        hem = y0 - b.thigh * 0.55
        d = (f"M {pts(-hw * 0.95, y1)} L {pts(hw * 0.95, y1)} Q {pts(hw * 1.3, (y1 + hem) / 2)} {pts(hw * 1.45, hem)} "
             f"Q {pts(0, hem - 0.06)} {pts(-hw * 1.45, hem)} Q {pts(-hw * 1.3, (y1 + hem) / 2)} {pts(-hw * 0.95, y1)} Z")
        parts = [path(d, colour), rrect(-hw * 0.97, y1 - 0.07, hw * 0.97, y1, 0.02, shade(colour, 0.82), width=LINE * 0.7)]
        return "".join(parts), (-hw * 1.5 - 0.06, hem - 0.12, hw * 1.5 + 0.06, y1 + 0.07)
    d = (f"M {pts(-hw, y1)} L {pts(hw, y1)} L {pts(hw * 1.02, y0)} Q {pts(hw * 0.45, y0 - 0.05)} {pts(0, y0 + 0.07)} "
         f"Q {pts(-hw * 0.45, y0 - 0.05)} {pts(-hw * 1.02, y0)} Z")
    parts = [path(d, colour), rrect(-hw, y1 - 0.06, hw, y1, 0.02, shade(colour, 0.82), width=LINE * 0.7)]
    return "".join(parts), (-hw - 0.08, y0 - 0.1, hw + 0.08, y1 + 0.07)


# Hair in head units: the face is the unit circle around the head's centre. Each haircut has a
# front layer that a hat covers, a back layer behind the head, and what still shows under a hat.

def unit(b, points):
    cx, cy, rx, ry = b.head
    return [(cx + x * rx, cy + y * ry) for x, y in points]


CAP = [(0, 1.12), (0.62, 1.0), (0.98, 0.55), (1.08, 0.1), (0.92, 0.15), (0.78, 0.5), (0.4, 0.62), (0, 0.55)]


def cap(front_dip=0.55, height=1.12, width=1.08):
    half = [(0, height), (0.62 * width, height - 0.12), (0.98 * width, 0.55), (width, 0.1), (0.9, 0.12), (0.78, 0.48),
            (0.42, front_dip + 0.08)]
    return half + [(0, front_dip)] + mirror(half)[:-1]


HAIRCUTS = {
    # name: (front points, back points or None, under-hat points or None), head units
    "crop": (cap(0.6, 1.1, 1.04), cap(0.2, 1.14, 1.06), [(0.78, 0.5), (1.07, 0.45), (1.06, -0.05), (0.9, 0.0)]),
    "quiff": ([(0.15, 1.38), (0.7, 1.2), (1.0, 0.6), (1.05, 0.12), (0.9, 0.15), (0.75, 0.52), (0.2, 0.66), (-0.35, 0.55),
               (-0.78, 0.5), (-0.92, 0.15), (-1.05, 0.15), (-1.0, 0.7), (-0.55, 1.1)],
              cap(0.2, 1.12, 1.06), [(0.78, 0.5), (1.07, 0.45), (1.06, -0.05), (0.9, 0.0)]),
    "curly": ("curls", "curls_back", [(0.8, 0.55), (1.22, 0.5), (1.25, -0.2), (0.95, -0.15)]),
    "long": (cap(0.5, 1.12, 1.08), [(0, 1.1), (0.8, 0.95), (1.2, 0.2), (1.28, -1.15), (0.9, -1.35), (0.3, -1.2), (-0.3, -1.2),
                                    (-0.9, -1.35), (-1.28, -1.15), (-1.2, 0.2), (-0.8, 0.95)],
             [(0.86, 0.55), (1.18, 0.45), (1.28, -1.15), (0.9, -1.35), (0.85, -0.6)]),
    "bob": ([(0, 1.12), (0.65, 1.0), (1.05, 0.5), (1.12, -0.1), (0.95, -0.05), (0.8, 0.45), (0.45, 0.48), (0, 0.46),
             (-0.45, 0.48), (-0.8, 0.45), (-0.95, -0.05), (-1.12, -0.1), (-1.05, 0.5), (-0.65, 1.0)],
            [(0, 1.15), (0.85, 0.9), (1.22, 0.2), (1.2, -0.5), (0.8, -0.55), (-0.8, -0.55), (-1.2, -0.5), (-1.22, 0.2),
             (-0.85, 0.9)],
            [(0.84, 0.55), (1.18, 0.5), (1.2, -0.5), (0.85, -0.52)]),
    "bun": (cap(0.7, 1.08, 1.04), "bun", [(0.8, 0.5), (1.06, 0.45), (1.05, 0.0), (0.9, 0.05)]),
    "sides": ([(0, 1.02), (0.2, 1.16), (0.35, 1.02), (0.15, 0.94)], [(0.75, 0.78), (1.1, 0.6), (1.12, -0.05), (0.85, 0.0)],
              [(0.78, 0.6), (1.1, 0.5), (1.12, -0.05), (0.85, 0.0)]),
    # Kids and the baby.
    "spiky": ([(0, 1.18), (0.25, 1.32), (0.4, 1.1), (0.62, 1.22), (0.72, 0.98), (0.98, 1.0), (1.0, 0.6), (1.05, 0.15),
               (0.9, 0.15), (0.75, 0.52), (0.3, 0.6), (0.1, 0.72), (-0.15, 0.6), (-0.75, 0.52), (-0.9, 0.15), (-1.05, 0.15),
               (-1.0, 0.6), (-0.98, 1.0), (-0.72, 0.98), (-0.62, 1.22), (-0.4, 1.1), (-0.25, 1.32)],
              cap(0.2, 1.12, 1.06), [(0.78, 0.5), (1.07, 0.45), (1.06, -0.05), (0.9, 0.0)]),
    "pigtails": (cap(0.55, 1.1, 1.06), "pigtails", "pigtails"),
    "ponytail": (cap(0.62, 1.1, 1.05), "ponytail", "ponytail"),
    "tuft": ([(0, 1.0), (-0.15, 1.22), (0.05, 1.4), (0.25, 1.3), (0.12, 1.2), (0.2, 1.0)], None, None),
    "wisps": ([(0, 1.05), (0.55, 0.97), (0.8, 0.72), (0.65, 0.78), (0.3, 0.86), (0, 0.82), (-0.3, 0.86), (-0.65, 0.78),
               (-0.8, 0.72), (-0.55, 0.97)], None, None),
    "topknot": (cap(0.72, 1.06, 1.02), "topknot", [(0.8, 0.5), (1.04, 0.45), (1.03, 0.05), (0.9, 0.08)]),
}


SHORT_CUTS = {"crop", "quiff", "bun", "sides", "spiky", "topknot"}


def curls(b, colour, back=False):
    cx, cy, rx, ry = b.head
    ring = [(-1.0, 0.35), (-0.95, 0.75), (-0.65, 1.02), (-0.22, 1.15), (0.22, 1.15), (0.65, 1.02), (0.95, 0.75), (1.0, 0.35)]
    if back:
        ring = [(-1.2, -0.1), (-1.22, 0.35)] + [(x * 1.12, y * 1.08) for x, y in ring] + [(1.22, 0.35), (1.2, -0.1)]
    r = 0.3 if back else 0.27
    parts = [ellipse(cx + x * rx, cy + y * ry, r * rx, r * ry, colour) for x, y in ring]
    if not back:  # a fringe of smaller curls over the forehead, their joins hidden by a plain fill
        parts.append(blob(unit(b, [(-0.9, 0.45), (-0.6, 0.95), (0, 1.08), (0.6, 0.95), (0.9, 0.45), (0.5, 0.62), (0, 0.68),
                                   (-0.5, 0.62)]), colour, stroke=False))
        parts += [ellipse(cx + x * rx, cy + 0.66 * ry, 0.17 * rx, 0.15 * ry, colour, width=LINE * 0.8) for x in (-0.5, 0, 0.5)]
    return "".join(parts)


def hair_piece(b, cut, layer, colour):
    """SVG of one layer of a haircut, or None when the haircut has nothing there."""
    front, back, under = HAIRCUTS[cut]
    placement = {"front": front, "back": back, "under": under}[layer]
    cx, cy, rx, ry = b.head
    dark = shade(colour, 0.78)
    if placement is None:
        return None
    if placement == "curls":
        return curls(b, colour)
    if placement == "curls_back":
        return curls(b, colour, back=True)
    if placement == "bun":
        return (ellipse(cx, cy + 1.2 * ry, 0.36 * rx, 0.32 * ry, colour) + blob(unit(b, cap(0.2, 1.1, 1.06)), colour))
    if placement == "topknot":
        return (ellipse(cx, cy + 1.18 * ry, 0.22 * rx, 0.2 * ry, colour) + blob(unit(b, cap(0.2, 1.08, 1.04)), colour))
    if placement == "pigtails":
        tails = "".join(ellipse(cx + s * 1.2 * rx, cy - 0.25 * ry, 0.27 * rx, 0.5 * ry, colour, rot=s * 18)
                        + ellipse(cx + s * 1.02 * rx, cy + 0.28 * ry, 0.14 * rx, 0.12 * ry, "#FF5E8A", width=LINE * 0.7)
                        for s in (-1, 1))
        return tails + (blob(unit(b, cap(0.2, 1.12, 1.06)), colour) if layer == "back" else "")
    if placement == "ponytail":
        tail = (blob(unit(b, [(0.75, 0.9), (1.25, 0.75), (1.45, 0.1), (1.3, -0.6), (1.1, -0.2), (0.95, 0.35)]), colour)
                + ellipse(cx + 0.9 * rx, cy + 0.8 * ry, 0.14 * rx, 0.14 * ry, "#5BC0EB", width=LINE * 0.7))
        return tail + (blob(unit(b, cap(0.2, 1.12, 1.06)), colour) if layer == "back" else "")
    if layer == "under" and cut not in ("bob", "long"):  # tufts on both sides, over the ears
        return "".join(blob(unit(b, side if s > 0 else [(-x, y) for x, y in side]), colour) for s in (1, -1) for side in [placement])
    if layer == "under":
        return "".join(blob(unit(b, placement if s > 0 else [(-x, y) for x, y in placement]), colour) for s in (1, -1))
    if cut == "sides" and layer == "front":
        return blob(unit(b, placement), colour, width=LINE * 0.8)
    if cut == "sides" and layer == "back":
        return "".join(blob(unit(b, placement if s > 0 else [(-x, y) for x, y in placement]), colour) for s in (1, -1))
    out = blob(unit(b, placement), colour)
    if layer == "front" and cut in ("crop", "quiff", "long", "bob", "spiky", "pigtails", "ponytail", "bun", "topknot"):
        # A soft sheen line shows the hair's flow.
        out += line(f"M {pts(cx - 0.35 * rx, cy + 0.95 * ry)} Q {pts(cx, cy + 1.06 * ry)} {pts(cx + 0.4 * rx, cy + 0.9 * ry)}",
                    LINE * 0.6, shade(colour, 1.35))
    if layer == "front" and cut == "long":
        out += line(f"M {pts(cx, cy + 1.08 * ry)} L {pts(cx, cy + 0.6 * ry)}", LINE * 0.6, dark)
    return out


BEARDS = {
    "full": [(-1.0, 0.15), (-0.9, -0.5), (-0.5, -0.95), (0, -1.12), (0.5, -0.95), (0.9, -0.5), (1.0, 0.15), (0.8, 0.1),
             (0.62, -0.3), (0.3, -0.42), (0, -0.46), (-0.3, -0.42), (-0.62, -0.3), (-0.8, 0.1)],
    # Its tips curl up, so it never reads as a frown.
    "moustache": [(0, -0.45), (0.22, -0.41), (0.42, -0.4), (0.6, -0.28), (0.56, -0.44), (0.3, -0.58), (0, -0.54),
                  (-0.3, -0.58), (-0.56, -0.44), (-0.6, -0.28), (-0.42, -0.4), (-0.22, -0.41)],
}


def draw_beard(b, style_name, colour):
    d = blob_d(unit(b, BEARDS[style_name]), tension=0.4)
    if style_name == "full":  # a hole to see the mouth through
        rx, ry, cy = b.head[2] * 0.3, 0.075, b.mouth_y - 0.005
        d += (f" M {pts(-rx, cy)} A {pts(rx, ry)} 0 1 0 {pts(rx, cy)} A {pts(rx, ry)} 0 1 0 {pts(-rx, cy)} Z")
    return path(d, colour, evenodd=True)


def person_rig(b, hair_colours, haircuts, beards, clothes):
    """Sprites of one person rig and its prefab's View object."""
    A, p = b.atlas, b.prefix
    k = b.kind
    hx, hy = b.hip
    cx, cy, rx, ry = b.head
    baby = k == "baby"

    heads = [obj(f"Head_{s}", (0, 0, Z["head"]), A.sprite(f"{k}_head_{s}", head_bounds(b), draw_head(b, s)), active=s == 0)
             for s in range(3)]
    chins = [obj(f"Cheeks_{s}", (0, 0, Z["chin"]), A.sprite(f"{k}_cheeks_{s}", head_bounds(b, 0), draw_cheeks(b, s)),
                 active=s == 0) for s in range(3)]
    noses = [obj(f"Nose_{s}", (0, b.nose_y, Z["nose"]),
                 A.sprite(f"{k}_nose_{s}", (-rx * 0.2, -rx * 0.17, rx * 0.2, rx * 0.17), draw_nose(b, s)), active=s == 0)
             for s in range(3)]
    ew, eh = b.eye_dx + b.eye[0] * 1.2 + 0.04, b.eye[1] * 1.2 + 0.04
    eye_bounds = (-ew, -eh, ew, eh)
    eyes = [obj(f"Eyes_{i}", (0, 0, 0), A.sprite(f"{k}_eyes_{i}", eye_bounds, draw_eyes(b, c)), active=i == 0)
            for i, c in enumerate(EYES)]
    smile = obj("Eyes_Smile", (0, b.eye_y, Z["eyes"]), A.sprite(f"{k}_eyes_smile", eye_bounds, draw_eyes_smile(b)), active=False)
    surprise = obj("Eyes_Surprise", (0, b.eye_y, Z["eyes"]), A.sprite(f"{k}_eyes_surprise", eye_bounds, draw_eyes_surprise(b)),
                   active=False)
    mr = rx * 0.2 + 0.04
    mouth = obj("Mouth", (0, b.mouth_y, Z["mouth"]), A.sprite(f"{k}_mouth", (-mr, -mr, mr, mr), draw_mouth(b)), active=False)

    hair_group = []
    hb = (cx - 1.6 * rx, cy - 1.5 * ry, cx + 1.6 * rx, cy + 1.5 * ry)
    for h, cut in enumerate(haircuts):
        for c, colour in enumerate(hair_colours):
            layers = []
            # Short hair under a hat is sideburns over the face's edge; long hair hangs behind it.
            under_z = Z["hair_front"] if cut in SHORT_CUTS else Z["hair_back"]
            for layer, child, z, active in (("front", "HideWithHat", Z["hair_front"], True),
                                            ("back", "VisibleWithoutHat", Z["hair_back"], True),
                                            ("under", "VisibleWithHat", under_z, False)):
                svg = hair_piece(b, cut, layer, colour)
                sprite = A.sprite(f"{k}_hair_{cut}_{c + 1}_{layer}", hb, svg) if svg else None
                layers.append(obj(child, (0, 0, z), sprite, active=active))
            hair_group.append(obj(f"Hair_{cut}_{c + 1}", children=layers, active=h == 0 and c == 0))
    hairs_name = {"adult": "AdultHairs", "kid": "KidHairs", "baby": "BabyHairs"}[k]

    head_children = [obj("Character_Heads", children=heads), obj("Character_Chins", children=chins),
                     obj("Character_Noses", children=noses),
                     obj(f"Pivot{p}_Eyes_Normal", (0, b.eye_y, Z["eyes"]), children=eyes), smile, surprise, mouth]
    if beards:
        beard_group = []
        for s, style_name in enumerate(beards):
            for c, colour in enumerate(hair_colours):
                beard_group.append(obj(f"Beard_{style_name}_{c + 1}", (0, 0, Z["beard"]),
                                       A.sprite(f"{k}_beard_{style_name}_{c + 1}", head_bounds(b, 0.1), draw_beard(b, style_name, colour)),
                                       active=False))
        head_children.append(obj("Beards", children=beard_group))
    head_children += [obj(hairs_name, children=hair_group), obj("Hat", (0, cy + ry * 0.85, Z["hat"])),
                      obj("MouthPoint", (0, b.mouth_y, Z["mouth"]))]

    default = clothes[0]

    def arm(side):
        near = side == "R"
        flip = side == "L"  # pieces are drawn for the right arm (screen left); the left one mirrors them
        sleeve_svg, sleeve_b = draw_sleeve(b, default)
        sleeve = obj(f"Character_Default_Sleeve_{side}", (0, 0, Z["near_sleeve" if near else "far_sleeve"]),
                     A.sprite(f"{k}_sleeve_{default.name}", sleeve_b, sleeve_svg, centred=True), flip=flip)
        hands = []
        for s in range(3):
            svg, hbnd = draw_hand(b, s)
            hands.append(obj(f"Hand_{s}", (0, 0, Z["near_hand" if near else "far_hand"]),
                             A.sprite(f"{k}_hand_{s}", hbnd, svg, centred=True), active=s == 0, flip=flip))
        length = b.forearm if b.forearm else 0.22
        hold = obj(f"Hold_{side}", (0, -length - b.hand_r * 0.35, Z["held"]))
        hands_group = obj(f"Character_Hands_{side}", children=hands)
        x = -b.shoulder[0] if near else b.shoulder[0]
        if baby:
            return obj(f"Pivot{p}_Arm_{side}", (x, b.shoulder[1], 0), children=[sleeve, hands_group, hold],
                       rot=REST[f"arm_{side}"])
        lower = obj(f"Pivot{p}_Arm_DW_{side}", (0, -b.upper_arm, 0), children=[hands_group, hold])
        return obj(f"Pivot{p}_Arm_UP_{side}", (x, b.shoulder[1], 0), children=[sleeve, lower], rot=REST[f"arm_{side}"])

    def leg(side):
        x = -hx if side == "R" else hx
        shorts_svg, shorts_b = draw_leg_shorts(b, default)
        thigh = obj(f"Character_Default_LegShorts_{side}", (0, 0, Z["leg_shorts"]),
                    A.sprite(f"{k}_legshorts_{default.name}", shorts_b, shorts_svg))
        legs = []
        for s in range(3):
            svg, lb = draw_shin(b, s)
            legs.append(obj(f"Leg_{s}", (0, 0, Z["leg"]), A.sprite(f"{k}_leg_{s}", lb, svg, centred=True),
                            active=s == 0, flip=side == "R"))
        legs_group = obj(f"Character_Legs_{side}", children=legs)
        if baby:
            foot = obj(f"Pivot{p}_Foot_{side}", (0, -b.thigh, 0), children=[legs_group])
            return obj(f"Pivot{p}_Leg_{side}", (x, hy, 0), children=[thigh, foot])
        lower = obj(f"Pivot{p}_Leg_DW_{side}", (0, -b.thigh, 0), children=[legs_group])
        return obj(f"Pivot{p}_Leg_UP_{side}", (x, hy, 0), children=[thigh, lower])

    shirt_svg, shirt_b = draw_shirt(b, default)
    body = obj(f"Pivot{p}_Body", (0, b.body_y, 0), children=[
        obj("Character_Default_Shirt", (0, 0, Z["shirt"]), A.sprite(f"{k}_shirt_{default.name}", shirt_b, shirt_svg)),
        obj(f"Pivot{p}_Head", (0, b.neck, 0), children=head_children),
        arm("L"), arm("R"),
        obj("BodyPoint", (0, (b.torso[0] + b.torso[1]) / 2, Z["held"])),
    ])
    pants_svg, pants_b = draw_shorts(b, default)
    view_children = [body, leg("L"), leg("R"),
                     obj("Character_Default_Shorts", (0, 0, Z["shorts"]), A.sprite(f"{k}_shorts_{default.name}", pants_b, pants_svg))]
    # The other outfits: drawn for instances to swap onto the default-clothes pieces.
    for c in clothes[1:]:
        A.sprite(f"{k}_shirt_{c.name}", *reversed(draw_shirt(b, c)))
        A.sprite(f"{k}_sleeve_{c.name}", *reversed(draw_sleeve(b, c)), centred=True)
        A.sprite(f"{k}_legshorts_{c.name}", *reversed(draw_leg_shorts(b, c)))
        A.sprite(f"{k}_shorts_{c.name}", *reversed(draw_shorts(b, c)))
    return view_children


# ---------------------------------------------------------------------------------------------
# The dog: a side-on body with its face turned to the child.

DOG_FUR, DOG_DARK, DOG_LIGHT = "#D9A066", "#A8693F", "#FFF1DC"


def dog_rig(A):
    def leg(far):
        fur = shade(DOG_FUR, 0.85) if far else DOG_FUR
        svg = rrect(-0.075, -0.38, 0.075, 0.06, 0.07, fur) + ellipse(0.03, -0.39, 0.1, 0.06, DOG_LIGHT)
        return A.sprite("dog_leg_far" if far else "dog_leg", (-0.16, -0.5, 0.18, 0.14), svg)

    body_svg = (ellipse(0, 0.04, 0.52, 0.27, DOG_FUR)
                + ellipse(0.05, -0.08, 0.32, 0.12, DOG_LIGHT, stroke=False)
                + ellipse(-0.2, 0.14, 0.16, 0.11, DOG_DARK, stroke=False))
    body = A.sprite("dog_body", (-0.6, -0.3, 0.6, 0.36), body_svg)
    tail = A.sprite("dog_tail", (-0.12, -0.08, 0.36, 0.42),
                    path("M 0 0 Q 0.05 0.25 0.2 0.33 Q 0.3 0.36 0.26 0.28 Q 0.14 0.18 0.1 -0.02 Z", DOG_FUR))
    head_svg = (ellipse(0, 0.28, 0.31, 0.28, DOG_FUR)
                + ellipse(0.0, 0.45, 0.12, 0.07, DOG_LIGHT, stroke=False)
                + ellipse(0, 0.14, 0.19, 0.13, DOG_LIGHT)
                + ellipse(0, 0.21, 0.07, 0.05, "#2B2120", width=LINE * 0.6)
                + ellipse(0.02, 0.225, 0.022, 0.014, WHITE, stroke=False)
                + line("M -0.07 0.11 Q -0.035 0.08 0 0.12 Q 0.035 0.08 0.07 0.11", LINE * 0.7)
                + line("M 0 0.16 L 0 0.12", LINE * 0.7))
    collar = rrect(-0.2, -0.04, 0.2, 0.03, 0.03, "#E84A5F", width=LINE * 0.7) + ellipse(0, -0.07, 0.04, 0.04, "#FFD23F", width=LINE * 0.6)
    head = A.sprite("dog_head", (-0.38, -0.16, 0.38, 0.62), collar + head_svg)
    ear = A.sprite("dog_ear", (-0.14, -0.34, 0.14, 0.06), blob([(0, 0.03), (0.09, -0.05), (0.1, -0.22), (0.02, -0.3), (-0.07, -0.25),
                                                                (-0.09, -0.06)], DOG_DARK), centred=True)
    eye_b = (-0.2, -0.09, 0.2, 0.09)
    normal = "".join(ellipse(s * 0.11, 0, 0.05, 0.06, "#2B2120", width=LINE * 0.5) + ellipse(s * 0.11 + 0.015, 0.02, 0.017, 0.017, WHITE, stroke=False)
                     for s in (-1, 1))
    smile = "".join(line(f"M {pts(s * 0.11 - 0.05, -0.01)} Q {pts(s * 0.11, 0.06)} {pts(s * 0.11 + 0.05, -0.01)}", LINE * 1.1) for s in (-1, 1))
    surprise = "".join(ellipse(s * 0.11, 0.01, 0.065, 0.075, WHITE, width=LINE * 0.6) + ellipse(s * 0.11, 0.0, 0.03, 0.03, "#2B2120", stroke=False)
                       for s in (-1, 1))
    tongue = A.sprite("dog_tongue", (-0.08, -0.16, 0.08, 0.03),
                      path("M -0.045 0.01 L 0.045 0.01 L 0.05 -0.08 Q 0 -0.15 -0.05 -0.08 Z", TONGUE, width=LINE * 0.7)
                      + line("M 0 0 L 0 -0.07", LINE * 0.4, shade(TONGUE, 0.75)))
    head_obj = obj("Pivot_D_Head", (0.42, 0.16, 0), children=[
        obj("Head", (0, 0, -0.01), head),
        obj("Pivot_D_Ear_L", (0.24, 0.46, -0.012), children=[obj("Ear", (0, 0, 0), ear)], rot=12),
        obj("Pivot_D_Ear_R", (-0.24, 0.46, -0.012), children=[obj("Ear", (0, 0, 0), ear, flip=True)], rot=-12),
        obj("Eyes_Normal", (0, 0.3, -0.014), A.sprite("dog_eyes", eye_b, normal)),
        obj("Eyes_Smile", (0, 0.3, -0.014), A.sprite("dog_eyes_smile", eye_b, smile), active=False),
        obj("Eyes_Surprise", (0, 0.3, -0.014), A.sprite("dog_eyes_surprise", eye_b, surprise), active=False),
        obj("Tongue", (0, 0.1, -0.016), tongue),
        obj("Hat", (0, 0.5, -0.03)),
        obj("MouthPoint", (0, 0.12, -0.016)),
    ])
    body_obj = obj("Pivot_D_Body", (0, 0.46, 0), children=[
        obj("Body", (0, 0, 0), body),
        obj("Pivot_D_Tail", (-0.48, 0.12, 0.01), children=[obj("Tail", (0, 0, 0), tail)], rot=-10),
        obj("Pivot_D_Leg_Back_Far", (-0.26, -0.06, 0.02), children=[obj("Leg", (0, 0, 0), leg(True))]),
        obj("Pivot_D_Leg_Front_Far", (0.34, -0.06, 0.02), children=[obj("Leg", (0, 0, 0), leg(True))]),
        obj("Pivot_D_Leg_Back", (-0.34, -0.08, -0.005), children=[obj("Leg", (0, 0, 0), leg(False))]),
        obj("Pivot_D_Leg_Front", (0.26, -0.08, -0.005), children=[obj("Leg", (0, 0, 0), leg(False))]),
        head_obj,
    ])
    return [body_obj]


# ---------------------------------------------------------------------------------------------
# Animation clips. Every clip of a rig keys every channel that any clip of that rig moves, so a
# state never inherits a limb left half-way by the state before it.

class Clip:
    def __init__(self, name, length, loop):
        self.name, self.length, self.loop = name, length, loop
        self.curves = {}

    def key(self, path, prop, keys, interpolation="smooth"):
        self.curves[(path, prop)] = (keys, interpolation)
        return self

    def wave(self, path, prop, rest, amplitude, periods=1, phase=0.0, steps=4):
        """A smooth back-and-forth around `rest`, `periods` times over the clip."""
        n = steps * periods
        keys = [[round(self.length * i / n, 4),
                 round(rest + amplitude * math.sin(2 * math.pi * (i / steps + phase)), 4)] for i in range(n + 1)]
        return self.key(path, prop, keys)


def finish(clips, rest):
    channels = set()
    for c in clips:
        channels |= set(c.curves)
    for c in clips:
        for ch in channels - set(c.curves):
            c.curves[ch] = ([[0, rest[ch]]], "linear")


def write_clips(rig, clips):
    folder = os.path.join(ROOT, "assets", "animations", "characters")
    os.makedirs(folder, exist_ok=True)
    for c in clips:
        curves = [{"path": p, "property": prop, "interpolation": interp, "keys": keys}
                  for (p, prop), (keys, interp) in sorted(c.curves.items())]
        body = {"name": c.name, "length": c.length, "loop": c.loop, "curves": curves}
        text = json.dumps(body, indent=1)
        with open(os.path.join(folder, f"{rig}_{c.name}.anim"), "w") as f:
            f.write("// Written by tools/art/make_characters.py.\n" + text + "\n")


def person_paths(p, baby):
    b = f"Pivot{p}_Body"
    paths = {"body": b, "head": f"{b}/Pivot{p}_Head"}
    if baby:
        paths.update(arm_R=f"{b}/Pivot{p}_Arm_R", arm_L=f"{b}/Pivot{p}_Arm_L",
                     leg_R=f"Pivot{p}_Leg_R", leg_L=f"Pivot{p}_Leg_L",
                     foot_R=f"Pivot{p}_Leg_R/Pivot{p}_Foot_R", foot_L=f"Pivot{p}_Leg_L/Pivot{p}_Foot_L")
    else:
        for s in "LR":
            paths[f"arm_{s}"] = f"{b}/Pivot{p}_Arm_UP_{s}"
            paths[f"fore_{s}"] = f"{b}/Pivot{p}_Arm_UP_{s}/Pivot{p}_Arm_DW_{s}"
            paths[f"leg_{s}"] = f"Pivot{p}_Leg_UP_{s}"
            paths[f"shin_{s}"] = f"Pivot{p}_Leg_UP_{s}/Pivot{p}_Leg_DW_{s}"
    return paths


ROT, SY, PY = "localEulerAngles.z", "localScale.y", "localPosition.y"


def person_clips(b, lively):
    """The states of a person rig. `lively` > 1 makes kids bouncier than grown-ups."""
    P = person_paths(b.prefix, b.kind == "baby")
    baby = b.kind == "baby"
    rest = {(P["body"], ROT): 0, (P["body"], SY): 1, (P["body"], PY): b.body_y, (P["head"], ROT): 0}
    for s in "LR":
        rest[(P[f"arm_{s}"], ROT)] = REST[f"arm_{s}"]
        rest[(P[f"leg_{s}"], ROT)] = 0
        rest[(P[f"leg_{s}"], SY)] = 1
        if not baby:
            rest[(P[f"fore_{s}"], ROT)] = 0
            rest[(P[f"shin_{s}"], ROT)] = 0
            rest[(P[f"shin_{s}"], SY)] = 1
    r = lambda name: rest[(P[name], ROT)]
    clips = []

    idle = Clip("Idle", 3.0, True)
    idle.wave(P["body"], SY, 1.0, 0.012 * lively, periods=2)
    idle.wave(P["head"], ROT, 0, 3 * lively, periods=1, phase=0.1)
    idle.wave(P["arm_R"], ROT, r("arm_R"), -2.5 * lively, periods=2)
    idle.wave(P["arm_L"], ROT, r("arm_L"), 2.5 * lively, periods=2)
    if not baby:
        idle.wave(P["fore_R"], ROT, 0, 3, periods=2, phase=0.15)
        idle.wave(P["fore_L"], ROT, 0, -3, periods=2, phase=0.15)
    else:
        idle.wave(P["body"], ROT, 0, 3, periods=1)
        idle.wave(P["leg_L"], ROT, 0, 4, periods=2)
        idle.wave(P["leg_R"], ROT, 0, -4, periods=2, phase=0.5)
    clips.append(idle)

    def seated(clip, lap=True):
        """Thighs towards the child (foreshortened), shins hanging, hands on the lap."""
        if baby:
            for s, sign in (("L", 1), ("R", -1)):
                clip.key(P[f"leg_{s}"], SY, [[0, 0.55]])
                clip.key(P[f"leg_{s}"], ROT, [[0, sign * 12]])
            return
        for s, sign in (("L", 1), ("R", -1)):
            clip.key(P[f"leg_{s}"], SY, [[0, 0.3]])
            clip.key(P[f"shin_{s}"], SY, [[0, round(1 / 0.3, 4)]])
            clip.key(P[f"leg_{s}"], ROT, [[0, sign * 6]])
            if lap:
                clip.key(P[f"arm_{s}"], ROT, [[0, sign * 4]])
                clip.key(P[f"fore_{s}"], ROT, [[0, -sign * 28]])

    if not baby:
        walk = Clip("Walking", 0.8, True)
        lift = 0.72
        for s, phase in (("L", 0.0), ("R", 0.5)):
            keys_up = [[0, 1], [0.2, lift], [0.4, 1], [0.8, 1]] if phase == 0 else [[0, 1], [0.4, 1], [0.6, lift], [0.8, 1]]
            walk.key(P[f"leg_{s}"], SY, keys_up)
            walk.key(P[f"shin_{s}"], SY, [[t, round(1 / v, 4)] for t, v in keys_up])
            sign = 1 if s == "L" else -1
            walk.wave(P[f"arm_{s}"], ROT, r(f"arm_{s}"), 14 * sign, phase=phase)
            walk.wave(P[f"fore_{s}"], ROT, -6 * sign, 8 * sign, phase=phase)
        walk.wave(P["body"], ROT, 0, 3 * lively, phase=0.25)
        walk.key(P["body"], PY, [[0, b.body_y], [0.2, b.body_y + 0.03 * lively], [0.4, b.body_y],
                                 [0.6, b.body_y + 0.03 * lively], [0.8, b.body_y]])
        walk.wave(P["head"], ROT, 0, -3, phase=0.25)
        clips.append(walk)

        sit = Clip("SitDown", 4.0, True)
        seated(sit)
        sit.wave(P["shin_L"], ROT, 0, 6 * lively, periods=2)
        sit.wave(P["shin_R"], ROT, 0, -6 * lively, periods=2, phase=0.5)
        sit.wave(P["body"], SY, 1.0, 0.012, periods=2)
        sit.wave(P["head"], ROT, 0, 3, periods=1, phase=0.1)
        clips.append(sit)

    rocker = Clip("Rocker", 1.6, True)
    seated(rocker, lap=False)
    rocker.wave(P["body"], ROT, 0, 6)
    rocker.wave(P["head"], ROT, 0, -4)
    # Both hands forward on the handles, pulling as the body rocks.
    rocker.wave(P["arm_R"], ROT, 22, 4)
    rocker.wave(P["arm_L"], ROT, -22, 4)
    if not baby:
        rocker.key(P["fore_R"], ROT, [[0, 40]])
        rocker.key(P["fore_L"], ROT, [[0, -40]])
    clips.append(rocker)

    thanks = Clip("ThankYou", 1.26, False)
    up = -150 if not baby else -140
    thanks.key(P["arm_R"], ROT, [[0, r("arm_R")], [0.22, up], [1.04, up], [1.26, r("arm_R")]])
    if not baby:
        thanks.key(P["fore_R"], ROT, [[0, 0], [0.22, -10], [0.4, 25], [0.58, -15], [0.76, 25], [0.94, -10], [1.26, 0]])
    thanks.key(P["head"], ROT, [[0, 0], [0.3, 8], [1.0, 8], [1.26, 0]])
    thanks.key(P["body"], PY, [[0, b.body_y], [0.5, b.body_y - 0.03], [0.7, b.body_y + 0.04], [0.9, b.body_y], [1.26, b.body_y]])
    thanks.key(P["body"], SY, [[0, 1], [0.5, 0.96], [0.7, 1.03], [0.9, 1], [1.26, 1]])
    clips.append(thanks)

    dress = Clip("Dress", 1.2, False)
    dress.key(P["arm_R"], ROT, [[0, r("arm_R")], [0.25, -150], [0.95, -150], [1.2, r("arm_R")]])
    dress.key(P["arm_L"], ROT, [[0, r("arm_L")], [0.25, 150], [0.95, 150], [1.2, r("arm_L")]])
    if not baby:
        dress.key(P["fore_R"], ROT, [[0, 0], [0.35, -20], [0.55, 15], [0.75, -20], [0.95, 0], [1.2, 0]])
        dress.key(P["fore_L"], ROT, [[0, 0], [0.35, 20], [0.55, -15], [0.75, 20], [0.95, 0], [1.2, 0]])
    dress.key(P["body"], SY, [[0, 1], [0.2, 0.93], [0.4, 1.06], [0.6, 0.97], [0.8, 1.03], [1.2, 1]])
    dress.key(P["body"], ROT, [[0, 0], [0.35, 6], [0.7, -6], [1.0, 0], [1.2, 0]])
    dress.key(P["head"], ROT, [[0, 0], [0.35, -8], [0.7, 8], [1.0, 0], [1.2, 0]])
    clips.append(dress)

    finish(clips, rest)
    return clips


def dog_clips():
    B, H = "Pivot_D_Body", "Pivot_D_Body/Pivot_D_Head"
    T = f"{B}/Pivot_D_Tail"
    legs = {n: f"{B}/Pivot_D_Leg_{n}" for n in ("Back", "Front", "Back_Far", "Front_Far")}
    ears = {s: f"{H}/Pivot_D_Ear_{s}" for s in "LR"}
    tongue = f"{H}/Tongue"
    rest = {(B, ROT): 0, (B, PY): 0.46, (B, SY): 1, (H, ROT): 0, (T, ROT): -10, (tongue, SY): 1,
            (ears["L"], ROT): 12, (ears["R"], ROT): -12}
    for p in legs.values():
        rest[(p, ROT)] = 0
        rest[(p, SY)] = 1
    clips = []

    idle = Clip("Idle", 2.0, True)
    idle.wave(T, ROT, 5, 28, periods=4)
    idle.wave(tongue, SY, 0.92, 0.1, periods=6)
    idle.wave(B, SY, 1.0, 0.02, periods=6)
    idle.wave(H, ROT, 0, 5, periods=1)
    idle.wave(ears["L"], ROT, 12, 5, periods=2)
    idle.wave(ears["R"], ROT, -12, -5, periods=2)
    clips.append(idle)

    sit = Clip("SitDown", 2.0, True)
    tilt = 22
    sit.key(B, ROT, [[0, tilt]]).key(B, PY, [[0, 0.36]])
    for name in ("Front", "Front_Far"):
        sit.key(legs[name], ROT, [[0, -tilt]])
    for name in ("Back", "Back_Far"):
        sit.key(legs[name], ROT, [[0, 90 - tilt]]).key(legs[name], SY, [[0, 0.75]])
    sit.key(H, ROT, [[0, -tilt], [1.0, -tilt + 6], [2.0, -tilt]])
    sit.wave(T, ROT, 40, 14, periods=2)
    clips.append(sit)

    thanks = Clip("ThankYou", 1.26, False)
    thanks.key(B, PY, [[0, 0.46], [0.25, 0.62], [0.45, 0.46], [0.7, 0.6], [0.9, 0.46], [1.26, 0.46]])
    thanks.wave(T, ROT, 10, 35, periods=6)
    thanks.key(H, ROT, [[0, 0], [0.3, 10], [0.9, -8], [1.26, 0]])
    for name in ("Front", "Front_Far"):
        thanks.key(legs[name], ROT, [[0, 0], [0.25, 25], [0.45, 0], [0.7, 25], [0.9, 0], [1.26, 0]])
    clips.append(thanks)

    finish(clips, rest)
    return clips


# ---------------------------------------------------------------------------------------------
# The rigs.

def write_prefab(rig, title, view_children, clips):
    states = [{"name": c.name, "clip": f"animations/characters/{rig}_{c.name}"} for c in clips]
    view = {"name": "View",
            "components": [{"type": "Animator", "fields": {"defaultState": "Idle", "states": states}}],
            "children": view_children}
    folder = os.path.join(ROOT, "assets", "prefabs", "characters", "rigs")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"{title}Rig.prefab"), "w") as f:
        f.write(f"// The {rig} rig, written by tools/art/make_characters.py: the View of a character, with\n"
                "// its pivots, its groups of alternative pieces and its animation states.\n")
        f.write(json.dumps(view, indent=1) + "\n")


ADULT_CLOTHES = [
    Clothes("blue", "#4C9BE8", "#3A5A8C", detail="pocket"),                       # the father
    Clothes("coral", "#FF7B6B", "#8E6FD8", top="collar", under="skirt"),          # the mother
    Clothes("chef", "#F7F5EE", "#4A4A58", trim="#D6D2C4", top="collar", detail="buttons"),  # restaurant
    Clothes("grocer", "#7CC95A", "#3A5A8C", trim="#2F8F4E", top="collar", detail="apron"),  # supermarket
    Clothes("barista", "#F4E3C8", "#5A3F36", trim="#8A5A3C", detail="apron"),     # café
    Clothes("boutique", "#B57EDC", "#3A2E5A", trim="#8A4FB8", top="collar", under="skirt"),
    Clothes("toys", "#FFD23F", "#3A86FF", trim="#FF5E5B", detail="stripes"),      # toy store
    Clothes("salon", "#FF9EC7", "#2E2624", trim="#E0609A", top="collar", detail="pocket", under="skirt"),
    Clothes("kids", "#5BC0EB", "#FF8C42", trim="#FFD23F", detail="star"),         # kids' store
]
KID_CLOTHES = [
    Clothes("red", "#F25C54", "#3A5A8C", trim="#FFD23F", detail="star"),          # the son
    Clothes("pink", "#FF8FB8", "#8E6FD8", trim="#FFFFFF", detail="heart", under="skirt"),  # the daughter
    Clothes("green", "#7CC95A", "#F2A93B", trim="#FFFFFF", detail="stripes"),
    Clothes("yellow", "#FFD23F", "#5BC0EB", trim="#FF5E5B", top="collar", under="skirt"),
]
BABY_CLOTHES = [
    Clothes("yellow", "#FFE27A", "#FFE27A", trim="#F2B84B", detail="star"),
    Clothes("mint", "#9EE6C9", "#9EE6C9", trim="#5CC4A0", detail="heart"),
    Clothes("lilac", "#D4B8F0", "#D4B8F0", trim="#A582D0", detail="stripes"),
]


# ---------------------------------------------------------------------------------------------
# The cast's looks, in the numbers a character's starting conditions take: haircut (from 0), hair
# colour (from 1), beard (the last value is none), skin (0..2) and eye colour (from 0), and the
# default clothes its instance swaps onto the rig.

ADULT_HAIRCUTS = ["crop", "quiff", "curly", "long", "bob", "bun", "sides"]
KID_HAIRCUTS = ["crop", "spiky", "curly", "pigtails", "ponytail"]
BABY_HAIRCUTS = ["tuft", "wisps", "topknot"]
ADULT_BEARDS = ["full", "moustache"]

CAST = [  # job, rig, haircut, hair colour, beard, skin, eyes, clothes
    ("Father", "adult", 1, 2, 0, 0, 1, "blue"),
    ("Mother", "adult", 3, 3, 2, 0, 2, "coral"),
    ("Restaurant", "adult", 6, 5, 1, 1, 0, "chef"),
    ("Supermarket", "adult", 0, 1, 2, 2, 0, "grocer"),
    ("Cafe", "adult", 5, 4, 2, 0, 3, "barista"),
    ("Boutique", "adult", 4, 1, 2, 1, 0, "boutique"),
    ("ToyStore", "adult", 2, 4, 0, 0, 1, "toys"),
    ("Salon", "adult", 2, 2, 2, 2, 3, "salon"),
    ("KidsStore", "adult", 1, 3, 2, 1, 2, "kids"),
    ("Son", "kid", 1, 2, None, 0, 1, "red"),
    ("Daughter", "kid", 3, 2, None, 0, 1, "pink"),
    ("Baby", "baby", 0, 2, None, 0, 1, "yellow"),
]


def look_overrides(rig, prefix, haircut, hair_colour, beard, skin, eyes, clothes, hat=False):
    """Prefab overrides that show one look: the scene's own choice of alternatives."""
    cuts = {"adult": ADULT_HAIRCUTS, "kid": KID_HAIRCUTS, "baby": BABY_HAIRCUTS}[rig]
    colours = len(ADULT_HAIR) if rig == "adult" else len(YOUNG_HAIR)
    atlas = "characters_a" if rig == "adult" else "characters_b"
    baby = rig == "baby"
    b, h = f"Pivot{prefix}_Body", f"Pivot{prefix}_Body/Pivot{prefix}_Head"
    o = {}

    def pick(group, names, chosen):
        for i, n in enumerate(names):
            if (i == 0) != (i == chosen):
                o[f"{group}/{n}"] = {"active": i == chosen}

    hairs = f"{h}/" + {"adult": "AdultHairs", "kid": "KidHairs", "baby": "BabyHairs"}[rig]
    pick(hairs, [f"Hair_{c}_{n + 1}" for c in cuts for n in range(colours)], haircut * colours + hair_colour - 1)
    if hat:
        chosen = f"{hairs}/Hair_{cuts[haircut]}_{hair_colour}"
        for child, visible in (("HideWithHat", False), ("VisibleWithoutHat", False), ("VisibleWithHat", True)):
            o[f"{chosen}/{child}"] = {"active": visible}
    if beard is not None and beard < len(ADULT_BEARDS):
        o[f"{h}/Beards/Beard_{ADULT_BEARDS[beard]}_{hair_colour}"] = {"active": True}
    skins = [f"{h}/Character_Heads", f"{h}/Character_Chins", f"{h}/Character_Noses"]
    names = {f"{h}/Character_Heads": "Head", f"{h}/Character_Chins": "Cheeks", f"{h}/Character_Noses": "Nose"}
    for side in "LR":
        arm = f"{b}/Pivot{prefix}_Arm_{side}" if baby else f"{b}/Pivot{prefix}_Arm_UP_{side}/Pivot{prefix}_Arm_DW_{side}"
        leg = f"Pivot{prefix}_Leg_{side}/Pivot{prefix}_Foot_{side}" if baby else f"Pivot{prefix}_Leg_UP_{side}/Pivot{prefix}_Leg_DW_{side}"
        names[f"{arm}/Character_Hands_{side}"] = "Hand"
        names[f"{leg}/Character_Legs_{side}"] = "Leg"
        skins += [f"{arm}/Character_Hands_{side}", f"{leg}/Character_Legs_{side}"]
    for group in skins:
        pick(group, [f"{names[group]}_{i}" for i in range(3)], skin)
    pick(f"{h}/Pivot{prefix}_Eyes_Normal", [f"Eyes_{i}" for i in range(len(EYES))], eyes)
    sprite = lambda piece: {"components": {"SpriteRenderer": {"sprite": f"{atlas}/{rig}_{piece}_{clothes}"}}}
    o[f"{b}/Character_Default_Shirt"] = sprite("shirt")
    o["Character_Default_Shorts"] = sprite("shorts")
    for side in "LR":
        arm = f"{b}/Pivot{prefix}_Arm_{side}" if baby else f"{b}/Pivot{prefix}_Arm_UP_{side}"
        leg = f"Pivot{prefix}_Leg_{side}" if baby else f"Pivot{prefix}_Leg_UP_{side}"
        o[f"{arm}/Character_Default_Sleeve_{side}"] = sprite("sleeve")
        o[f"{leg}/Character_Default_LegShorts_{side}"] = sprite("legshorts")
    return o


def write_preview():
    prefixes = {"adult": "", "kid": "_K", "baby": "_B"}
    objects = [
        {"name": "Camera", "transform": {"position": [0, 1.3, -18]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 40, "isMain": True, "cullingMask": 2147483647,
                                                      "backgroundColor": [0.99, 0.93, 0.84]}}]},
        {"name": "Wall", "transform": {"position": [0, -5.6, 3], "scale": [2.8, 2.1, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "rooms/boutique_back"}}]},
        {"name": "Floor", "transform": {"position": [0, -5.6, 3], "scale": [2.8, 2.1, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "rooms/boutique_floor"}}]},
    ]
    cast = []
    for i, (job, rig, *look) in enumerate(CAST[:9]):  # the grown-ups in the middle row
        cast.append((job, rig, look, (-8.0 + i * 2.0, 0.2, 0), {}, None))
    top, row = 4.0, -3.7
    extra = [  # the young ones and the states worth checking by eye in front
        ("Son", "kid", CAST[9][2:], (-8.6, row, -0.5), {}, None),
        ("Daughter", "kid", CAST[10][2:], (-6.9, row, -0.5), {}, None),
        ("Baby", "baby", CAST[11][2:], (-5.4, row, -0.5), {}, None),
        ("Dog", "dog", None, (-3.9, row, -0.5), {}, None),
        ("FatherWalking", "adult", CAST[0][2:], (-1.9, row, -0.5), {}, "Walking"),
        ("MotherSitting", "adult", CAST[1][2:], (0.1, row + 0.75, -0.5), {}, "SitDown"),
        ("ChefThanking", "adult", CAST[2][2:], (2.1, row, -0.5), {}, "ThankYou"),
        ("SalonSurprised", "adult", CAST[7][2:], (4.1, row, -0.5), {"face": "surprise"}, None),
        ("KidEating", "kid", (2, 4, None, 2, 0, "green"), (5.9, row, -0.5), {"face": "mouth"}, None),
        ("GirlDressing", "kid", (4, 3, None, 1, 2, "yellow"), (7.4, row, -0.5), {"face": "smile"}, "Dress"),
        ("DogSitting", "dog", None, (9.0, row, -0.5), {}, "SitDown"),
    ]
    # At the back: the hair as a hat leaves it, the other haircuts, and the rockers.
    extra += [
        ("LongUnderHat", "adult", (3, 4, 2, 1, 0, "coral"), (-9.0, top, 1), {"hat": True}, None),
        ("BobUnderHat", "adult", (4, 2, 2, 2, 1, "boutique"), (-7.2, top, 1), {"hat": True}, None),
        ("CurlyUnderHat", "adult", (2, 1, 1, 1, 0, "toys"), (-5.4, top, 1), {"hat": True}, None),
        ("QuiffUnderHat", "adult", (1, 5, 0, 0, 2, "grocer"), (-3.6, top, 1), {"hat": True}, None),
        ("BunUnderHat", "adult", (5, 3, 2, 1, 3, "salon"), (-1.8, top, 1), {"hat": True}, None),
        ("KidCrop", "kid", (0, 1, None, 2, 0, "green"), (-0.2, top, 1), {}, None),
        ("PigtailsUnderHat", "kid", (3, 3, None, 1, 2, "pink"), (1.2, top, 1), {"hat": True}, None),
        ("PonytailUnderHat", "kid", (4, 4, None, 0, 1, "yellow"), (2.6, top, 1), {"hat": True}, None),
        ("BabyWisps", "baby", (1, 3, None, 1, 2, "mint"), (3.9, top, 1), {}, None),
        ("BabyTopknot", "baby", (2, 1, None, 2, 0, "lilac"), (5.0, top, 1), {}, "Rocker"),
        ("KidRocking", "kid", (1, 3, None, 2, 3, "red"), (6.5, top + 0.6, 1), {}, "Rocker"),
        ("AdultRocking", "adult", (0, 4, 1, 1, 1, "kids"), (8.4, top + 0.9, 1), {}, "Rocker"),
    ]
    for name, rig, look, pos, opts, state in cast + extra:
        title = rig.capitalize()
        inst = {"prefab": f"prefabs/characters/rigs/{title}Rig", "name": name, "transform": {"position": list(pos)}}
        over = {}
        if look is not None:
            over = look_overrides(rig, prefixes[rig], *look, hat=opts.get("hat", False))
            head = f"Pivot{prefixes[rig]}_Body/Pivot{prefixes[rig]}_Head"
            face = opts.get("face")
            if face in ("surprise", "smile"):
                over[f"{head}/Pivot{prefixes[rig]}_Eyes_Normal"] = {"active": False}
                over[f"{head}/Eyes_{face.capitalize()}"] = {"active": True}
            if face == "mouth":
                over[f"{head}/Mouth"] = {"active": True}
        if state:
            over["."] = {"components": {"Animator": {"defaultState": state}}}
        if over:
            inst["overrides"] = over
        objects.append(inst)
    with open(os.path.join(ROOT, "assets", "scenes", "CharactersPreview.scene"), "w") as f:
        f.write("// Every rig in several looks and states, to look at: sunnystreet --scene scenes/CharactersPreview.\n"
                "// Written by tools/art/make_characters.py; the looks are the cast's.\n")
        f.write(json.dumps({"objects": objects}, indent=1) + "\n")


def main():
    atlas_a, atlas_b = Atlas("characters_a"), Atlas("characters_b")
    adult = Body("adult", "", atlas_a, **ADULT)
    kid = Body("kid", "_K", atlas_b, **KID)
    baby = Body("baby", "_B", atlas_b, **BABY)
    rigs = [
        ("adult", "Adult", person_rig(adult, ADULT_HAIR, ADULT_HAIRCUTS, ADULT_BEARDS, ADULT_CLOTHES), person_clips(adult, 1.0)),
        ("kid", "Kid", person_rig(kid, YOUNG_HAIR, KID_HAIRCUTS, [], KID_CLOTHES), person_clips(kid, 1.5)),
        ("baby", "Baby", person_rig(baby, YOUNG_HAIR, BABY_HAIRCUTS, [], BABY_CLOTHES), person_clips(baby, 1.6)),
        ("dog", "Dog", dog_rig(atlas_b), dog_clips()),
    ]
    for rig, title, children, clips in rigs:
        write_prefab(rig, title, children, clips)
        write_clips(rig, clips)
    write_preview()
    for atlas in (atlas_a, atlas_b):
        atlas.write()
        print(f"{atlas.name}: {len(atlas.files)} pictures, {atlas.pixels() / 2048 / 2048:.0%} of a 2048x2048 atlas")


if __name__ == "__main__":
    main()
