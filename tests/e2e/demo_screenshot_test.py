"""Renders the demo in a real window under a virtual X server and checks the pictures."""
import os
import shutil
import subprocess
import sys
import tempfile

from png_pixels import read_png
from sunny_driver import Game, binary_from_argv, near

WIDTH, HEIGHT = 1280, 720


def at(rows, x, y):
    """The pixel at screen point (x, y), origin bottom left as the driver counts."""
    return rows[HEIGHT - 1 - y][x]


def sharpness(rows, x0, y0, x1, y1):
    """Sum of colour steps between neighbours in a box: edges make it large, blur makes it small."""
    total = 0
    for y in range(y0, y1):
        for x in range(x0, x1 - 1):
            a, b = at(rows, x, y), at(rows, x + 1, y)
            total += sum(abs(p - q) for p, q in zip(a, b))
    return total


def main():
    if shutil.which("xvfb-run") is None:
        sys.exit("xvfb-run is missing: scripts/setup.sh installs it")
    binary = binary_from_argv()
    # Re-run this script inside a virtual X server, once.
    if not os.environ.get("SUNNY_UNDER_XVFB"):
        env = dict(os.environ, SUNNY_UNDER_XVFB="1")
        return subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", sys.executable, *sys.argv], env=env)

    out = tempfile.mkdtemp(prefix="sunny-shots-")
    sharp_file, blurred_file = os.path.join(out, "sharp.png"), os.path.join(out, "blurred.png")
    with Game(binary, "--size", f"{WIDTH}x{HEIGHT}", "--seed", "3", "--scene", "scenes/Demo") as game:
        game.ok("step", frames=20)
        game.ok("screenshot", file=sharp_file)
        game.tap_object("Canvas/HelpButton")
        game.ok("step", frames=30)
        game.ok("screenshot", file=blurred_file)

    sharp, blurred = read_png(sharp_file), read_png(blurred_file)
    assert len(sharp) == HEIGHT and len(sharp[0]) == WIDTH, (len(sharp), len(sharp[0]))
    colours = {p for row in sharp[::40] for p in row[::40]}
    assert len(colours) > 20, "the picture is nearly blank"
    assert near(at(sharp, 640, 690), (130, 200, 240), 60), at(sharp, 640, 690)   # sky
    assert near(at(sharp, 640, 60), (137, 209, 104), 50), at(sharp, 640, 60)     # grass
    # A house's outline is crisp before the popup and soft under it; the popup itself is drawn sharp.
    house = (250, 300, 470, 480)
    assert sharpness(blurred, *house) < 0.6 * sharpness(sharp, *house), "the street did not blur"
    assert at(blurred, 640, 360) != at(sharp, 640, 360), "the popup is missing"
    badge = (160, 540, 245, 630)  # drawn by the top camera, which does not blur
    assert sharpness(blurred, *badge) > 0.8 * sharpness(sharp, *badge), "the top layer blurred too"
    print(f"screenshots in {out}")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
