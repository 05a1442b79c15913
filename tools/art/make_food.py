#!/usr/bin/env python3
"""Writes the food atlas: the café's cakes, the park's snacks and the restaurant's dishes, and two
bitten steps of every one of them and of the fruit and vegetables of the supermarket's crates.
The build only reads the files this writes; run it again after changing a shape here:

    python3 tools/art/make_food.py

A bitten step is the whole picture with round bites taken out of it, a pale rim of flesh along
each bite and the outline carried round it. A food picture "atlas/name" finds its steps as
"food/name_bite1" and "food/name_bite2", so the crates' fruit needs nothing but this atlas.
"""
import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "food")
OUTLINE = "#3A2E2A"
SHINE = '<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#FFFFFF" opacity="0.5" stroke="none"/>'

# Drawn in pixels of the final picture; pictures are twice the goods' resolution, so sharp on
# tablets, and their world size comes from the prefabs.
FOODS = {
    # café
    "cake_slice": (128, 104, """
    <path d="M10 96 L118 96 L118 30 L10 70 Z" fill="#F9D98C"/>
    <path d="M16 82 L112 82" fill="none" stroke="#FFF6E6" stroke-width="7"/>
    <path d="M10 70 L118 30 L118 46 Q100 58 84 48 Q66 64 48 56 Q30 72 10 70 Z" fill="#FF9EC4"/>
    <circle cx="104" cy="22" r="14" fill="#E8443A"/>
    <path d="M98 10 q6 -8 12 0" fill="none" stroke="#4FA34A" stroke-width="6"/>
    """ + SHINE.format(x=98, y=18, rx=4, ry=6), (0.72, 0.28, 0.22), (0.18, 0.62, 0.2)),
    "cupcake": (104, 120, """
    <path d="M18 64 L86 64 L76 114 L28 114 Z" fill="#7FC8F0"/>
    <path d="M40 66 L44 112 M62 66 L60 112" fill="none" stroke-width="6"/>
    <path d="M12 66 Q8 44 30 42 Q30 20 52 22 Q74 20 74 42 Q96 44 92 66 Z" fill="#FFD0E4"/>
    <circle cx="52" cy="14" r="10" fill="#E8443A"/>
    <circle cx="34" cy="50" r="3" fill="#FFE27A" stroke="none"/>
    <circle cx="60" cy="40" r="3" fill="#8ED36B" stroke="none"/>
    <circle cx="72" cy="56" r="3" fill="#7FC8F0" stroke="none"/>
    """ + SHINE.format(x=32, y=36, rx=5, ry=8), (0.72, 0.3, 0.22), (0.26, 0.36, 0.2)),
    "donut": (112, 112, """
    <circle cx="56" cy="56" r="48" fill="#E0A25A"/>
    <path d="M14 50 Q16 12 56 10 Q96 12 98 50 Q92 62 84 54 Q74 70 64 60 Q52 72 44 60 Q30 70 24 56 Q18 62 14 50 Z"
          fill="#FF8FBF" stroke-width="7"/>
    <circle cx="56" cy="54" r="15" fill="#FFFFFF" stroke-width="8"/>
    <path d="M30 30 l6 -4 M72 22 l6 4 M84 40 l-2 6 M44 20 l-6 2" fill="none" stroke="#FFF07A" stroke-width="5"/>
    """ + SHINE.format(x=34, y=24, rx=6, ry=9), (0.86, 0.3, 0.24), (0.16, 0.72, 0.22)),
    # park
    "popsicle": (64, 136, """
    <path d="M26 96 L38 96 L38 130 Q32 134 26 130 Z" fill="#E9C48A" stroke-width="6"/>
    <path d="M8 34 Q8 6 32 6 Q56 6 56 34 L56 100 L8 100 Z" fill="#FF6F7D"/>
    <path d="M8 60 L56 60 L56 100 L8 100 Z" fill="#FFB347"/>
    """ + SHINE.format(x=20, y=30, rx=5, ry=12), (0.72, 0.1, 0.26), (0.24, 0.3, 0.26)),
    "watermelon_slice": (128, 84, """
    <path d="M6 10 L122 10 Q118 78 64 78 Q10 78 6 10 Z" fill="#5DBB4A"/>
    <path d="M16 10 L112 10 Q108 64 64 64 Q20 64 16 10 Z" fill="#FF5A6A" stroke="none"/>
    <path d="M16 10 Q20 64 64 64 Q108 64 112 10" fill="none" stroke="#F4FFE0" stroke-width="6"/>
    <path d="M6 10 L122 10" fill="none"/>
    <ellipse cx="44" cy="26" rx="3" ry="5" fill="#3A2E2A" stroke="none"/>
    <ellipse cx="64" cy="38" rx="3" ry="5" fill="#3A2E2A" stroke="none"/>
    <ellipse cx="84" cy="26" rx="3" ry="5" fill="#3A2E2A" stroke="none"/>
    <ellipse cx="54" cy="50" rx="3" ry="5" fill="#3A2E2A" stroke="none"/>
    <ellipse cx="76" cy="50" rx="3" ry="5" fill="#3A2E2A" stroke="none"/>
    """, (0.8, 0.1, 0.2), (0.22, 0.12, 0.2)),
    "cookie": (100, 100, """
    <circle cx="50" cy="50" r="44" fill="#E7B46A"/>
    <circle cx="34" cy="36" r="6" fill="#6B3E26" stroke="none"/>
    <circle cx="62" cy="30" r="5" fill="#6B3E26" stroke="none"/>
    <circle cx="66" cy="60" r="6" fill="#6B3E26" stroke="none"/>
    <circle cx="38" cy="66" r="5" fill="#6B3E26" stroke="none"/>
    <circle cx="50" cy="48" r="4" fill="#6B3E26" stroke="none"/>
    """, (0.86, 0.22, 0.26), (0.14, 0.78, 0.26)),
    # restaurant
    "pizza_slice": (120, 120, """
    <path d="M60 112 L10 20 Q60 0 110 20 Z" fill="#FFD35C"/>
    <path d="M10 20 Q60 0 110 20 L104 32 Q60 12 16 32 Z" fill="#D9913F"/>
    <circle cx="48" cy="44" r="9" fill="#E2483B" stroke-width="5"/>
    <circle cx="74" cy="52" r="9" fill="#E2483B" stroke-width="5"/>
    <circle cx="60" cy="78" r="8" fill="#E2483B" stroke-width="5"/>
    <path d="M38 62 q4 -4 8 0 M80 36 q4 -4 8 0" fill="none" stroke="#4FA34A" stroke-width="5"/>
    """, (0.5, 0.96, 0.2), (0.24, 0.1, 0.22)),
    "burger": (128, 112, """
    <path d="M14 56 Q14 10 64 10 Q114 10 114 56 Z" fill="#E9A24E"/>
    <path d="M8 60 Q20 52 32 62 Q44 52 56 62 Q68 52 80 62 Q92 52 104 62 Q114 54 120 62 L116 70 L12 70 Z"
          fill="#7CC95A" stroke-width="6"/>
    <rect x="12" y="68" width="104" height="16" rx="8" fill="#8A4B2F"/>
    <path d="M12 84 L116 84 L110 102 Q64 110 18 102 Z" fill="#E9A24E"/>
    <circle cx="44" cy="26" r="2.5" fill="#FFF6D6" stroke="none"/>
    <circle cx="64" cy="20" r="2.5" fill="#FFF6D6" stroke="none"/>
    <circle cx="84" cy="28" r="2.5" fill="#FFF6D6" stroke="none"/>
    """ + SHINE.format(x=34, y=30, rx=6, ry=9), (0.88, 0.3, 0.24), (0.12, 0.46, 0.24)),
    "hot_dog": (144, 80, """
    <path d="M14 36 Q14 72 72 72 Q130 72 130 36 Z" fill="#F2C078"/>
    <rect x="6" y="24" width="132" height="22" rx="11" fill="#D2553F"/>
    <path d="M20 32 q8 -6 16 0 q8 6 16 0 q8 -6 16 0 q8 6 16 0 q8 -6 16 0 q8 6 16 0" fill="none"
          stroke="#FFD34E" stroke-width="5"/>
    """, (0.92, 0.4, 0.2), (0.08, 0.4, 0.2)),
    "drumstick": (120, 104, """
    <path d="M70 64 L104 90" fill="none" stroke-width="22"/>
    <path d="M70 64 L104 90" fill="none" stroke="#FFF6E6" stroke-width="12"/>
    <circle cx="108" cy="86" r="8" fill="#FFF6E6" stroke-width="6"/>
    <circle cx="104" cy="98" r="7" fill="#FFF6E6" stroke-width="6"/>
    <path d="M12 44 Q10 10 44 8 Q80 8 82 44 Q84 76 54 78 Q14 80 12 44 Z" fill="#C9763D"/>
    """ + SHINE.format(x=30, y=28, rx=6, ry=10), (0.16, 0.2, 0.22), (0.44, 0.1, 0.22)),
}

