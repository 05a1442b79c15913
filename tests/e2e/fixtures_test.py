"""Plays the real game headless with the fixtures of the shops and the park: a note from the ATM
dropped at the till is paid in while the grocer says thank you; an article carried over the barcode
reader beeps once and shows a price; the scale's needle follows what lies on its tray; a tap on the
drinks machine drops a bottle that can be pulled out; a capsule bursts into a toy; the toy car let
go plays its show; a character on the roundabout goes round with it; the spring horse rocks its
rider."""
from characters_test import carry, visit
from sunny_driver import Game, binary_from_argv, near

CHECKOUT = "Indoor/Supermarket/Checkout"
TOYS = "Indoor/ToyStore/Furnishing"
PARK = "Indoor/Park/ParkFixtures"


def active(game, path):
    return game.inspect_path(path)["active"]


def weighed_goods(game):
    return [o["path"] for o in game.find(component="InteractableWeight")
            if o["path"].startswith("Indoor/Supermarket/") and "/Goods/" in o["path"]]


def check_payment(game):
    notes = [o["path"] for o in game.find(component="ATM_Money")]
    assert len(notes) == 4, notes
    assert not any(active(game, n) for n in notes)
    game.drain("sounds")
    game.tap_object(f"{CHECKOUT}/ATM")
    game.tap_object(f"{CHECKOUT}/ATM")  # the first note still sticks out: nothing more
    clips = game.sound_clips()
    assert clips == ["GenericButton", "onTapOnAtm"], clips
    out = [n for n in notes if active(game, n)]
    assert len(out) == 1, out
    game.ok("step", seconds=0.8)
    note = out[0]
    grocer = game.find(name="Grocer", component="Character")[0]["path"]
    assert not game.fields(grocer, "Interactable")["isBusy"]
    carry(game, note, f"{CHECKOUT}/Register", frames=60)
    clips = game.sound_clips()
    assert "OnSuccess" in clips and "openCashRegister" in clips and "closeCashRegister" in clips, clips
    name = note.rsplit("/", 1)[-1]
    back = f"{CHECKOUT}/ATM/Bills/{name}"
    assert not active(game, back), "a paid note waits inside the machine again"
    # The grocer stands at the till and is still busy saying thank you.
    assert game.fields(grocer, "Interactable")["isBusy"], "the cashier says thank you"
    print("fixtures: payment ok")


def check_reader_and_scale(game):
    goods = weighed_goods(game)
    assert goods, "the supermarket's goods have weights"
    prices = [f"{CHECKOUT}/Reader/Price{i}" for i in (1, 2, 3)]
    assert not any(active(game, p) for p in prices)
    game.drain("sounds")
    # Held over the reader for a second, then let go there: it falls through onto the counter.
    carry(game, goods[0], f"{CHECKOUT}/Reader", frames=60)
    clips = game.sound_clips()
    assert clips.count("barcodeReader") == 1, clips
    assert sum(active(game, p) for p in prices) == 1

    tip = f"{CHECKOUT}/Scale/Dial/Needle/Picture/Tip"
    centre = game.position(f"{CHECKOUT}/Scale/Dial")
    empty = game.position(tip)
    assert empty[0] > centre[0], (empty, centre)
    item = goods[1]
    carry(game, item, f"{CHECKOUT}/Scale/Tray/Slot", frames=60)
    name = item.rsplit("/", 1)[-1]
    weight = game.fields(game.find(name=name)[0]["path"], "InteractableWeight")["weight"]
    full = game.position(tip)
    assert full[1] > empty[1] + 0.05, (empty, full, weight)
    assert "onScale" in game.sound_clips()
    carry(game, game.find(name=name)[0]["path"], "Indoor/Supermarket/Checkout/Apron", frames=60)
    game.ok("step", seconds=1)
    back = game.position(tip)
    assert abs(back[0] - empty[0]) < 0.02 and abs(back[1] - empty[1]) < 0.02, (empty, back)
    print("fixtures: reader and scale ok")


def drag_to(game, start, goal, moves=20):
    """Presses at start, moves in steps to goal and lets go there."""
    game.ok("press", x=start[0], y=start[1])
    game.ok("step", frames=1)
    for i in range(1, moves + 1):
        game.ok("move", x=start[0] + (goal[0] - start[0]) * i / moves, y=start[1] + (goal[1] - start[1]) * i / moves)
        game.ok("step", frames=1)
    game.ok("release", x=goal[0], y=goal[1])


