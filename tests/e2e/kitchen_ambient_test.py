"""Plays the real game headless through the restaurant's kitchen and the toys of every place: a dish
thrown away comes back cooked by the stove, and so does one the chef eats; fruit let go over the
blender fills its jug with juice; a shaker pours while carried; the sink's tap runs; a tapped balloon
bunch twirls; the café's phone rings while carried; and in every view of the street every touch area
a finger reaches answers a tap with a sound or a move, at least fifteen of them. The census prints
its count per view."""
import sys

from cafe_toys_test import carry
from characters_test import hold_at, path_of
from sunny_driver import Game, at_depth, binary_from_argv, component_of, near
from view_tour import PLACES, tour

RESTAURANT = "Indoor/Restaurant"
KITCHEN = f"{RESTAURANT}/Furnishing"
WIDTH, HEIGHT = 1280, 720
LEAST_ANSWERS = 15


def let_go(game, at):
    game.ok("release", x=at[0], y=at[1])
    game.ok("step", frames=2)


def enter(game, room):
    game.go_to_room(room)
    if game.state()["actualDepth"] == 0:
        game.travel(f"Outdoor/{PLACES[room]}/DepthButton", at_depth(1), arrive_within=3)
    game.ok("step", seconds=0.6)


def leave(game):
    room = game.state()["actualRoom"]
    game.travel(f"Indoor/{PLACES[room]}/DepthButton", at_depth(0), arrive_within=3)


def check_cooked_again(game, dish, heard=()):
    """The dish, gone, comes back on one of the stove's two places with the cooking sounds (with those
    already heard), and floats there, still, until it is taken."""
    assert not game.inspect_path(dish)["active"], f"{dish} is still there"
    game.ok("step", seconds=1.9)
    back = game.inspect_path(dish)
    assert back["active"]
    kitchen = game.position(f"{KITCHEN}/Kitchen")
    places = [[kitchen[0] + dx, kitchen[1], kitchen[2]] for dx in (0.5, -0.5)]
    assert any(near(back["position"], p, 0.3) for p in places), (back["position"], places)
    sounds = [*heard, *game.sound_clips()]
    assert "cooking" in sounds and "finishedCooking" in sounds, sounds
    assert not component_of(back, "Interactable")["fields"]["isBusy"]
    assert component_of(game.inspect_path(f"{dish}/View"), "SpriteRenderer")["enabled"]
    game.ok("step", seconds=1)
    assert near(game.position(dish), back["position"], 0.05), "the dish drifts off its place"


def check_a_thrown_away_dish_comes_back_cooked(game):
    pizza = f"{KITCHEN}/Items/PizzaSlice"
    lid_x, lid_y = game.screen(f"{RESTAURANT}/Bin/Lid")
    game.drain("sounds")
    let_go(game, carry(game, pizza, (lid_x + 40, lid_y - 60)))
    check_cooked_again(game, pizza)


def check_a_dish_at_a_face_is_eaten_and_cooked_again(game):
    burger = f"{KITCHEN}/Items/Burger"
    whole = component_of(game.inspect_path(f"{burger}/View"), "SpriteRenderer")["fields"]["sprite"]
    x, y = hold_at(game, burger, f"{path_of(game, 'Chef')}/HeadReceiver")
    game.drain("sounds")
    let_go(game, (x, y))
    game.ok("step", seconds=0.6)
    heard = game.sound_clips()
    assert "CharacterEating" in heard, heard
    check_cooked_again(game, burger, heard)
    # Whole again, not the last bite.
    assert component_of(game.inspect_path(f"{burger}/View"), "SpriteRenderer")["fields"]["sprite"] == whole


def check_fruit_in_the_blender_gives_juice(game):
    jug = f"{KITCHEN}/Items/BlenderJug"
    assert not game.fields(jug, "InteractableServing")["hasContent"]
    game.drain("sounds")
    let_go(game, carry(game, f"{KITCHEN}/Items/Orange", game.screen(f"{KITCHEN}/BlenderTop")))
    serving = game.fields(jug, "InteractableServing")
    assert serving["hasContent"] and serving["drinkType"] == "JuiceOrange", serving
    assert game.inspect_path(f"{jug}/View/Juices/Orange")["active"]
    assert not game.inspect_path(f"{jug}/View/Juices/Apple")["active"]
    assert "OnSuccess" in game.sound_clips()
    game.ok("step", seconds=1)


def check_a_shaker_pours_while_carried(game):
    salt = f"{KITCHEN}/Items/Salt"
    assert not game.inspect_path(f"{salt}/Grains")["active"]
    x, y = carry(game, salt, (WIDTH / 2, HEIGHT / 2), frames=30)
    game.ok("step", seconds=0.5)
    assert game.inspect_path(f"{salt}/Grains")["active"]
    heights = []
    for _ in range(12):
        game.ok("step", frames=4)
        heights.append(game.inspect_path(f"{salt}/View")["position"][1] - game.position(salt)[1])
    assert max(heights) - min(heights) > 0.05, f"the shaker does not shake: {heights}"
    let_go(game, (x, y))
    game.ok("step", seconds=1)
    assert not game.inspect_path(f"{salt}/Grains")["active"]


def check_the_sink_tap_runs(game):
    tap = f"{KITCHEN}/Sink/Tap"
    game.drain("sounds")
    game.tap_object(f"{tap}/TouchDetector")
    game.ok("step", frames=2)
    assert game.inspect_path(f"{tap}/Water")["active"]
    sounds = game.drain("sounds")
    assert any(s["clip"] == "OnFaucetTap" for s in sounds), sounds
    assert any(s["clip"] == "RunningWater" and s["loop"] for s in sounds), sounds
    game.tap_object(f"{tap}/TouchDetector")
    game.ok("step", frames=2)
    assert not game.inspect_path(f"{tap}/Water")["active"]