# Pictures that are not eaten.
DECOR = {
    # one crumb of a bite, white so the particles tint it
    "crumb": (24, 24, """
    <path d="M5 9 L11 4 L19 7 L20 15 L13 20 L6 17 Z" fill="#FFFFFF" stroke="none"/>
    """),
    # the park's snack table: a checked cloth over a little wooden table
    "snack_table": (440, 200, """
    <path d="M60 70 L60 192 M380 70 L380 192" fill="none" stroke-width="22"/>
    <path d="M60 70 L60 192 M380 70 L380 192" fill="none" stroke="#B9773F" stroke-width="10"/>
    <path d="M20 40 L420 40 L412 96 L28 96 Z" fill="#FFFFFF"/>
    <clipPath id="cloth"><path d="M20 40 L420 40 L412 96 L28 96 Z"/></clipPath>
    <g clip-path="url(#cloth)" fill="none" stroke="#F0505A" stroke-linecap="butt" opacity="0.85">
      <path d="M70 40 L66 96 M150 40 L148 96 M230 40 L230 96 M310 40 L312 96 M390 40 L394 96" stroke-width="34"/>
      <path d="M20 68 L420 68" stroke-width="22"/>
    </g>
    <path d="M20 40 L420 40 L412 96 L28 96 Z" fill="none"/>
    <path d="M14 28 L426 28 L420 42 L20 42 Z" fill="#C98A4E"/>
    """),
}

