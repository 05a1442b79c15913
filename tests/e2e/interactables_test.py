"""Plays with the carried things of the real supermarket, headless: a jar from shelf to shelf and a
board of bottles that refuses it, the milk behind the fridge door, the tins in the cupboard before
the checkout, a fruit let go over nothing, a
bag filled, closed and tapped open, a jar in the bin, and a trip away in the middle of a drag."""
import sys

from sunny_driver import FRAME, Game, binary_from_argv, component_of, near

SHOP = "Indoor/Supermarket/Furnishing/"
SAME_PLACE = 0.02  # how far a thing may sit from the slot it stands in


class SupermarketGame(Game):
    """Takes a path that does not start at a room or the HUD as one below the supermarket's furnishing."""

    def inspect_path(self, path):
        return super().inspect_path(path if path.startswith(("Indoor/", "Outdoor/", "HUD/")) else SHOP + path)


class Finger:
    """One finger carrying a thing: it starts on a screen point, and follows the carried thing's
    picture until that picture stands over the wanted point (the carried thing rides above the
    finger and against the stop in front of the furniture, so finger and picture part a little)."""

    def __init__(self, game, x, y, pointer=None):
        self.game, self.x, self.y = game, x, y
        self.extra = {} if pointer is None else {"pointer": pointer}
        game.ok("press", x=x, y=y, **self.extra)
        game.ok("step", frames=1)
        # Past the drag threshold, in small steps, so the drag counts as a carry and not a short drop.
        for _ in range(6):
            self.move(self.x, self.y + 12)

    def move(self, x, y, frames=2):
        self.x, self.y = x, y
        self.game.ok("move", x=x, y=y, **self.extra)
        self.game.ok("step", frames=frames)

    def carry(self, path, to):
        for _ in range(30):
            sx, sy = self.game.screen(path)
            dx, dy = to[0] - sx, to[1] - sy
            if abs(dx) < 4 and abs(dy) < 4:
                break
            self.move(self.x + 0.8 * dx, self.y + 0.8 * dy, frames=6)
        # One last move: the receivers under the thing are found on moves, not on frames.
        self.move(self.x + 1, self.y)

    def release(self, seconds=1.0):
        self.game.ok("release", x=self.x, y=self.y, **self.extra)
        self.game.ok("step", seconds=seconds)


def carry(game, thing, over, seconds=1.0, above=0):
    """Picks `thing` up where it is shown and lets it go over the screen point of `over`, or that many
    pixels above it."""
    finger = Finger(game, *game.screen(thing))
    x, y = game.screen(over)
    finger.carry(thing, (x, y + above))
    finger.release(seconds)


def go_into_the_supermarket(game):
    game.start_playing(title_within=8, held_tap=True)
    game.go_to_room(0)
    game.ok("step", seconds=0.5)
    game.press_and_release(*game.screen("Outdoor/Supermarket/DepthButton"))
    game.step_until("arriving inside", lambda s: s["actualDepth"] == 1 and s["gameState"] == "Playing", 3)
    game.ok("step", seconds=0.5)
    game.drain("sounds")


def stored_slot(game, thing):
    return game.fields(thing, "InteractableStorable")["OrderInReceiver"]


def check_a_jar_moves_to_another_shelf(game):
    assert stored_slot(game, "Goods/JarJam2") == 1
    # The top board of shelf A holds the pickles; the jar joins them in the next free small slot.
    carry(game, "Goods/JarJam2", "ShelfA/Top/Small1")
    sounds = game.sound_clips()
    assert sounds.count("OnDrag") == 1 and sounds.count("OnDrop") == 1, sounds
    assert stored_slot(game, "Goods/JarJam2") == 1, game.inspect_path("Goods/JarJam2")
    assert near(game.position("Goods/JarJam2"), game.position("ShelfA/Top/Small1"), SAME_PLACE)
    assert game.fields("Goods/JarJam2", "RigidBody")["isKinematic"]


