"""Plays the real game headless and taps the things that have no action of their own: the bins of
the street, the supermarket, the café and the park, the park's fountain, and the swing and the
slide painted into the park's wall. Each answers with a sound of its own kind, and a bin wobbles
(its touch area with it) and comes back to rest."""
import sys

from characters_test import visit
from sunny_driver import Game, at_depth, binary_from_argv

# (touch area, whether it wobbles with what it answers for)
OUTSIDE = [("Outdoor/Supermarket/Bin/TouchArea", True)]
SHOP = [("Indoor/Supermarket/Furnishing/Bin/TouchArea", True)]
CAFE = [("Indoor/Cafe/Furnishing/Bin/TouchArea", True)]
PARK = [("Indoor/Park/Bin/TouchArea", True), ("Indoor/Park/Fountain/TouchArea", False),
        ("Indoor/Park/ParkRides/Swing", False), ("Indoor/Park/ParkRides/Slide", False)]


def check_taps(game, cases):
    """The sound each tap made, by touch area."""
    heard = {}
    for touch, wobbles in cases:
        game.ok("step", seconds=0.5)
        game.drain("sounds")
        rest = game.inspect_path(touch)["touch"]
        game.tap_object(touch)
        sounds = [s["clip"] for s in game.drain("sounds")]
        assert len(sounds) == 1, (touch, sounds)
        heard[touch] = sounds[0]
        seen = []
        for _ in range(25):
            game.ok("step", frames=1)
            seen.append(game.inspect_path(touch)["touch"])
        assert (max(r[2] - r[0] for r in seen) > (rest[2] - rest[0]) * 1.03) == wobbles, (touch, rest, seen)
        end = seen[-1]
        assert all(abs(a - b) < 1 for a, b in zip(end, rest)), (touch, rest, end)
    return heard


def main():
    with Game(binary_from_argv(), "--headless", "--seed", "3", "--size", "1280x720") as game:
        game.start_playing()
        heard = {}
        visit(game, "Supermarket", 0)
        heard.update(check_taps(game, SHOP))
        game.travel("Indoor/Supermarket/DepthButton", at_depth(0), arrive_within=3)
        heard.update(check_taps(game, OUTSIDE))
        visit(game, "Cafe", 3)
        heard.update(check_taps(game, CAFE))
        game.travel("Indoor/Cafe/DepthButton", at_depth(0), arrive_within=3)
        visit(game, "Park", 7)
        heard.update(check_taps(game, PARK))
        # The metal bins clang and the plastic ones rattle; the water, the swing and the slide each
        # sound like themselves, and none of them is the things' soft tap.
        metal, plastic = heard[OUTSIDE[0][0]], heard[SHOP[0][0]]
        assert heard[PARK[0][0]] == metal and heard[CAFE[0][0]] == plastic, heard
        kinds = [metal, plastic] + [heard[t] for t, _ in PARK[1:]]
        assert len(set(kinds)) == len(kinds) and "OnTapSound" not in kinds, heard
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
