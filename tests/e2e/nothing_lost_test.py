"""Plays as a child would with the real supermarket and café, headless, and checks nothing is lost:
flicks to the top of the screen at several speeds and frame phases, releases high over the shelves,
and a trip to the next place with a thing still in hand. Everything ends inside its view's play
volume, at rest, and can be picked up again."""
import sys

from sunny_driver import Game, at_depth, binary_from_argv, changing_location, in_room

SHOP = "Indoor/Supermarket"
CAFE = "Indoor/Cafe"


def volume_of(game, room):
    """The world box [lo, hi] of a view's play volume."""
    inspected = game.inspect_path(room)
    fields = next(c for c in inspected["components"] if c["type"] == "PlayVolume")["fields"]
    origin = inspected["position"]
    lo = [o + c - s / 2 for o, c, s in zip(origin, fields["center"], fields["size"])]
    hi = [o + c + s / 2 for o, c, s in zip(origin, fields["center"], fields["size"])]
    return lo, hi


def inside(point, box, margin=1e-3):
    lo, hi = box
    return all(a - margin <= p <= b + margin for p, a, b in zip(point, lo, hi))


def things_of(game, room):
    return [o["path"] for o in game.find(component="Interactable", active=True) if o["path"].startswith(room + "/")]


def on_a_shelf(game, path):
    parts = game.inspect_path(path)["components"]
    return any(c["type"] == "InteractableStorable" and c["fields"]["OrderInReceiver"] >= 0 for c in parts)


def check_all_home_and_free(game, room, what):
    """Every thing is loose inside the view's box or stands in a shelf slot (the supermarket's goods
    stand behind the stop before its furniture, which is the back of its box)."""
    box = volume_of(game, room)
    for path in things_of(game, room):
        position = game.position(path)
        assert inside(position, box) or on_a_shelf(game, path), \
            f"{what}: {path} ended outside its view at {position}, box {box}"
        assert not game.fields(path, "Interactable")["isBusy"], f"{what}: {path} is still busy"


def flick(game, path, to, seconds, phase):
    """Presses on the thing, waits `phase` frames, and sweeps the finger to `to` in `seconds`, one
    move a frame, then lets go there."""
    x, y = game.screen(f"{path}/TouchDetector")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1 + phase)
    moves = max(2, round(seconds * 60))
    for i in range(1, moves + 1):
        t = i / moves
        game.ok("move", x=x + (to[0] - x) * t, y=y + (to[1] - y) * t)
        game.ok("step", frames=1)
    game.ok("release", x=to[0], y=to[1])


def check_flicks_to_the_top_bring_everything_back(game, room, things):
    w, h = game.state()["screen"]
    for path in things:
        for seconds, phase, to in ((0.1, 0, (w / 2, h - 1)), (0.3, 1, (w / 2, h - 1)), (0.6, 2, (w * 0.8, h - 1)),
                                   (0.3, 0, (w / 2, h * 0.8))):
            what = f"{path} flicked to {to} in {seconds} s after {phase} frames"
            flick(game, f"{room}/{path}", to, seconds, phase)
            game.ok("step", seconds=2.5)
            check_all_home_and_free(game, room, what)


def check_a_trip_with_a_thing_in_hand_loses_nothing(game):
    jar = f"{SHOP}/Furnishing/Goods/JarJam2"
    x, y = game.screen(f"{jar}/TouchDetector")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    for i in range(8):
        game.ok("move", x=x + 10 * i, y=y + 30 * i)
        game.ok("step", frames=1)
    # A second finger taps the arrow while the first still carries the jar.
    ax, ay = game.screen("HUD/RightArrow")
    game.press_and_release(ax, ay, pointer=2)
    game.step_until("leaving", in_room(1), 1)
    game.ok("release", x=x + 70, y=y + 210)
    game.step_until("arriving", lambda s: s["gameState"] == "Playing" and not s["isChangingLocation"], 2)
    game.travel("HUD/LeftArrow", in_room(0))
    game.ok("step", seconds=2)
    check_all_home_and_free(game, SHOP, "a trip with the jar in hand")
    assert game.inspect_path(jar)["activeInHierarchy"]


def main():
    with Game(binary_from_argv(), "--headless", "--seed", "5", "--size", "1280x720", "--scene", "scenes/Boot") as game:
        game.start_playing()
        game.travel("Outdoor/Cafe/DepthButton", at_depth(1), arrive_within=3)
        game.ok("step", seconds=0.5)
        check_flicks_to_the_top_bring_everything_back(game, CAFE, ["Furnishing/Items/Teapot", "Furnishing/Items/Jug",
                                                                   "Furnishing/Items/Cup1"])
        game.travel("Indoor/Cafe/DepthButton", at_depth(0), arrive_within=3)
        game.go_to_room(0)
        game.travel("Outdoor/Supermarket/DepthButton", at_depth(1), arrive_within=3)
        game.ok("step", seconds=0.5)
        check_flicks_to_the_top_bring_everything_back(game, SHOP, ["Furnishing/Goods/Watermelon",
                                                                   "Furnishing/Goods/JarJam2"])
        check_a_trip_with_a_thing_in_hand_loses_nothing(game)
        errors = [line for line in game.drain("log") if line["level"] == "error"]
        assert errors == [], errors
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
