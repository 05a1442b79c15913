#!/usr/bin/env python3
"""Writes the clothes shops' and the salon's art and furniture: the garment pieces drawn to fit the
character rigs (assets/art/clothes), the salon tools (assets/art/salon), the outfit pool the looks
borrow pieces from (assets/prefabs/clothes/ClothesPool.prefab) and the furnishing prefabs of the
boutique, the kids' store and the salon. Run it after changing a rig's proportions or an outfit;
the outputs are committed and the build only reads them."""
import json
import math
import os

import make_characters as mc
from make_characters import ADULT, BABY, KID, LINE, OUTLINE, Atlas, Body, Clothes, obj, pts, rrect, path, ellipse, shade

ROOT = mc.ROOT
Z = mc.Z
RACK_CLIPS = {"onCollectedInteractableClip": "sounds/bag_rustle"}

# ---------------------------------------------------------------------------------------------
# The outfits: what each garment looks like and which rig pieces it brings.


class Outfit:
    """kind: adult, kid or baby; part: top, bottom or onepiece; legs: long bottoms cover the shins."""

    def __init__(self, type_name, kind, part, clothes, long=False, tights=None, label=None):
        self.type, self.kind, self.part, self.c = type_name, kind, part, clothes
        self.long, self.tights = long, tights
        self.label = label or type_name


ADULT_OUTFITS = [
    Outfit("AdultShirt1", "adult", "top", Clothes("sunny", "#FFD447", "#000000", trim="#F29E38", detail="pocket"), label="SunnyTee"),
    Outfit("AdultShirt2", "adult", "top", Clothes("teal", "#3FBFB0", "#000000", trim="#1F7F78", top="collar"), label="TealShirt"),
    Outfit("AdultShirt3", "adult", "top", Clothes("stripes", "#F7F5EE", "#000000", trim="#E4573D", detail="stripes"), label="StripedTee"),
    Outfit("AdultPants1", "adult", "bottom", Clothes("denim", "#000000", "#4A6FB5", under="long"), long=True, label="Jeans"),
    Outfit("AdultPants2", "adult", "bottom", Clothes("khaki", "#000000", "#C89B5E", under="long"), long=True, label="Chinos"),
    Outfit("AdultShorts1", "adult", "bottom", Clothes("leaf", "#000000", "#5DBB63"), label="GreenShorts"),
    Outfit("AdultDress1", "adult", "onepiece", Clothes("poppy", "#E8453C", "#E8453C", trim="#FFD0C4", top="collar", under="skirt"),
           tights="#2E2624", label="RedDress"),
    Outfit("AdultDress2", "adult", "onepiece", Clothes("lilac", "#B48CE0", "#B48CE0", trim="#FFFFFF", detail="heart", under="skirt"),
           tights="#F2E6FF", label="LilacDress"),
    Outfit("AdultDress3", "adult", "onepiece", Clothes("sky", "#5BC0EB", "#5BC0EB", trim="#FFE27A", detail="star", under="skirt"),
           tights="#FFFFFF", label="SkyDress"),
]
KID_OUTFITS = [
    Outfit("KidShirt1", "kid", "top", Clothes("orange", "#FF9F45", "#000000", trim="#FFFFFF", detail="star"), label="StarTee"),
    Outfit("KidShirt2", "kid", "top", Clothes("lime", "#A6D84A", "#000000", trim="#3F8F3A", detail="stripes"), label="LimeTee"),
    Outfit("KidShirt3", "kid", "top", Clothes("rose", "#FF8FB8", "#000000", trim="#C2407A", detail="heart"), label="HeartTee"),
    Outfit("KidPants1", "kid", "bottom", Clothes("denim", "#000000", "#4A6FB5", under="long"), long=True, label="KidJeans"),
    Outfit("KidShorts1", "kid", "bottom", Clothes("cherry", "#000000", "#E8453C"), label="RedShorts"),
    Outfit("KidDress1", "kid", "onepiece", Clothes("lemon", "#FFD447", "#FFD447", trim="#FF7B6B", detail="heart", under="skirt"),
           tights="#FFFFFF", label="YellowDress"),
    Outfit("KidDress2", "kid", "onepiece", Clothes("grape", "#9B6BD8", "#9B6BD8", trim="#FFE27A", detail="star", under="skirt"),
           tights="#F2E6FF", label="PurpleDress"),
]
BABY_OUTFITS = [
    Outfit("BabyBody1", "baby", "onepiece", Clothes("peach", "#FFB38A", "#FFB38A", trim="#E8784A", detail="heart"), label="PeachBody"),
    Outfit("BabyBody2", "baby", "onepiece", Clothes("sea", "#7FD1E8", "#7FD1E8", trim="#3C9DC0", detail="star"), label="SeaBody"),
    Outfit("BabyBody3", "baby", "onepiece", Clothes("daisy", "#FFF1A8", "#FFF1A8", trim="#F2B84B", detail="stripes"), label="DaisyBody"),
]
MASKS = {"adult": "Any_Adult", "kid": "Any_Kid", "baby": "Baby"}
PARTS = {"top": "BodyTop", "bottom": "BodyBottom", "onepiece": "WholeBody"}
PREFIX = {"adult": "", "kid": "_K", "baby": "_B"}

# ---------------------------------------------------------------------------------------------
# Pieces drawn around their pivots, as the rig's default clothes are.


