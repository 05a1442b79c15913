"""Plays the real game headless into the café and the toy store: the jug carried over a glass pours
lemonade into it with a tilt and comes back upright; a toy let go over the wrapping counter becomes a
gift box standing there, a second toy is refused while it stands there, and a tap on the gift lets the
toy out and frees the counter."""
import sys

from sunny_driver import DriverError, Game, binary_from_argv

FRAME = 1 / 60
CAFE = "Indoor/Cafe/Furnishing"
TOYS = "Indoor/ToyStore/Furnishing"


def state(game):
    return game.ok("state")


def step_until(game, what, condition, seconds):
    for _ in range(round(seconds / FRAME)):
        game.ok("step", frames=1)
        if condition():
            return
    raise DriverError(f"{what} did not happen within {seconds} s; last state {state(game)}")


def tap_object(game, path):
    x, y = game.inspect_path(path)["screen"]
    game.ok("tap", x=x, y=y)


def travel(game, button, depth):
    tap_object(game, button)
    step_until(game, f"the move by {button}", lambda: state(game)["isChangingLocation"], 1)
    step_until(game, "the arrival", lambda: state(game)["gameState"] == "Playing", 3)
    assert state(game)["actualDepth"] == depth, state(game)


def fields(game, path, component):
    return next(c for c in game.inspect_path(path)["components"] if c["type"] == component)["fields"]


def position(game, path):
    return game.inspect_path(path)["position"]


def parent_path(game, path):
    return game.ok("inspect", id=game.inspect_path(path)["parent"])["path"]


def active_path(game, name):
    """The path of the one active object of that name, wherever the game has moved it."""
    objects = game.ok("find", name=name, active=True)["objects"]
    assert len(objects) == 1, (name, objects)
    return objects[0]["path"]


def near(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def carry(game, item, target, frames=50, until=None):
    """Presses on the item and steers the finger until the item is seen over the target screen point
    (or `until` holds); returns where the finger is, still pressed."""
    x, y = game.inspect_path(f"{item}/TouchDetector")["screen"]
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    for _ in range(frames):
        seen = game.inspect_path(item)["screen"]
        x += (target[0] - seen[0]) * 0.3
        y += (target[1] - seen[1]) * 0.3
        game.ok("move", x=x, y=y)
        game.ok("step", frames=1)
        if until and until():
            break
    return x, y


def drink_amount(game, cup):
    return fields(game, cup, "InteractableDrinkable")["drinkAmount"]


def clips(game):
    return [s["clip"] for s in game.ok("drain", what="sounds")["items"]]


def check_the_jug_fills_a_glass(game):
    cups = [f"{CAFE}/Items/Cup{i}" for i in range(4)]
    jug = f"{CAFE}/Items/Jug"
    assert [drink_amount(game, c) for c in cups] == [10] * 4
    assert not game.inspect_path(f"{cups[0]}/View/Content")["active"]
    home = position(game, jug)
    game.ok("drain", what="sounds")

    # From its place left of the glasses, the jug reaches the first glass's pouring spot first.
    spot = game.inspect_path(f"{cups[0]}/PouringSpot")["screen"]
    x, y = carry(game, jug, spot, until=lambda: drink_amount(game, cups[0]) == 100)
    assert drink_amount(game, cups[0]) == 100, "the jug over the pouring spot did not fill the glass"
    assert fields(game, cups[0], "InteractableDrinkable")["drinkType"] == "Lemonade"
    assert [drink_amount(game, c) for c in cups[1:]] == [10] * 3
    content = f"{cups[0]}/View/Content"
    assert game.inspect_path(content)["active"] and game.inspect_path(f"{content}/Lemonade")["active"]
    assert not any(game.inspect_path(f"{content}/{look}")["active"] for look in ("Water", "Tea", "Coffee"))
    assert "OnLiquidRefill" in clips(game)

    # The pour lifts the jug's picture and turns it over its base, spout (left) down; the glass
    # picture, above the base, leans to the left. It holds the pose from 0.2 s to 0.4 s.
    game.ok("step", seconds=0.3)
    root, view, glass = (position(game, p) for p in (jug, f"{jug}/View", f"{jug}/View/Glass"))
    assert abs(view[1] - root[1] - 0.5) < 0.05, (root, view)
    assert glass[0] < view[0] - 0.2, (view, glass)
    game.ok("step", seconds=0.7)
    root, view, glass = (position(game, p) for p in (jug, f"{jug}/View", f"{jug}/View/Glass"))
    assert near(view, root, 1e-3) and abs(glass[0] - view[0]) < 1e-3, (root, view, glass)

    # Let go over the counter, it goes back to its place there.
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1)
    assert near(position(game, jug), home, 1e-3), (position(game, jug), home)
    assert fields(game, jug, "InteractableStorable")["OrderInReceiver"] == 0
    assert drink_amount(game, cups[0]) == 100