def check_capsules(game):
    machine = f"{TOYS}/CapsuleMachine"
    game.drain("sounds")
    game.tap_object(machine)  # the empty capsule comes out first
    game.ok("step", seconds=0.8)
    game.tap_object(machine)
    clips = game.sound_clips()
    assert clips.count("GenericButton") == 2, clips
    game.ok("step", seconds=2)
    capsule = game.find(name="Capsule2")[0]["path"]
    assert capsule.startswith("Indoor/ToyStore/Interactables/"), capsule
    game.tap_object(f"{capsule}/TouchDetector")
    game.ok("step", frames=2)
    assert not game.inspect_path(capsule)["active"]
    duck = game.find(name="Duck")[0]["path"]
    assert duck == "Indoor/ToyStore/Interactables/Duck" and game.inspect_path(duck)["activeInHierarchy"], duck
    assert "OnSmoke" in game.sound_clips()
    print("fixtures: capsule ok")


def check_car_show(game):
    car = f"{TOYS}/Toys/Car"
    game.drain("sounds")
    start = game.screen(f"{car}/TouchDetector")
    # Over the floor at the front, right of the bin: what lies behind there stands higher than the
    # ray through the car. (Carried things pass in front of the toy maker without bumping, so the
    # car goes where the finger takes it and must be let go clear of the shelf.)
    x, y = game.screen("Indoor/ToyStore/Walls/Ramp")
    drag_to(game, start, (x + 230, y + 60))
    now = game.step_until("the car's show", lambda s: game.fields(game.find(name="Car", component="Car")[0]["path"],
                                                                  "Interactable")["isBusy"], 4)
    assert "policeCar" in game.sound_clips()
    print("fixtures: car show ok")


def check_vending(game):
    machine = f"{PARK}/VendingMachine"

    def bottles():
        # Wherever they are in the park: a pulled bottle joins the room.
        return [game.position(o["path"]) for o in game.find(component="InteractableCluster")
                if o["path"].startswith("Indoor/Park/") and o["path"].rsplit("/", 1)[-1].startswith("Bottle")]

    inside = bottles()
    assert len(inside) == 6 and all(near(p, inside[0], 1e-3) for p in inside), inside
    assert not active(game, f"{machine}/TrayFrame/Lying")
    game.drain("sounds")
    game.tap_object(f"{machine}/TouchArea")
    assert "vendingMachineHit" in game.sound_clips()
    assert active(game, f"{machine}/TrayFrame/Lying")
    game.ok("step", seconds=1.2)
    x, y = game.touch_point(f"{machine}/TouchArea")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    for i in range(1, 21):
        game.ok("move", x=x + 300 * i / 20, y=y - 30 * i / 20)
        game.ok("step", frames=1)
    out = [p for p in bottles() if not near(p, inside[0], 0.5)]
    assert len(out) == 1, ("one real bottle comes out with the finger", out)
    assert not active(game, f"{machine}/TrayFrame/Lying")
    game.ok("release", x=x + 300, y=y - 30)
    game.ok("step", seconds=1)
    print("fixtures: vending ok")


def check_ride_and_rocker(game):
    ride = f"{PARK}/ParkRide"
    daughter = game.find(name="Daughter", component="Character")[0]["path"]
    assert not game.fields(ride, "Ride")["isRideOn"]
    carry(game, daughter, f"{ride}/Center/Plane0", frames=70)
    assert game.fields(f"{ride}/Center/Plane0", "Ride_Plane")["isCharacterOnPlane"], "the daughter sits in a plane"
    assert game.fields(ride, "Ride")["isRideOn"]
    rider = game.find(name="Daughter", component="Character")[0]["path"]
    seen = [game.position(rider)]
    for _ in range(4):
        game.ok("step", seconds=0.5)
        seen.append(game.position(rider))
    spread = max(p[0] for p in seen) - min(p[0] for p in seen)
    assert spread > 0.3, ("the rider goes round with the ride", seen)

    rocker = f"{PARK}/Rocker"
    baby = game.find(name="Baby", component="Character")[0]["path"]
    carry(game, baby, rocker, frames=70)
    rider = game.find(name="Baby", component="Character")[0]["path"]
    assert rider.startswith(rocker), rider
    xs = []
    for _ in range(30):
        game.ok("step", frames=2)
        xs.append(game.position(rider)[0])
    assert max(xs) - min(xs) > 0.05, ("the horse rocks its rider", xs)
    print("fixtures: ride and rocker ok")


def main():
    binary = binary_from_argv()
    with Game(binary, "--headless", "--seed", "5") as game:
        game.start_playing()
        visit(game, "Supermarket", 0)
        check_payment(game)
        check_reader_and_scale(game)
        visit(game, "ToyStore", 5)
        check_capsules(game)
        check_car_show(game)
        visit(game, "Park", 7)
        check_vending(game)
        check_ride_and_rocker(game)
    print("fixtures: ok")


if __name__ == "__main__":
    main()