def draw_trouser_shin(b, c):
    """The lower leg of long trousers: from the knee down to the top of the shoe."""
    w = b.leg_w * 1.25
    bottom = -b.shin + b.shoe[1] * 1.6
    colour = c.bottom
    parts = [rrect(-w / 2, bottom, w / 2, 0.08, w * 0.3, colour),
             rrect(-w / 2 - 0.01, bottom - 0.005, w / 2 + 0.01, bottom + 0.05, 0.02, shade(colour, 0.82), width=LINE * 0.7)]
    return "".join(parts), (-w / 2 - 0.07, bottom - 0.07, w / 2 + 0.07, 0.15)


def draw_tights(b, colour):
    return mc.draw_leg_shorts(b, Clothes("tights", colour, colour, under="tights"))


class Pieces:
    """The sprites of one outfit and the rig slots they fill."""

    def __init__(self, atlas, b, o):
        k, n = b.kind, o.c.name
        self.slots = {}  # slot -> (sprite, z, flip)
        if o.part in ("top", "onepiece"):
            body = atlas.sprite(f"{k}_{n}_shirt", *reversed(mc.draw_shirt(b, o.c)))
            sleeve = atlas.sprite(f"{k}_{n}_sleeve", *reversed(mc.draw_sleeve(b, o.c)), centred=True)
            self.slots["bodyUp"] = (body, Z["shirt"], False)
            self.slots["sleeveLeft"] = (sleeve, Z["far_sleeve"], True)
            self.slots["sleeveRight"] = (sleeve, Z["near_sleeve"], False)
        if o.part in ("bottom", "onepiece"):
            pelvis = atlas.sprite(f"{k}_{n}_pelvis", *reversed(mc.draw_shorts(b, o.c)))
            self.slots["pelvis"] = (pelvis, Z["shorts"], False)
            if o.part == "bottom" or o.tights or k == "baby":
                thigh_svg = draw_tights(b, o.tights) if o.tights else mc.draw_leg_shorts(b, o.c)
                thigh = atlas.sprite(f"{k}_{n}_thigh", *reversed(thigh_svg))
                self.slots["legUpLeft"] = (thigh, Z["leg_shorts"], False)
                self.slots["legUpRight"] = (thigh, Z["leg_shorts"], False)
            if o.long:
                shin = atlas.sprite(f"{k}_{n}_shin", *reversed(draw_trouser_shin(b, o.c)), centred=True)
                self.slots["legDownLeft"] = (shin, Z["leg"] - 0.002, False)
                self.slots["legDownRight"] = (shin, Z["leg"] - 0.002, True)


def rig_joints(b):
    """Where each slot's pivot stands in the rig's view, for pictures of the whole outfit."""
    hx, hy = b.hip
    sx, sy = b.shoulder
    by = b.body_y
    knee = hy - b.thigh
    return {"bodyUp": (0, by), "sleeveLeft": (sx, by + sy), "sleeveRight": (-sx, by + sy), "pelvis": (0, 0),
            "legUpLeft": (hx, hy), "legUpRight": (-hx, hy), "legDownLeft": (hx, knee), "legDownRight": (-hx, knee)}


def outfit_top(b, o):
    """The highest point of the outfit in view units: the shoulders, or the waistband."""
    return b.body_y + b.torso[1] if o.part != "bottom" else b.pelvis[2]


def outfit_bottom(b, o):
    if o.long:
        return b.hip[1] - b.thigh - b.shin + b.shoe[1] * 1.6
    if o.part == "top":
        return b.body_y + b.torso[0]
    return b.pelvis[1] - b.thigh * 0.6


SLOT_ORDER = ["sleeveLeft", "sleeveRight", "bodyUp", "pelvis", "legUpLeft", "legUpRight", "legDownLeft", "legDownRight"]


def pool_outfit(b, o, pieces):
    """One template of the pool: its Outfit and a piece per slot, each holding its picture at the
    depth the rig draws that piece."""
    children, fields = [], {"outfitType": o.type}
    for slot in SLOT_ORDER:
        if slot not in pieces.slots:
            continue
        sprite, z, flip = pieces.slots[slot]
        children.append(obj(slot, children=[obj("Picture", (0, 0, z), sprite, flip=flip)],
                            comps=[{"type": "OutfitPart"}]))
        fields[slot] = f"{o.type}/{slot}"
    return obj(o.type, children=children, comps=[{"type": "Outfit", "fields": fields}])


def outfit_pictures(b, pieces, dy, hanging):
    """The outfit's pieces laid out as the rig wears them, shifted by dy; hanging sleeves and legs
    sit behind the body and the near ones a touch in front of the far ones."""
    joints = rig_joints(b)
    out = []
    for i, slot in enumerate(SLOT_ORDER):
        if slot not in pieces.slots:
            continue
        sprite, z, flip = pieces.slots[slot]
        x, y = joints[slot]
        depth = {"sleeveLeft": 0.03, "sleeveRight": 0.025, "bodyUp": 0.0, "pelvis": 0.01, "legUpLeft": 0.02,
                 "legUpRight": 0.015, "legDownLeft": 0.03, "legDownRight": 0.028}[slot] if hanging else z
        rot = {"sleeveLeft": 8, "sleeveRight": -8}.get(slot, 0) if hanging else 0
        out.append(obj(slot[0].upper() + slot[1:], (x, y + dy, depth), sprite, flip=flip, rot=rot))
    return out