# Bites for pictures of other atlases: the crates' fruit and vegetables and the ice cream and
# lollipop to hold. One from the upper right, then one from the left.
OTHERS = [("goods", n) for n in ["apple", "orange", "pear", "lemon", "tomato", "potato", "broccoli", "carrot",
                                 "banana"]] + [("wearables", "hold_ice_cream"), ("wearables", "hold_lollipop")]
OTHER_BITES = ((0.86, 0.3, 0.26), (0.12, 0.6, 0.24))
FLESH = {"apple": "#FFF3C4", "pear": "#F6F3C8", "orange": "#FFD08A", "lemon": "#FFF6B0",
         "tomato": "#FF9A8A", "potato": "#FFF1C9", "broccoli": "#D9F0B5", "carrot": "#FFC27A",
         "banana": "#FFF6D0", "hold_ice_cream": "#FFF4C9", "hold_lollipop": "#FFD6E8", "cake_slice": "#FFF6E6", "cupcake": "#FFF0D0", "donut": "#F7D9A8",
         "popsicle": "#FFE1E4", "watermelon_slice": "#FFC2C8", "cookie": "#F5D8A5", "pizza_slice": "#FFF1B0",
         "burger": "#F7D9A8", "hot_dog": "#FFE3B8", "drumstick": "#F6E2C7"}


def whole_svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n'
            f'  <g stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round">'
            f'{body}  </g>\n</svg>\n')


