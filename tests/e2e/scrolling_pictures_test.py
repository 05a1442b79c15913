"""Plays the real game headless and watches its scrolling pictures move: the confetti behind the
title steps its uv rect every frame, the marquee bulbs on the café's sign chase outwards with the
clock, and the cartoon on the toy store's telly glides by."""
import sys

from sunny_driver import Game, binary_from_argv, changing_location


def wrapped_step(before, after):
    """How far a repeating picture moved, in picture widths, taken within half a width either way."""
    return (after - before + 0.5) % 1.0 - 0.5


def offset_x(game, path):
    return game.fields(path, "SpriteRenderer")["textureOffset"][0]


def check_slides(game, path, widths_a_second, seconds=0.5):
    before = offset_x(game, path)
    game.ok("step", seconds=seconds)
    moved = wrapped_step(before, offset_x(game, path))
    assert abs(moved - widths_a_second * seconds) < 0.02, f"{path} moved {moved} in {seconds} s"


def main():
    with Game(binary_from_argv(), "--headless", "--seed", "3", "--scene", "scenes/Boot") as game:
        game.step_until("the title", lambda s: s["gameState"] == "GameTitle", 6)
        confetti = "HUD/Title/Confetti"
        before = game.fields(confetti, "UiImage")["uvRect"]
        game.ok("step", frames=30)
        after = game.fields(confetti, "UiImage")["uvRect"]
        assert abs(wrapped_step(before["x"], after["x"]) - 0.06) < 1e-3, (before, after)
        assert abs(wrapped_step(before["y"], after["y"]) - 0.06) < 1e-3, (before, after)
        assert (after["width"], after["height"]) == (before["width"], before["height"])

        game.start_playing()
        game.go_to_room(3)
        check_slides(game, "Outdoor/Cafe/Ambient/NeonLeft", 0.5)
        check_slides(game, "Outdoor/Cafe/Ambient/NeonRight", -0.5)

        game.go_to_room(5)
        arrived = game.travel("Outdoor/ToyStore/DepthButton", changing_location, arrive_within=3)
        assert arrived["actualDepth"] == 1, arrived
        check_slides(game, "Indoor/ToyStore/Ambient/Telly/View/Show", 0.2, seconds=1)
        errors = [line for line in game.drain("log") if "error" in str(line).lower()]
        assert errors == [], errors
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