# ---------------------------------------------------------------------------------------------
# The garments the child carries: the outfit on a hanger, hung by its hook.

HANGER_SCALE = 0.62


def draw_hanger():
    d = (f"M {pts(-0.46, -0.2)} L {pts(0, 0)} L {pts(0.46, -0.2)} Q {pts(0.5, -0.25)} {pts(0.42, -0.25)} "
         f"L {pts(-0.42, -0.25)} Q {pts(-0.5, -0.25)} {pts(-0.46, -0.2)} Z")
    hook = (f"M {pts(0, 0)} L {pts(0, 0.1)} Q {pts(0, 0.2)} {pts(0.08, 0.2)} Q {pts(0.15, 0.2)} {pts(0.15, 0.12)}")
    return (path(d, "#C98B4E") + f'<path d="{hook}" fill="none" stroke="{OUTLINE}" stroke-width="{LINE * 1.2}" '
            f'stroke-linecap="round"/>'), (-0.55, -0.32, 0.55, 0.27)


def garment(b, o, pieces, hanger, at, store_on_kids):
    top, bottom = outfit_top(b, o), outfit_bottom(b, o)
    dy = -0.18 - top  # the outfit's top hangs just under the hanger's bar
    height = (top - bottom) * HANGER_SCALE
    width = 1.0 * HANGER_SCALE * (1.15 if b.kind == "adult" else 0.9)
    centre = [0, -0.1 - height / 2, 0]
    view = obj("View", (0, 0, 0), children=[obj("Hanger", (0, 0, -0.01), hanger)] + outfit_pictures(b, pieces, dy, True))
    view["transform"] = {"scale": [HANGER_SCALE, HANGER_SCALE, 1]}
    box = lambda size: {"type": "BoxCollider", "fields": {"size": size, "center": centre}}
    return {
        "name": o.label, "transform": {"position": [round(v, 4) for v in at]},
        "components": [
            {"type": "RigidBody", "fields": {"mass": 0.5, "freezeRotation": True}},
            {"type": "Interactable", "fields": {"InteractableType": "Clothes"}},
            {"type": "InteractableClothes", "fields": {"outfitType": o.type, "characterType": MASKS[o.kind],
                                                       "bodyPart": PARTS[o.part], "storeOnKids": store_on_kids}},
        ],
        "children": [
            {"name": "SurfaceCollider", "components": [dict(box([width, height, 0.3]), fields=dict(
                box([width, height, 0.3])["fields"], material={"friction": 0.8, "bounciness": 0}))]},
            {"name": "BetweenInteractablesCollider", "components": [box([width, height, 0.3])]},
            {"name": "BetweenInteractablesTrigger", "components": [
                {"type": "BoxCollider", "fields": {"size": [width + 0.05, height + 0.05, 0.35], "center": centre, "isTrigger": True}},
                {"type": "BetweenInteractablesTrigger"}]},
            view,
            {"name": "TouchDetector", "transform": {"position": centre},
             "components": [{"type": "BoxCollider2D", "fields": {"size": [width, height]}},
                            {"type": "InteractableDragAndDrop", "fields": {"DraggingMaterial": {"friction": 0, "bounciness": 0}}}]},
        ],
    }


# ---------------------------------------------------------------------------------------------
# Shop furniture.


def draw_rack(width, height):
    w, h = width / 2, height
    parts = [rrect(-w - 0.05, h - 0.06, w + 0.05, h + 0.06, 0.05, "#B8C3CF"),
             rrect(-w - 0.04, 0.08, -w + 0.04, h, 0.03, "#8C99A8"), rrect(w - 0.04, 0.08, w + 0.04, h, 0.03, "#8C99A8")]
    for s in (-1, 1):
        parts.append(rrect(s * w - 0.3, 0, s * w + 0.3, 0.1, 0.05, "#6E7B8C"))
    return "".join(parts), (-w - 0.4, -0.05, w + 0.4, h + 0.12)


def rack(name, x, width, garments, capacity, kind_scale=1.0):
    """A rail on legs; its garments hang from the bar, one unit of `step` apart, the last in front.
    Kids' racks stand lower, at a child's reach."""
    height = 2.45 if kind_scale == 1.0 else 2.0
    step = min(0.5, (width - 0.6) / max(1, capacity - 1))
    first = -width / 2 + 0.35
    bar = height - 0.02
    hung = [dict(g, transform={"position": [round(first + i * step, 4), 0, round(-0.012 * i, 4)]})
            for i, g in enumerate(garments)]
    # The receiver stays behind whoever stands in front of the rack, so a garment dropped on them
    # dresses them instead of going back on the rail.
    return {
        "name": name, "transform": {"position": [x, 1, -0.75]}, "layer": 13,
        "components": [
            {"type": "BoxCollider", "fields": {"size": [width + 0.3, 2.2, 0.5], "center": [0, 1.5, -0.05], "isTrigger": True}},
            {"type": "ClothesRack", "fields": dict(RACK_CLIPS, **{
                "storedClothesGroup": f"{name}/Clothes", "firstMemberLocalPosition": [round(first, 4), 0, 0],
                "separationBetweenMembersInX": round(step, 4), "separationBetweenMembersInZ": -0.012,
                "maxMembers": capacity})},
        ],
        "children": [
            obj("Picture", (0, 0, 0.08), f"clothes/rack_{int(width * 10)}{'' if kind_scale == 1.0 else '_low'}"),
            {"name": "Clothes", "transform": {"position": [0, bar, -0.05]}, "children": hung},
            {"name": "TouchArea", "transform": {"position": [0, bar - 0.75 * kind_scale, -0.5]},
             "components": [{"type": "BoxCollider2D", "fields": {"size": [width, 1.5 * kind_scale]}},
                            {"type": "DragAndDropFromDressRack", "fields": {"clothesRack": name}},
                            {"type": "TapAnswer", "fields": {"target": f"{name}/Picture", "clip": RACK_CLIPS["onCollectedInteractableClip"]}}]},
        ],
    }


