"""Plays one scripted run of the real game headless in every build of this tree that is built
(debug, release, sanitized) and compares a hash of the whole state after each step of the script:
the same seed and inputs must give the same run bit for bit, whatever the build. A build whose
game is older than the sources is left out, with a note, rather than compared stale."""
import os
import subprocess
import sys

from sunny_driver import Game, binary_from_argv, changing_location

PRESETS = ("debug", "release", "sanitize")
SOURCE_DIRS = ("engine", "game", "app")


def newest_source(root):
    newest = 0.0
    for d in SOURCE_DIRS:
        for folder, _, files in os.walk(os.path.join(root, d)):
            for f in files:
                if f.endswith((".cpp", ".h")):
                    newest = max(newest, os.path.getmtime(os.path.join(folder, f)))
    return newest


def builds_to_compare(binary):
    """This build's game and every other preset's game built from the current sources."""
    build_root = os.path.dirname(os.path.dirname(os.path.abspath(binary)))
    source_root = os.path.dirname(build_root)
    sources = newest_source(source_root)
    found = {"this": os.path.abspath(binary)}
    for preset in PRESETS:
        other = os.path.join(build_root, preset, "sunnystreet")
        if os.path.abspath(other) == found["this"] or not os.path.exists(other):
            continue
        if os.path.getmtime(other) < sources:
            print(f"note: {preset} game is older than the sources; not compared (rebuild it to include it)")
            continue
        found[preset] = other
    return found


def script(game):
    """Every input at a fixed frame; yields (what was done, state hash) after each."""
    game.start_playing()
    yield "title to play", game.ok("hash")["hash"]
    for i in range(2):
        game.travel("HUD/RightArrow", changing_location, arrive_within=3)
        yield f"travel {i}", game.ok("hash")["hash"]
    # Sweeps and flicks over the street and taps on everything along the way.
    for i, (x0, y0, x1, y1, seconds) in enumerate([(300, 300, 1600, 700, 0.6), (1500, 250, 400, 900, 0.1),
                                                   (960, 200, 980, 800, 1.0), (200, 500, 1700, 500, 0.05)]):
        game.ok("drag", path=[[x0, y0], [(x0 + x1) / 2, max(y0, y1) + 100], [x1, y1]], seconds=seconds)
        game.ok("step", seconds=0.5)
        yield f"drag {i}", game.ok("hash")["hash"]
    for i, x in enumerate(range(200, 1800, 320)):
        game.ok("tap", x=x, y=420 + 60 * (i % 3))
        game.ok("step", frames=20)
    game.ok("step", seconds=3)
    yield "taps and rest", game.ok("hash")["hash"]


def play(binary):
    with Game(binary, "--headless", "--seed", "11", "--scene", "scenes/Boot", stderr=subprocess.DEVNULL) as game:
        return list(script(game))


def main():
    builds = builds_to_compare(binary_from_argv())
    runs = {name: play(binary) for name, binary in builds.items()}
    runs["this, again"] = play(builds["this"])
    reference = runs["this"]
    failed = 0
    for name, run in runs.items():
        for (step, expected), (_, got) in zip(reference, run):
            if got != expected:
                print(f"FAILED: the {name} build's state differs from this build's after {step}: {got} != {expected}")
                failed += 1
                break
    print(f"compared {', '.join(runs)} over {len(reference)} steps")
    print(f"{len(runs) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
