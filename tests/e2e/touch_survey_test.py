"""Walks every view of the real game headless on a phone, a wide phone, a 21:9 phone and a tablet,
and measures what a child can touch there: every touch box is at least a centimetre across on a
six-inch screen of that shape, lies wholly on screen, and no HUD button (nor the dock's handle)
covers one; nor does the arrow that goes in or out cover anything standing still there.

    python3 tests/e2e/touch_survey_test.py build/debug/sunnystreet [WxH ...]
"""
import math
import sys

from sunny_driver import Game, binary_from_argv
from view_tour import PLACES, tour

SHAPES = [(1280, 720), (2340, 1080), (2520, 1080), (1024, 768)]
HUD_BUTTONS = ["HUD/LeftArrow", "HUD/RightArrow", "HUD/MenuButton/HomeButton", "HUD/MenuButton/ParentsButton"]
DOCK_HANDLE = "MainCamera/CharacterDock/BottomAnchor/Slide/DockButton"


def one_centimetre(width, height):
    """Pixels in a centimetre on a six-inch screen of that many pixels."""
    return math.hypot(width, height) / (6 * 2.54)


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def shown(game, button):
    """A HUD button takes taps while it is active and its picture is on (an arrow with nowhere to go
    has its picture switched off)."""
    if not game.find(path=button, active=True):
        return False
    return all(c["enabled"] for c in game.inspect_path(button)["components"] if c["type"] == "UiImage")


def touch_boxes(game, room, depth):
    """The screen rectangles of the view's touch boxes that take touches now, by path. A switched-off
    box (a character's empty hand) takes none, so it is not measured."""
    view = f"{'Indoor' if depth else 'Outdoor'}/{PLACES[room]}/"
    boxes = {}
    for found in game.find(component="BoxCollider2D", active=True):
        if found["path"].startswith(view):
            seen = game.ok("inspect", id=found["id"])
            if any(c["type"] == "BoxCollider2D" and c["enabled"] for c in seen["components"]):
                boxes[found["path"]] = seen["touch"]
    return boxes


def moves_about(game, box_path):
    """Whether the box belongs to a character or a drifting thing, which pass over anything."""
    owner = game.inspect_path(box_path.rsplit("/", 1)[0])
    return any(c["type"] in ("Character", "FloatMovement") for c in owner["components"])


def check_shape(binary, width, height):
    problems = []
    least = one_centimetre(width, height)

    def visit(room, depth):
        where = f"{width}x{height} {PLACES[room]} {'inside' if depth else 'outside'}"
        hud = {b: game.inspect_path(b)["touch"] for b in HUD_BUTTONS if shown(game, b)}
        hud[DOCK_HANDLE] = game.inspect_path(DOCK_HANDLE)["touch"]
        boxes = touch_boxes(game, room, depth)
        assert boxes, f"{where}: nothing to touch"
        for path, (x0, y0, x1, y1) in boxes.items():
            if min(x1 - x0, y1 - y0) < least:
                problems.append(f"{where}: {path} is {x1 - x0:.0f} x {y1 - y0:.0f} px, under {least:.0f}")
            if x0 < 0 or y0 < 0 or x1 > width or y1 > height:
                problems.append(f"{where}: {path} at {[round(v) for v in (x0, y0, x1, y1)]} is partly off screen")
            for button, rect in hud.items():
                if overlaps(rect, (x0, y0, x1, y1)):
                    problems.append(f"{where}: {button} covers {path}")
        depth_button = next((p for p in boxes if p.endswith("/DepthButton")), None)
        for path, rect in boxes.items():
            if path != depth_button and depth_button and overlaps(boxes[depth_button], rect):
                if not moves_about(game, path):
                    problems.append(f"{where}: the way {'out' if depth else 'in'} covers {path}")

    with Game(binary, "--headless", "--seed", "3", "--size", f"{width}x{height}", "--scene", "scenes/Boot") as game:
        game.start_playing()
        tour(game, visit)
    return problems


def main():
    binary = binary_from_argv()
    shapes = [tuple(int(v) for v in shape.split("x")) for shape in sys.argv[2:]] or SHAPES
    problems = [p for width, height in shapes for p in check_shape(binary, width, height)]
    assert not problems, "\n".join(problems)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