FORM = "#F4E3C8"
FORM_JOINT = "#E3CBA6"


def form_arm(b, x, turn):
    """An arm of the form hanging from the shoulder at x, turned a little out like the rig's at rest."""
    sy = b.body_y + b.shoulder[1]
    upper, fore = b.upper_arm or 0.12, b.forearm or 0.22
    w, fw = b.arm_w * 0.8, (b.fore_w or b.arm_w * 0.7)
    elbow = sy - upper
    parts = [rrect(x - w / 2, elbow - 0.02, x + w / 2, sy + w / 2, w / 2, FORM),
             rrect(x - fw / 2, elbow - fore, x + fw / 2, elbow + 0.03, fw / 2, FORM),
             ellipse(x, elbow, fw * 0.42, fw * 0.42, FORM_JOINT, stroke=False),
             ellipse(x, elbow - fore - b.hand_r * 0.3, b.hand_r * 0.85, b.hand_r * 0.95, FORM)]
    return f'<g transform="rotate({fmt_deg(turn)} {x:.4f} {sy:.4f})">' + "".join(parts) + "</g>"


def form_leg(b, x):
    """A leg of the form from the hip down to a foot resting on the stand."""
    hy = b.hip[1]
    knee = hy - b.thigh
    foot = 0.1
    parts = [rrect(x - b.thigh_w / 2, knee - 0.02, x + b.thigh_w / 2, hy + 0.04, b.thigh_w * 0.45, FORM),
             rrect(x - b.leg_w / 2, foot, x + b.leg_w / 2, knee + 0.03, b.leg_w / 2, FORM),
             ellipse(x, knee, b.leg_w * 0.42, b.leg_w * 0.42, FORM_JOINT, stroke=False),
             ellipse(x + (b.shoe[0] * 0.3 if x > 0 else -b.shoe[0] * 0.3), foot, b.shoe[0] * 0.8, b.shoe[1] * 0.7, FORM)]
    return "".join(parts)


def fmt_deg(v):
    return f"{v:.1f}"


# A child's form has a smooth head for its hat, smaller than a child's so the hat stays in
# proportion with the form's slim body.
FORM_HEAD_RY = 0.25


def form_head_centre(b):
    return b.body_y + b.torso[1] + 0.1 + FORM_HEAD_RY * 0.9


def draw_form(b, head=False):
    """A dressmaker's form with arms and legs, standing on a round foot, so an outfit reads as worn."""
    y0, y1, bw, sw = b.torso
    by = b.body_y
    sx = b.shoulder[0]
    hx = b.hip[0]
    torso = mc.blob(mc.symmetric([(0, by + y1 + 0.02), (sw * 0.8, by + y1 - 0.02), (bw * 1.02, by + (y0 + y1) * 0.5),
                                  (bw * 0.9, by + y0 - 0.05), (b.pelvis[0] * 1.02, b.pelvis[1])]), FORM, tension=0.35)
    parts = [ellipse(0, 0.06, 0.42, 0.08, "#8A5A3C"),
             form_leg(b, hx), form_leg(b, -hx),
             form_arm(b, sx, 6), form_arm(b, -sx, -6),
             torso,
             ellipse(0, by + y1 + 0.1, 0.09, 0.08, "#8A5A3C")]
    top = by + y1 + 0.22
    if head:
        parts.append(ellipse(0, form_head_centre(b), FORM_HEAD_RY * 0.92, FORM_HEAD_RY, FORM))
        top = form_head_centre(b) + FORM_HEAD_RY + 0.05
    reach = sx + b.arm_w + b.hand_r + 0.1
    return "".join(parts), (-max(0.5, reach), -0.05, max(0.5, reach), top)


def mannequin_figure(name, b, form, styles, with_legs):
    """One figure of a mannequin: its form and, per body part, one alternative picture per style."""
    joints = rig_joints(b)
    groups = {"Top": "bodyUp", "Bottom": "pelvis", "SleeveL": "sleeveLeft", "SleeveR": "sleeveRight"}
    if with_legs:
        groups.update({"LegUpL": "legUpLeft", "LegUpR": "legUpRight", "LegDwL": "legDownLeft", "LegDwR": "legDownRight"})
    children = [obj("Form", (0, 0, 0.04), form)]
    for group, slot in groups.items():
        x, y = joints[slot]
        alts = []
        for i, pieces in enumerate(styles):
            sprite, z, flip = pieces.slots.get(slot, (None, 0, False))
            alts.append(obj(f"Style{i}", (x, y, z * 0.5), sprite, flip=flip, active=i == 0))
        children.append(obj(group, children=alts))
    return obj(name, children=children)