def let_go_over(game, toy, target):
    x, y = carry(game, toy, target)
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1.5)


def check_the_counter_wraps_one_toy_at_a_time(game):
    waiting = f"{TOYS}/WrappingCounter/Gifts"
    place = position(game, f"{waiting}/Gift0")
    # Where the first waiting gift shows is over the counter's top.
    counter = game.inspect_path(f"{waiting}/Gift0")["screen"]
    game.ok("drain", what="sounds")

    let_go_over(game, f"{TOYS}/Toys/Car", counter)
    gift = active_path(game, "Gift0")
    assert gift == "Indoor/ToyStore/Gift0", gift
    assert near(position(game, gift), place, 1e-3), (position(game, gift), place)
    assert parent_path(game, f"{gift}/View/Car") == f"{gift}/View"
    assert not game.inspect_path(f"{gift}/View/Car")["active"]
    assert "warpGift" in clips(game)

    # While the gift stands there the counter takes nothing: the robot stays a robot, the next box waits.
    let_go_over(game, f"{TOYS}/Toys/Robot", counter)
    assert game.inspect_path(f"{TOYS}/Toys/Robot")["activeInHierarchy"]
    assert not game.inspect_path(f"{waiting}/Gift1")["active"]
    assert near(position(game, gift), place, 1e-3), "the robot let go beside the gift moved it"

    tap_object(game, f"{gift}/TouchDetector")
    game.ok("step", frames=2)
    car = active_path(game, "Car")
    assert car == "Indoor/ToyStore/Interactables/Car", car
    assert "OnSmoke" in clips(game)
    assert parent_path(game, f"{waiting}/Gift0") == waiting
    assert not game.inspect_path(f"{waiting}/Gift0")["active"]
    assert near(position(game, f"{waiting}/Gift0"), place, 1e-3)
    game.ok("step", seconds=2)
    # The floor's top is at 1 and the car's collider 0.64 tall.
    assert abs(position(game, car)[1] - 1.32) < 0.05, f"the car is not on the floor: {position(game, car)}"

    # The counter is free again: the robot, picked up from the counter top, is wrapped now.
    let_go_over(game, f"{TOYS}/Toys/Robot", counter)
    assert game.ok("find", name="Robot", active=True)["objects"] == []
    assert len(game.ok("find", path="Indoor/ToyStore/Gift1", active=True)["objects"]) == 1


def main():
    with Game(binary_from_argv(), "--headless", "--seed", "3", "--scene", "scenes/Boot") as game:
        step_until(game, "the title", lambda: state(game)["gameState"] == "GameTitle", 6)
        game.ok("step", seconds=3)
        tap_object(game, "HUD/Title/PlayButton")
        step_until(game, "play", lambda: state(game)["gameState"] == "Playing", 4)
        for _ in range(3):
            travel(game, "HUD/RightArrow", 0)
        travel(game, "Outdoor/Cafe/DepthButton", 1)
        game.ok("step", seconds=0.5)
        check_the_jug_fills_a_glass(game)

        travel(game, "Indoor/Cafe/DepthButton", 0)
        for _ in range(2):
            travel(game, "HUD/RightArrow", 0)
        travel(game, "Outdoor/ToyStore/DepthButton", 1)
        game.ok("step", seconds=0.5)
        check_the_counter_wraps_one_toy_at_a_time(game)
        errors = [line for line in game.ok("drain", what="log")["items"] if "error" in str(line).lower()]
        assert errors == [], errors
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