def check_a_board_of_bottles_refuses_a_jar(game):
    carry(game, "Goods/JarHoney2", "ShelfA/Middle/Medium1", seconds=1.5)
    jar = game.inspect_path("Goods/JarHoney2")
    assert stored_slot(game, "Goods/JarHoney2") == -1, jar
    assert not game.fields("Goods/JarHoney2", "RigidBody")["isKinematic"]
    # Nothing behind the board takes it: it lands on the vegetable crate below (top at y = 1.5, half
    # a jar up), and a finger on it there takes the jar and not a vegetable.
    assert abs(jar["position"][1] - 1.82) < 0.05, jar["position"]
    # Its old slot is free: the jar dropped back on its own board takes slot 0 again.
    carry(game, "Goods/JarHoney2", "ShelfB/Top/Small1")
    assert stored_slot(game, "Goods/JarHoney2") == 0
    assert cluster_members(game, "CrateVegetables/Members") == 5


def check_the_milk_waits_for_the_fridge_door(game):
    milk = game.position("Goods/Milk")
    x, y = game.screen("Goods/Milk")
    finger = Finger(game, x, y)
    finger.move(x - 200, y + 100, frames=20)
    finger.release()
    assert near(game.position("Goods/Milk"), milk, SAME_PLACE), "the closed door keeps the milk in"
    assert stored_slot(game, "Goods/Milk") == 0
    assert not game.fields("Fridge/DoorTouch", "Door")["isDoorOpen"]

    game.drain("sounds")
    game.press_and_release(x, y)
    game.ok("step", seconds=0.8)
    assert game.fields("Fridge/DoorTouch", "Door")["isDoorOpen"]
    assert "OpenDoor" in game.sound_clips()
    # Out in the finger now; let go over the fridge's top shelf, it goes back into the first free
    # slot, its own.
    finger = Finger(game, x, y)
    finger.carry("Goods/Milk", game.screen("Fridge/Inside/High1"))
    assert stored_slot(game, "Goods/Milk") == -1
    assert not near(game.position("Goods/Milk"), milk, 0.5)
    finger.release(seconds=1.5)
    assert stored_slot(game, "Goods/Milk") == 0, game.inspect_path("Goods/Milk")
    assert near(game.position("Goods/Milk"), milk, SAME_PLACE)


def check_the_tins_wait_behind_the_cupboard_doors(game):
    # Nothing of the checkout, nor the cashier behind its counter, is drawn over the cupboard.
    doors = [game.position(f"Cupboard/{d}")[2] for d in ("LeftDoor", "RightDoor")]
    behind = [o["path"] for o in game.find(component="SpriteRenderer", active=True)
              if o["path"].startswith(("Indoor/Supermarket/Checkout/", "Indoor/Supermarket/Grocer/"))]
    assert behind
    for path in behind:
        assert game.position(path)[2] > max(doors), f"{path} stands before the cupboard's doors"

    soup = game.position("Goods/TinSoup")
    x, y = game.screen("Goods/TinSoup")
    game.drain("sounds")
    game.press_and_release(x, y)
    game.ok("step", seconds=0.8)
    assert game.fields("Cupboard/LeftDoorTouch", "Door")["isDoorOpen"], "a tap on the door over the tin opens it"
    assert "OpenDoor" in game.sound_clips()
    finger = Finger(game, x, y)
    finger.move(x - 150, y + 150, frames=20)
    assert stored_slot(game, "Goods/TinSoup") == -1
    finger.carry("Goods/TinSoup", game.screen("Cupboard/Left/Small0"))
    finger.release(seconds=1.5)
    assert stored_slot(game, "Goods/TinSoup") == 0, game.inspect_path("Goods/TinSoup")
    assert near(game.position("Goods/TinSoup"), soup, SAME_PLACE)