def mannequin(b, forms, figures, x):
    fields = []
    for name, _, _, with_legs in figures:
        f = {"mannequinGroup": f"Mannequin/{name}", "topGroup": f"Mannequin/{name}/Top",
             "bottomGroup": f"Mannequin/{name}/Bottom", "sleeveLGroup": f"Mannequin/{name}/SleeveL",
             "sleeveRGroup": f"Mannequin/{name}/SleeveR"}
        if with_legs:
            f.update({"legUpLGroup": f"Mannequin/{name}/LegUpL", "legUpRGroup": f"Mannequin/{name}/LegUpR",
                      "legDwLGroup": f"Mannequin/{name}/LegDwL", "legDwRGroup": f"Mannequin/{name}/LegDwR"})
        fields.append(f)
    children = [mannequin_figure(name, b, forms, styles, legs) for name, _, styles, legs in figures]
    return {"name": "Mannequin", "transform": {"position": [x, 1, -0.7], "scale": [0.9, 0.9, 1]},
            "components": [{"type": "Mannequin", "fields": {"outfits": fields}}], "children": children}


def kids_mannequin(b, form, styles, hats, x):
    joints = rig_joints(b)
    groups = {"Top": "bodyUp", "SleeveL": "sleeveLeft", "SleeveR": "sleeveRight", "Bottom": "pelvis"}
    children = [obj("Form", (0, 0, 0.04), form)]
    for group, slot in groups.items():
        px, py = joints[slot]
        alts = []
        for i, pieces in enumerate(styles):
            sprite, z, flip = pieces.slots.get(slot, (None, 0, False))
            alts.append(obj(f"Style{i}", (px, py, z * 0.5), sprite, flip=flip, active=i == 0))
        children.append(obj(group, children=alts))
    # Worn as on a child's head, brim a little below the middle, shrunk to the form's smaller head.
    hat_scale = round(FORM_HEAD_RY / b.head[3], 3)
    hat_y = form_head_centre(b) - FORM_HEAD_RY * 0.15
    hat_pictures = []
    for i, h in enumerate(hats):
        picture = obj(f"Style{i}", (0, hat_y, -0.05), h, active=i == 0)
        picture["transform"]["scale"] = [hat_scale, hat_scale, 1]
        hat_pictures.append(picture)
    children.append(obj("Hat", children=hat_pictures))
    fields = {g: f"ChildMannequin/{n}" for g, n in (("hatGroup", "Hat"), ("topGroup", "Top"), ("sleeveLGroup", "SleeveL"),
                                                     ("sleeveRGroup", "SleeveR"), ("bottomGroup", "Bottom"))}
    return {"name": "ChildMannequin", "transform": {"position": [x, 1, -0.7], "scale": [1.0, 1.0, 1]},
            "components": [{"type": "MannequinKids", "fields": fields}], "children": children}


BOOTH_SCALE = 2.1  # the booth is laid out in units of its own; this makes it fit a grown-up


def draw_booth():
    s = BOOTH_SCALE
    w, h = 0.5 * s, 1.3 * s
    parts = [rrect(-w, 0, w, h, 0.06, "#F7E8D0"),
             rrect(-w - 0.08, h - 0.1, w + 0.08, h + 0.08, 0.05, "#B57EDC"),
             rrect(-w - 0.08, 0, -w + 0.04, h, 0.04, "#8A4FB8"), rrect(w - 0.04, 0, w + 0.08, h, 0.04, "#8A4FB8"),
             rrect(-0.25 * s, 0.55 * s, 0.25 * s, 1.0 * s, 0.08, "#CFE9F5"),  # a mirror at the back
             ellipse(0, 0.02, w, 0.06, "#D9C7AE", stroke=False)]
    return "".join(parts), (-w - 0.14, -0.1, w + 0.14, h + 0.14)


CURTAIN_TOP = 1.26  # in booth units, where the rail holds it


def draw_curtain():
    """Drawn hanging from its top right corner, which is its pivot: it draws shut to the left. A
    high pivot keeps it drawn in front of whoever stands in the booth."""
    s = BOOTH_SCALE
    w, h = 0.92 * s, 1.2 * s
    d = f"M {pts(0, 0)} L {pts(-w, 0)} L {pts(-w, -h)} L {pts(0, -h)} Z"
    parts = [path(d, "#E0609A")]
    for i in range(1, 6):
        x = -w * i / 6
        parts.append(f'<path d="M {pts(x, -0.05)} L {pts(x, -h + 0.06)}" stroke="#B8447A" stroke-width="{LINE}" fill="none"/>')
    parts.append(rrect(-w, -0.08, 0, 0, 0.03, "#B8447A", width=LINE * 0.7))
    return "".join(parts), (-w - 0.06, -h - 0.06, 0.06, 0.06)


