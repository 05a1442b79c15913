"""Screenshots of all sixteen views at a few screen shapes, under a virtual X server, with one
contact sheet per shape. Not a test: run it by hand to look at the framing.

    python3 tests/e2e/view_sheets.py build/debug/sunnystreet OUT-DIR [WxH ...]
"""
import os
import shutil
import subprocess
import sys

from sunny_driver import Game
from view_tour import PLACES, tour

SHAPES = ["1280x720", "2340x1080", "1024x768"]


def shoot(binary, out, shape):
    files = []

    def visit(room, depth):
        name = os.path.join(out, f"{shape}_{room}{'in' if depth else 'out'}_{PLACES[room]}.png")
        game.ok("screenshot", file=name)
        files.append(name)

    with Game(binary, "--size", shape, "--seed", "3", "--scene", "scenes/Boot") as game:
        game.start_playing()
        tour(game, visit)
    return files


def main():
    binary, out, *shapes = sys.argv[1:]
    if not os.environ.get("SUNNY_UNDER_XVFB"):
        env = dict(os.environ, SUNNY_UNDER_XVFB="1")
        return subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 2400x1200x24", sys.executable, *sys.argv], env=env)
    os.makedirs(out, exist_ok=True)
    for shape in shapes or SHAPES:
        files = shoot(binary, out, shape)
        if shutil.which("montage"):
            subprocess.check_call(["montage", *files, "-tile", "4x", "-geometry", "480x+4+4",
                                   os.path.join(out, f"sheet_{shape}.png")])
    return 0


if __name__ == "__main__":
    sys.exit(main())