def cluster_members(game, group):
    # Members in a cluster are children of its group; one pulled out belongs to the room.
    return len(game.inspect_path(group)["children"])


def check_a_fruit_let_go_over_nothing_goes_back_into_its_crate(game):
    members_group = game.inspect_path("CrateFruit/Members")
    assert cluster_members(game, "CrateFruit/Members") == 5
    finger = Finger(game, *game.screen("CrateFruit/Members/Pear"))
    assert cluster_members(game, "CrateFruit/Members") == 4
    # The pulled member now belongs to the room, out of the crate.
    room = game.find_one(path="Indoor/Supermarket")
    out = [o for o in game.find(component="InteractableCluster")
           if game.ok("inspect", id=o["id"])["parent"] == room["id"]]
    assert len(out) == 1, out
    fruit, fruit_id = out[0]["path"], out[0]["id"]
    # Up over the bare wall between the shelves' tops and the bunting, where nothing receives it.
    wall = game.screen("ShelfB/Top/Small1")
    finger.carry(fruit, (wall[0], wall[1] + 170))
    assert not game.fields(fruit, "RigidBody")["isKinematic"]
    finger.release(seconds=0.5)
    assert cluster_members(game, "CrateFruit/Members") == 5
    back = game.ok("inspect", id=fruit_id)
    assert back["parent"] == members_group["id"], back
    body = component_of(back, "RigidBody")["fields"]
    assert body["isKinematic"], back


def active_bag(game):
    bags = [b for b in game.find(component="ReceiverCollector", active=True)
            if b["path"].startswith("Indoor/Supermarket/")]
    assert len(bags) == 1, bags
    return bags[0]["path"].rsplit("/", 1)[0]


def check_a_bag_takes_three_things_closes_and_opens_on_a_tap(game):
    assert cluster_members(game, "BagDispenser/Bags") == 3
    finger = Finger(game, *game.screen("BagDispenser/Pile/Flat1"))
    assert cluster_members(game, "BagDispenser/Bags") == 2
    bag = active_bag(game)
    bag_id = game.inspect_path(bag)["id"]
    finger.carry(bag, game.screen("ShelfB/Bottom/Big0"))
    finger.release(seconds=1.5)
    assert abs(game.position(bag)[1] - 1.0) < 0.05, "the bag stands on the floor"

    goods = ["Goods/CerealBox", "Goods/CookieBox2", "Goods/JarPickles"]
    # The bag takes them in under its picture, so they are followed by id from here on.
    ids = [game.inspect_path(item)["id"] for item in goods]
    game.drain("sounds")
    for item, item_id in zip(goods, ids):
        # Over the bag's mouth, not into its side: the camera looks down on it, and a big packet
        # held lower would push the bag aside.
        carry(game, item, bag + "/Receiver", seconds=1.2, above=100)
        inside = game.ok("inspect", id=item_id)
        assert not inside["activeInHierarchy"] and inside["path"].startswith(bag + "/View/"), inside
    game.ok("step", seconds=1)
    assert game.inspect_path(bag + "/Full")["active"] and not game.inspect_path(bag + "/View")["active"]
    sounds = game.sound_clips()
    assert sounds.count("onStoreOnBag") == 3 and "onBagFull" in sounds, sounds

    # A fourth thing finds no room: it falls through to the board behind the bag, where the
    # watermelon leaves room for nothing else.
    carry(game, "Goods/BottleWater", bag + "/Receiver", seconds=1.5)
    assert game.inspect_path("Goods/BottleWater")["activeInHierarchy"]
    assert stored_slot(game, "Goods/BottleWater") == -1

    game.press_and_release(*game.screen(bag + "/Receiver"))
    game.ok("step", seconds=1.5)
    thrown = game.find_one(path="Indoor/Supermarket/Interactables")["id"]
    for item_id in ids:
        out = game.ok("inspect", id=item_id)
        assert out["activeInHierarchy"] and out["parent"] == thrown, out
    # Burst and back in its dispenser, hidden with the others.
    assert cluster_members(game, "BagDispenser/Bags") == 3
    assert not game.ok("inspect", id=bag_id)["active"]
    assert "onOpenBag" in game.sound_clips()