def fitting_room(x):
    inv = round(1 / BOOTH_SCALE, 5)
    picture = lambda name, pos, sprite: {"name": name, "transform": {"position": pos, "scale": [inv, inv, 1]},
                                         "components": [{"type": "SpriteRenderer", "fields": {"sprite": sprite}}]}
    return {
        "name": "FittingRoom", "layer": 13, "transform": {"position": [x, 1, -0.9], "scale": [BOOTH_SCALE, BOOTH_SCALE, 1]},
        "components": [
            {"type": "BoxCollider", "fields": {"size": [0.8, 1.2, 0.8], "center": [0, 0.6, -0.3], "isTrigger": True}},
            {"type": "CaptureCharacter", "fields": {
                "parentAnchorWhenCaptured": "FittingRoom/Anchor", "characterType": "Any_GrownUp",
                "adultAnimationWhenCaptured": "IDLE", "kidAnimationWhenCaptured": "IDLE",
                "babyAnimationWhenCaptured": "IDLE", "allowAnimationChanges": True,
                "characterEyesSmileVisible": True}},
            {"type": "FittingRoom", "fields": {"curtain": "FittingRoom/Curtain"}},
        ],
        "children": [
            # The seat's touch area comes first: the captor takes the first 2D box under it.
            {"name": "TouchDetector", "transform": {"position": [-0.05, 0.6, -0.35]},
             "components": [{"type": "BoxCollider2D", "fields": {"size": [0.5, 1.1]}}, {"type": "CaptureCharacterTouch"}]},
            {"name": "TapDetector", "transform": {"position": [0.39, 0.88, -0.15]},
             "components": [{"type": "BoxCollider2D", "fields": {"size": [0.3, 1.2]}},
                            {"type": "TapDetector", "fields": {"onTap": [
                                {"target": "FittingRoom", "component": "FittingRoom", "operation": "OnCurtainTap"}]}}]},
            {"name": "Anchor", "transform": {"position": [0, 0.02, -0.12]}},
            picture("Booth", [0, 0, 0.05], "clothes/fitting_booth"),
            # Scaled across by the fitting room itself: 0.2 bunched at the side when open, 1 when shut.
            {"name": "Curtain", "transform": {"position": [0.46, CURTAIN_TOP, -0.55], "scale": [0.2, 1, 1]},
             "children": [picture("Picture", [0, 0, 0], "clothes/fitting_curtain")]},
        ],
    }