def bitten_svg(whole, bites, flesh):
    """The whole picture with `bites` (centre x, centre y, radius as fractions of the width)
    taken out, each bite a scallop of three round tooth marks."""
    root = re.match(r'\s*<svg([^>]*)>(.*)</svg>\s*$', whole, re.S)
    attrs, inner = root.group(1), root.group(2)
    x0, y0, w, h = (float(v) for v in re.search(r'viewBox="([^"]*)"', attrs).group(1).split())
    line = w / 25
    marks = []
    for (bx, by, br) in bites:
        cx, cy, r = x0 + bx * w, y0 + by * h, br * w
        # Out from the picture's middle, and along the edge: a middle tooth mark and a smaller
        # one either side, a little further in, make the scallop.
        ux, uy = cx - (x0 + w / 2), cy - (y0 + h / 2)
        n = (ux * ux + uy * uy) ** 0.5 or 1
        ux, uy = ux / n, uy / n
        tx, ty = -uy, ux
        marks.append((cx, cy, r))
        for side in (-1, 1):
            marks.append((cx + side * 0.8 * r * tx - 0.25 * r * ux, cy + side * 0.8 * r * ty - 0.25 * r * uy, 0.6 * r))
    cut = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="black"/>' for x, y, r in marks)
    rims = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}"/>' for x, y, r in marks)
    box = f'x="{x0}" y="{y0}" width="{w}" height="{h}"'
    return (f'<svg{attrs}>\n<defs>\n'
            f'  <g id="whole">{inner}</g>\n'
            '  <filter id="white"><feColorMatrix type="matrix" '
            'values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 1 0"/></filter>\n'
            f'  <mask id="bitten" maskUnits="userSpaceOnUse" {box}><rect {box} fill="white"/>{cut}</mask>\n'
            f'  <mask id="inside" maskUnits="userSpaceOnUse" {box}><use href="#whole" filter="url(#white)"/></mask>\n'
            '</defs>\n'
            '<g mask="url(#bitten)"><use href="#whole"/></g>\n'
            # Outside the bites and inside the picture: a rim of flesh, and the outline on it.
            '<g mask="url(#inside)"><g mask="url(#bitten)" fill="none">\n'
            f'  <g stroke="{flesh}" stroke-width="{4 * line:.1f}">{rims}</g>\n'
            f'  <g stroke="{OUTLINE}" stroke-width="{2 * line:.1f}">{rims}</g></g></g>\n'
            '</svg>\n')


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    sprites = {}
    for name, (width, height, body, first, second) in FOODS.items():
        whole = whole_svg(width, height, body)
        write(name, whole)
        write(name + "_bite1", bitten_svg(whole, [first], FLESH[name]))
        write(name + "_bite2", bitten_svg(whole, [first, second], FLESH[name]))
        for step in ("", "_bite1", "_bite2"):
            sprites[name + step] = {"pixelsPerUnit": 192}
    for name, (width, height, body) in DECOR.items():
        write(name, whole_svg(width, height, body))
        sprites[name] = {"pixelsPerUnit": 192}
    for atlas, name in OTHERS:
        with open(os.path.join(ROOT, "assets", "art", atlas, name + ".svg")) as f:
            whole = f.read()
        # Twice the pixels for the same world size: these are drawn at a set size.
        whole = re.sub(r'width="(\d+)" height="(\d+)"',
                       lambda m: f'width="{2 * int(m.group(1))}" height="{2 * int(m.group(2))}"', whole, count=1)
        write(name + "_bite1", bitten_svg(whole, OTHER_BITES[:1], FLESH[name]))
        write(name + "_bite2", bitten_svg(whole, OTHER_BITES, FLESH[name]))
        for step in ("_bite1", "_bite2"):
            sprites[name + step] = {"pixelsPerUnit": 192}
    with open(os.path.join(OUT, "sprites.json"), "w") as f:
        f.write("{\n  // Twice the goods' pixels per world unit; every picture pivots at its centre.\n")
        f.write(",\n".join(f'  "{k}": {json.dumps(v)}' for k, v in sorted(sprites.items())))
        f.write("\n}\n")


if __name__ == "__main__":
    main()