def check_a_jar_in_the_bin_grows_back_at_its_place(game):
    home = game.position("ShelfB/Top/Small0")
    # Taken off its board and thrown away, the honey grows back where the scene put it.
    finger = Finger(game, *game.screen("Goods/JarHoney2"))
    finger.carry("Goods/JarHoney2", game.screen("Bin"))
    dropped = game.position("Goods/JarHoney2")
    finger.release(seconds=0)
    game.ok("step", frames=2)
    # Frozen where it was let go while it shrinks away, and busy until it has grown back.
    assert near(game.position("Goods/JarHoney2"), dropped, 0.05)
    assert game.fields("Goods/JarHoney2", "RigidBody")["isKinematic"]
    assert game.fields("Goods/JarHoney2", "Interactable")["isBusy"]
    sounds = game.sound_clips()
    assert "openPlasticBin" in sounds and "closePlasticBin" in sounds, sounds
    # It shrinks away, then waits out of sight at home before it grows back.
    hidden = []
    for _ in range(round(0.8 / FRAME)):
        game.ok("step", frames=1)
        if not game.inspect_path("Goods/JarHoney2/View")["active"]:
            hidden.append(game.position("Goods/JarHoney2"))
    assert hidden and all(near(p, home, SAME_PLACE) for p in hidden), hidden
    game.ok("step", seconds=0.7)
    assert near(game.position("Goods/JarHoney2"), home, SAME_PLACE), (game.position("Goods/JarHoney2"), home)
    assert game.inspect_path("Goods/JarHoney2/View")["active"]
    assert not game.fields("Goods/JarHoney2", "Interactable")["isBusy"]


def check_a_trip_during_a_drag_drops_on_the_shelf_under_it(game):
    finger = Finger(game, *game.screen("Goods/BottleWater"))
    # Lifted first, over the bag dispenser between the floor where it lies and the shelf.
    x, y = game.screen("ShelfA/Middle/Medium1")
    finger.carry("Goods/BottleWater", (game.screen("Goods/BottleWater")[0], y + 100))
    finger.carry("Goods/BottleWater", (x, y))
    # A second finger taps the arrow to the next place while the first still carries the box.
    game.press_and_release(*game.screen("HUD/RightArrow"), pointer=2)
    game.step_until("leaving", lambda s: s["actualRoom"] == 1, 1)
    game.ok("step", seconds=0.3)
    # The board under the bottle took it into a free slot.
    slot = stored_slot(game, "Goods/BottleWater")
    assert slot >= 0, game.inspect_path("Goods/BottleWater")
    assert near(game.position("Goods/BottleWater"), game.position(f"ShelfA/Middle/Medium{slot}"), SAME_PLACE)
    finger.release(seconds=0.5)
    assert stored_slot(game, "Goods/BottleWater") == slot, "the finger lifted afterwards changes nothing"


def main():
    with SupermarketGame(binary_from_argv(), "--headless", "--seed", "3") as game:
        go_into_the_supermarket(game)
        check_a_jar_moves_to_another_shelf(game)
        check_a_board_of_bottles_refuses_a_jar(game)
        check_the_milk_waits_for_the_fridge_door(game)
        check_the_tins_wait_behind_the_cupboard_doors(game)
        check_a_fruit_let_go_over_nothing_goes_back_into_its_crate(game)
        check_a_bag_takes_three_things_closes_and_opens_on_a_tap(game)
        check_a_jar_in_the_bin_grows_back_at_its_place(game)
        check_a_trip_during_a_drag_drops_on_the_shelf_under_it(game)
        errors = [line for line in game.drain("log") if "rror" in str(line)]
        assert not errors, errors
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