def write_json(rel, header, data):
    full = os.path.join(ROOT, "assets", rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write("".join(f"// {line}\n" for line in header.splitlines()))
        f.write(json.dumps(data, indent=1) + "\n")


# ---------------------------------------------------------------------------------------------
# The salon's tools.

def salon_art(atlas):
    class Put:
        def sprite(self, name, body, bounds):
            atlas.sprite(name, bounds, body)
    A = Put()
    metal, grip, dark = "#B8C3CF", "#FF8FB8", "#5A4E5C"
    blade = (path(f"M {pts(-0.05, 0)} L {pts(0.5, 0.05)} Q {pts(0.55, 0)} {pts(0.5, -0.03)} L {pts(-0.05, -0.06)} Z", metal)
             + ellipse(-0.2, -0.06, 0.13, 0.09, grip) + ellipse(-0.2, -0.06, 0.06, 0.04, "#FFFFFF", stroke=False))
    A.sprite("scissors_blade", blade, (-0.4, -0.22, 0.62, 0.14))
    A.sprite("shaver", rrect(-0.12, -0.45, 0.12, 0.2, 0.1, "#6FA8DC") + rrect(-0.15, 0.15, 0.15, 0.3, 0.05, metal)
             + ellipse(0, -0.15, 0.05, 0.05, "#FFE27A"), (-0.22, -0.52, 0.22, 0.37))
    A.sprite("hair_dryer", rrect(-0.1, 0.05, 0.5, 0.3, 0.12, "#FF7B6B") + ellipse(-0.1, 0.175, 0.16, 0.16, "#E8453C")
             + rrect(-0.02, -0.4, 0.14, 0.08, 0.05, dark) + rrect(0.45, 0.08, 0.6, 0.27, 0.04, metal),
             (-0.33, -0.47, 0.67, 0.4))
    A.sprite("brush", rrect(-0.06, -0.45, 0.06, 0.05, 0.05, "#C98B4E") + rrect(-0.17, 0.02, 0.17, 0.32, 0.1, "#8A5A3C")
             + "".join(rrect(-0.14 + i * 0.07, 0.3, -0.12 + i * 0.07, 0.4, 0.01, dark, stroke=False) for i in range(5)),
             (-0.24, -0.52, 0.24, 0.47))
    A.sprite("spray", rrect(-0.14, -0.45, 0.14, 0.2, 0.06, "#7FD1E8") + rrect(-0.06, 0.2, 0.06, 0.32, 0.02, metal)
             + rrect(-0.02, 0.3, 0.16, 0.37, 0.02, dark) + rrect(-0.1, -0.25, 0.1, -0.05, 0.02, "#FFFFFF"),
             (-0.21, -0.52, 0.23, 0.44))
    A.sprite("tool_shelf", rrect(-2.5, -0.08, 2.5, 0.08, 0.04, "#F4E3C8") + rrect(-2.3, -0.3, -2.18, -0.08, 0.02, "#C98B4E")
             + rrect(2.18, -0.3, 2.3, -0.08, 0.02, "#C98B4E"), (-2.58, -0.36, 2.58, 0.14))


def tool(name, x, shelf_y, style, extra_components, view_children, touch):
    fields = {"DraggingMaterial": {"friction": 0, "bounciness": 0}, "BackToStartingPositionWhenReleased": True}
    components = [{"type": "RigidBody", "fields": {"mass": 0.5, "freezeRotation": True, "useGravity": False}},
                  {"type": "Interactable"}]
    if style:
        components.append({"type": "ChangeStyle", "fields": {"styleType": style}})
    components += extra_components
    box = {"type": "BoxCollider", "fields": {"size": [touch[0], touch[1], 0.3]}}
    return {"name": name, "transform": {"position": [x, shelf_y + touch[1] / 2 + 0.05, -1.0]},
            "components": components,
            "children": [{"name": "SurfaceCollider", "components": [box]},
                         {"name": "BetweenInteractablesCollider", "components": [box]},
                         {"name": "View", "children": view_children},
                         {"name": "TouchDetector", "components": [{"type": "BoxCollider2D", "fields": {"size": touch}},
                                                                  {"type": "InteractableDragAndDrop", "fields": fields},
                                                                  {"type": "TapAnswer"}]}]}


def puff(name, colour, rate, speed):
    return {"name": name, "transform": {"position": [0.7, 0.18, -0.05]}, "components": [{"type": "ParticleSystem", "fields": {
        "sprite": "fx/soft_circle", "looping": True, "playOnEnable": True, "duration": 1, "emissionRate": rate,
        "maxParticles": 40, "startLifetime": {"min": 0.3, "max": 0.6}, "startSpeed": {"min": speed * 0.6, "max": speed},
        "startSize": {"min": 0.08, "max": 0.18}, "gravityModifier": 0, "shape": "Sphere", "shapeRadius": 0.05,
        "simulationSpace": "World", "colorOverLifetime": True, "colorAtStart": colour, "colorAtEnd": colour[:3] + [0]}}]}


def salon():
    y = 3.0  # the shelf on the back wall, above the chairs' backs
    scissors = tool("Scissors", -0.9, y, "Haircut",
                    [{"type": "Scissors", "fields": {"Left": "Tools/Scissors/View/Left", "Right": "Tools/Scissors/View/Right",
                                                     "View": "Tools/Scissors/View"}}],
                    [obj("Left", (0, 0, 0), "salon/scissors_blade"), obj("Right", (0, 0, 0.01), "salon/scissors_blade", flip=False)],
                    [0.8, 0.5])
    scissors["children"][2]["transform"] = {"rotation": [30, 0, 40]}
    scissors["children"][2]["children"][1]["transform"] = {"rotation": [0, 180, 0]}
    shaver = tool("Shaver", 0.1, y, "Beard", [{"type": "Shaver", "fields": {"View": "Tools/Shaver/View"}}],
                  [obj("Picture", (0, 0, 0), "salon/shaver")], [0.5, 0.8])
    shaver["children"][2]["transform"] = {"rotation": [-20, 0, -80]}
    dryer = tool("HairDryer", 1.1, y, "HairColor",
                 [{"type": "HairDryer", "fields": {"View": "Tools/HairDryer/View", "Particles": "Tools/HairDryer/View/Air"}}],
                 [obj("Picture", (0, 0, 0), "salon/hair_dryer"), puff("Air", [1, 1, 1, 0.8], 30, 2.5)], [0.9, 0.8])
    dryer["children"][2]["transform"] = {"rotation": [40, 20, -60]}
    brush = tool("Brush", 2.1, y, None, [{"type": "Brush", "fields": {"View": "Tools/Brush/View", "startRotation": [0, 0, -25],
                                                                     "endRotation": [0, 0, 25]}}],
                 [obj("Picture", (0, 0, 0), "salon/brush")], [0.5, 0.9])
    spray = tool("Spray", 3.0, y, "SkinColor", [{"type": "Spray", "fields": {"Particles": "Tools/Spray/Mist"}}],
                 [obj("Picture", (0, 0, 0), "salon/spray")], [0.5, 0.9])
    spray["children"].append(dict(puff("Mist", [0.75, 0.93, 1, 0.9], 40, 2), transform={"position": [0.1, 0.4, -0.05]}))
    return {"name": "Furnishing", "children": [
        obj("ToolShelf", (1.05, y, -0.7), "salon/tool_shelf"),
        {"name": "Tools", "children": [scissors, shaver, dryer, brush, spray]}]}


# ---------------------------------------------------------------------------------------------


def main():
    A = Atlas("clothes")
    S = Atlas("salon")
    bodies = {"adult": Body("adult", "", A, **ADULT), "kid": Body("kid", "_K", A, **KID), "baby": Body("baby", "_B", A, **BABY)}
    hanger = A.sprite("hanger", *reversed(draw_hanger()))
    pieces = {}
    pool = []
    for o in ADULT_OUTFITS + KID_OUTFITS + BABY_OUTFITS:
        p = Pieces(A, bodies[o.kind], o)
        pieces[o.type] = p
        pool.append(pool_outfit(bodies[o.kind], o, p))
    write_json("prefabs/clothes/ClothesPool.prefab",
               "The outfits the looks borrow their garment pieces from, one per outfit type, written by\n"
               "tools/art/make_clothes.py. The pool hides them; a worn outfit's pieces ride on the wearer's rig.",
               {"name": "ClothesPool", "components": [{"type": "ClothesPool"}], "children": pool})

    A.sprite("rack_24", *reversed(draw_rack(2.4, 2.45)))
    A.sprite("rack_26_low", *reversed(draw_rack(2.6, 2.0)))
    adult_form = A.sprite("form_adult", *reversed(draw_form(bodies["adult"])))
    kid_form = A.sprite("form_kid", *reversed(draw_form(bodies["kid"], head=True)))
    A.sprite("fitting_booth", *reversed(draw_booth()))
    A.sprite("fitting_curtain", *reversed(draw_curtain()))

    def g(kind_outfits, names, kids):
        return [garment(bodies[o.kind], o, pieces[o.type], hanger, (0, 0, 0), kids) for o in kind_outfits if o.type in names]

    # Borrowed art for the window figures: the rig's own outfits, drawn for the shopkeepers.
    def rig_outfit(kind, name, long_legs=None):
        atlas = "characters_a" if kind == "adult" else "characters_b"
        p = Pieces.__new__(Pieces)
        p.slots = {"bodyUp": (f"{atlas}/{kind}_shirt_{name}", Z["shirt"], False),
                   "sleeveLeft": (f"{atlas}/{kind}_sleeve_{name}", Z["far_sleeve"], True),
                   "sleeveRight": (f"{atlas}/{kind}_sleeve_{name}", Z["near_sleeve"], False),
                   "pelvis": (f"{atlas}/{kind}_shorts_{name}", Z["shorts"], False),
                   "legUpLeft": (f"{atlas}/{kind}_legshorts_{name}", Z["leg_shorts"], False),
                   "legUpRight": (f"{atlas}/{kind}_legshorts_{name}", Z["leg_shorts"], False)}
        return p

    def combine(top, bottom):
        p = Pieces.__new__(Pieces)
        p.slots = {k: v for k, v in top.slots.items() if k in ("bodyUp", "sleeveLeft", "sleeveRight")}
        p.slots.update({k: v for k, v in bottom.slots.items() if k not in ("bodyUp", "sleeveLeft", "sleeveRight")})
        return p

    P = pieces
    suits = [combine(P["AdultShirt1"], P["AdultPants1"]), combine(P["AdultShirt2"], P["AdultPants2"]),
             combine(P["AdultShirt3"], P["AdultShorts1"]), combine(P["AdultShirt2"], P["AdultPants1"]),
             rig_outfit("adult", "toys")]
    dresses = [P["AdultDress1"], P["AdultDress2"], P["AdultDress3"], rig_outfit("adult", "coral"), rig_outfit("adult", "boutique")]
    kid_styles = [combine(P["KidShirt1"], P["KidShorts1"]), combine(P["KidShirt2"], P["KidPants1"]), P["KidDress1"],
                  P["KidDress2"], combine(P["KidShirt3"], P["KidShorts1"])]
    hats = ["wearables/hat_cap_red", "wearables/hat_sun", "wearables/hat_beanie", "wearables/hat_cap_blue", "wearables/hat_crown"]

    tops = g(ADULT_OUTFITS, {"AdultShirt1", "AdultShirt2", "AdultShirt3", "AdultDress1"}, False)
    bottoms = g(ADULT_OUTFITS, {"AdultPants1", "AdultPants2", "AdultShorts1", "AdultDress2", "AdultDress3"}, False)
    boutique = {"name": "Furnishing", "children": [
        mannequin(bodies["adult"], adult_form, [("Suit", None, suits, True), ("Dress", None, dresses, False)], -3.3),
        rack("RackTops", -0.75, 2.4, tops, 6),
        rack("RackBottoms", 1.65, 2.4, bottoms, 6),
        fitting_room(3.8),
    ]}
    write_json("prefabs/furnishing/Boutique.prefab",
               "The boutique's furniture, written by tools/art/make_clothes.py: a mannequin in the window\n"
               "corner, two racks of grown-ups' clothes (tops and a dress; bottoms and dresses) and the\n"
               "fitting room with its curtain. Garments start hung on their racks.", boutique)

    kid_tops = g(KID_OUTFITS, {"KidShirt1", "KidShirt2", "KidShirt3", "KidDress1"}, True)
    kid_rest = g(KID_OUTFITS, {"KidPants1", "KidShorts1", "KidDress2"}, True) + g(BABY_OUTFITS, {"BabyBody1", "BabyBody2", "BabyBody3"}, True)
    kids = {"name": "Furnishing", "children": [
        kids_mannequin(bodies["kid"], kid_form, kid_styles, hats, -3.4),
        rack("RackKids", -0.4, 2.6, kid_tops, 6, 0.75),
        rack("RackLittle", 2.4, 2.6, kid_rest, 7, 0.75),
    ]}
    write_json("prefabs/furnishing/KidsStore.prefab",
               "The kids' store's furniture, written by tools/art/make_clothes.py: a child mannequin and two\n"
               "racks, one of kids' tops and a dress, one of kids' bottoms, a dress and the baby's bodies.", kids)

    salon_art(S)
    write_json("prefabs/furnishing/Salon.prefab",
               "The hair salon's tools on their shelf, written by tools/art/make_clothes.py. Held at a face, the\n"
               "scissors cut, the dryer colours the hair, the shaver trims beards and the spray tints the skin;\n"
               "the brush only brushes. Every tool flies back to the shelf when it is let go.", salon())
    for atlas in (A, S):
        atlas.write()
        meta = os.path.join(ROOT, "assets", "art", atlas.name, "sprites.json")
        with open(meta) as f:
            text = f.read().replace("make_characters.py", "make_clothes.py")
        with open(meta, "w") as f:
            f.write(text)
        print(f"{atlas.name}: {len(atlas.files)} pictures, {atlas.pixels() / 2048 / 2048:.0%} of a 2048x2048 atlas")


if __name__ == "__main__":
    main()