def check_a_tapped_toy_twirls(game):
    balloons = f"Indoor/{PLACES[5]}/Ambient/Balloons"
    game.drain("sounds")
    game.tap_object(f"{balloons}/TouchDetector")
    turns = []
    for _ in range(10):
        game.ok("step", frames=3)
        turns.append(game.fields(balloons, "Balloons_Tap")["isBusy"])
    assert "onTapBallonsAndSign" in game.sound_clips()
    assert all(turns[:5]), "the bunch twirls for a second"
    game.ok("step", seconds=1)
    assert not game.fields(balloons, "Balloons_Tap")["isBusy"]


def check_a_carried_phone_rings(game):
    phone = f"Indoor/{PLACES[3]}/Phone"
    game.drain("sounds")
    x, y = carry(game, phone, (WIDTH / 2, HEIGHT / 2), frames=20)
    sounds = game.drain("sounds")
    assert any(s["clip"] == "PhoneConversation" and s["loop"] for s in sounds), sounds
    assert game.inspect_path(f"{phone}/Rings")["active"]
    let_go(game, (x, y))
    assert not game.inspect_path(f"{phone}/Rings")["active"]


def tap_point(game, box, rect):
    """A point of the box on screen where a touch lands on it rather than on something in front of it
    (a HUD button, a nearer box), or None and what covers it everywhere."""
    x0, y0, x1, y1 = max(rect[0], 0), max(rect[1], 0), min(rect[2], WIDTH), min(rect[3], HEIGHT)
    if x0 >= x1 or y0 >= y1:
        return None, None
    cover = None
    for fx, fy in [(0.5, 0.5)] + [(fx, fy) for fy in (0.1, 0.3, 0.5, 0.7, 0.9) for fx in (0.1, 0.3, 0.5, 0.7, 0.9)]:
        x, y = x0 + (x1 - x0) * fx, y0 + (y1 - y0) * fy
        hit = game.ok("hit", x=x, y=y)
        if hit["id"] == box:
            return (x, y), None
        cover = cover or hit["path"]
    return None, cover


def pose(game, root):
    """Where everything under an object is and how big, rounded past the physics' jitter."""
    seen, todo = [], [root]
    while todo:
        inspected = game.ok("inspect", id=todo.pop())
        seen.append([round(v, 3) for v in inspected["position"] + inspected["scale"]])
        todo += inspected["children"]
    return seen


def answers(game, box, at):
    """Whether a tap there is answered with a sound or, failing that, a move of the thing the touch
    area belongs to; leaves it settled."""
    game.drain("sounds")
    game.ok("tap", x=at[0], y=at[1])
    game.ok("step", frames=6)
    if game.drain("sounds"):
        game.ok("step", seconds=2.2)
        return True
    owner = game.ok("inspect", id=box)["parent"]
    moving = pose(game, owner)
    game.ok("step", seconds=2.2)  # what was tapped settles and takes taps again
    return pose(game, owner) != moving


def census(game, room, depth, counts):
    """Taps every touch area of the view where a finger reaches it and sorts them into those answered
    with a sound or a move (travel counts for the way in or out), the silent ones, and those that
    something else covers all over."""
    view = f"{'Indoor' if depth else 'Outdoor'}/{PLACES[room]}/"
    answered, silent, covered = 0, [], []
    for found in game.find(component="BoxCollider2D", active=True):
        if not found["path"].startswith(view):
            continue
        inspected = game.ok("inspect", id=found["id"])
        if not component_of(inspected, "BoxCollider2D")["enabled"] or not inspected["touch"]:
            continue
        if any(c["type"] == "DepthButton" for c in inspected["components"]):
            answered += 1
            continue
        name = found["path"][len(view):]
        at, cover = tap_point(game, found["id"], inspected["touch"])
        if not at:
            if cover:
                covered.append(f"{name} (under {cover})")
            continue
        heard = answers(game, found["id"], at)
        now = game.state()
        assert (now["actualRoom"], now["actualDepth"]) == (room, depth) and not now["isChangingLocation"], \
            f"a tap on {found['path']} left the view"
        if heard:
            answered += 1
        else:
            silent.append(name)
    counts.append((PLACES[room], "inside" if depth else "outside", answered, silent, covered))


def main():
    with Game(binary_from_argv(), "--headless", "--seed", "3", "--size", f"{WIDTH}x{HEIGHT}",
              "--scene", "scenes/Boot") as game:
        game.start_playing()
        enter(game, 1)
        check_a_thrown_away_dish_comes_back_cooked(game)
        check_a_dish_at_a_face_is_eaten_and_cooked_again(game)
        check_fruit_in_the_blender_gives_juice(game)
        check_a_shaker_pours_while_carried(game)
        check_the_sink_tap_runs(game)
        leave(game)
        enter(game, 5)
        check_a_tapped_toy_twirls(game)
        leave(game)
        enter(game, 3)
        check_a_carried_phone_rings(game)
        leave(game)
        counts = []
        tour(game, lambda room, depth: census(game, room, depth, counts))
    for place, side, answered, silent, covered in counts:
        print(f"{place} {side}: {answered} answer a tap" + (f"; silent: {', '.join(silent)}" if silent else "") +
              (f"; covered: {', '.join(covered)}" if covered else ""))
    short = [f"{place} {side} ({answered})" for place, side, answered, _, _ in counts if answered < LEAST_ANSWERS]
    assert not short, f"fewer than {LEAST_ANSWERS} answering things in: {', '.join(short)}"
    dead = [f"{place} {side}: {', '.join(silent)}" for place, side, _, silent, _ in counts if silent]
    assert not dead, "taps answered with neither a sound nor a move: " + "; ".join(dead)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
