"""Plays the real game headless into the café and the toy store: the jug carried over a glass pours
lemonade into it with a tilt and comes back upright; a toy let go over the wrapping counter becomes a
gift box standing there, a second toy is refused while it stands there, and a tap on the gift lets the
toy out and frees the counter."""
import sys

from sunny_driver import Game, binary_from_argv, changing_location, near

CAFE = "Indoor/Cafe/Furnishing"
TOYS = "Indoor/ToyStore/Furnishing"


def arrive_at_depth(game, button, depth):
    """Travels by the button and checks the depth play resumes at."""
    arrived = game.travel(button, changing_location, arrive_within=3)
    assert arrived["actualDepth"] == depth, arrived


def parent_path(game, path):
    return game.ok("inspect", id=game.inspect_path(path)["parent"])["path"]


def active_path(game, name):
    """The path of the one active object of that name, wherever the game has moved it."""
    objects = game.find(name=name, active=True)
    assert len(objects) == 1, (name, objects)
    return objects[0]["path"]


def carry(game, item, target, frames=50, until=None):
    """Presses on the item's touch area and steers the finger until the item is seen over the target
    screen point (or `until` holds); returns where the finger is, still pressed."""
    x, y = game.touch_point(f"{item}/TouchDetector")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    for _ in range(frames):
        seen = game.screen(item)
        x += (target[0] - seen[0]) * 0.3
        y += (target[1] - seen[1]) * 0.3
        game.ok("move", x=x, y=y)
        game.ok("step", frames=1)
        if until and until():
            break
    return x, y


def drink_amount(game, cup):
    return game.fields(cup, "InteractableDrinkable")["drinkAmount"]


def check_the_jug_fills_a_glass(game):
    cups = [f"{CAFE}/Items/Cup{i}" for i in range(4)]
    jug = f"{CAFE}/Items/Jug"
    assert [drink_amount(game, c) for c in cups] == [10] * 4
    assert not game.inspect_path(f"{cups[0]}/View/Content")["active"]
    home = game.position(jug)
    game.drain("sounds")

    # From its place left of the glasses, the jug reaches the first glass's pouring spot first.
    spot = game.screen(f"{cups[0]}/PouringSpot")
    x, y = carry(game, jug, spot, until=lambda: drink_amount(game, cups[0]) == 100)
    assert drink_amount(game, cups[0]) == 100, "the jug over the pouring spot did not fill the glass"
    assert game.fields(cups[0], "InteractableDrinkable")["drinkType"] == "Lemonade"
    assert [drink_amount(game, c) for c in cups[1:]] == [10] * 3
    content = f"{cups[0]}/View/Content"
    assert game.inspect_path(content)["active"] and game.inspect_path(f"{content}/Lemonade")["active"]
    assert not any(game.inspect_path(f"{content}/{look}")["active"] for look in ("Water", "Tea", "Coffee"))
    assert "OnLiquidRefill" in game.sound_clips()

    # The pour lifts the jug's picture and turns it over its base, spout (left) down; the glass
    # picture, above the base, leans to the left. It holds the pose from 0.2 s to 0.4 s.
    game.ok("step", seconds=0.3)
    root, view, glass = (game.position(p) for p in (jug, f"{jug}/View", f"{jug}/View/Glass"))
    assert abs(view[1] - root[1] - 0.5) < 0.05, (root, view)
    assert glass[0] < view[0] - 0.2, (view, glass)
    game.ok("step", seconds=0.7)
    root, view, glass = (game.position(p) for p in (jug, f"{jug}/View", f"{jug}/View/Glass"))
    assert near(view, root, 1e-3) and abs(glass[0] - view[0]) < 1e-3, (root, view, glass)

    # Let go over the counter, it goes back to its place there.
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1)
    assert near(game.position(jug), home, 1e-3), (game.position(jug), home)
    assert game.fields(jug, "InteractableStorable")["OrderInReceiver"] == 0
    assert drink_amount(game, cups[0]) == 100


def let_go_over(game, toy, target):
    x, y = carry(game, toy, target)
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1.5)


def check_the_counter_wraps_one_toy_at_a_time(game):
    waiting = f"{TOYS}/WrappingCounter/Gifts"
    place = game.position(f"{waiting}/Gift0")
    # Where the first waiting gift shows is over the counter's top.
    counter = game.screen(f"{waiting}/Gift0")
    game.drain("sounds")

    let_go_over(game, f"{TOYS}/Toys/Car", counter)
    gift = active_path(game, "Gift0")
    assert gift == "Indoor/ToyStore/Gift0", gift
    assert near(game.position(gift), place, 1e-3), (game.position(gift), place)
    assert parent_path(game, f"{gift}/View/Car") == f"{gift}/View"
    assert not game.inspect_path(f"{gift}/View/Car")["active"]
    assert "warpGift" in game.sound_clips()

    # While the gift stands there the counter takes nothing: the robot stays a robot, the next box waits.
    let_go_over(game, f"{TOYS}/Toys/Robot", counter)
    assert game.inspect_path(f"{TOYS}/Toys/Robot")["activeInHierarchy"]
    assert not game.inspect_path(f"{waiting}/Gift1")["active"]
    assert near(game.position(gift), place, 1e-3), "the robot let go beside the gift moved it"

    game.tap_object(f"{gift}/TouchDetector")
    game.ok("step", frames=2)
    car = active_path(game, "Car")
    assert car == "Indoor/ToyStore/Interactables/Car", car
    assert "OnSmoke" in game.sound_clips()
    assert parent_path(game, f"{waiting}/Gift0") == waiting
    assert not game.inspect_path(f"{waiting}/Gift0")["active"]
    assert near(game.position(f"{waiting}/Gift0"), place, 1e-3)
    game.ok("step", seconds=2)
    # The floor's top is at 1 and the car's collider 0.64 tall.
    assert abs(game.position(car)[1] - 1.32) < 0.05, f"the car is not on the floor: {game.position(car)}"
    # Let out, the car is free to play with at once (toys out of a box once stayed busy for minutes).
    assert not game.fields(car, "Interactable")["isBusy"]

    # The counter is free again: the robot, picked up from the counter top, is wrapped now.
    let_go_over(game, f"{TOYS}/Toys/Robot", counter)
    assert game.find(name="Robot", active=True) == []
    assert len(game.find(path="Indoor/ToyStore/Gift1", active=True)) == 1


def main():
    with Game(binary_from_argv(), "--headless", "--seed", "3", "--scene", "scenes/Boot") as game:
        game.start_playing()
        arrive_at_depth(game, "Outdoor/Cafe/DepthButton", 1)
        game.ok("step", seconds=0.5)
        check_the_jug_fills_a_glass(game)

        arrive_at_depth(game, "Indoor/Cafe/DepthButton", 0)
        for _ in range(2):
            arrive_at_depth(game, "HUD/RightArrow", 0)
        arrive_at_depth(game, "Outdoor/ToyStore/DepthButton", 1)
        game.ok("step", seconds=0.5)
        check_the_counter_wraps_one_toy_at_a_time(game)
        errors = [line for line in game.drain("log") if "error" in str(line).lower()]
        assert errors == [], errors
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
