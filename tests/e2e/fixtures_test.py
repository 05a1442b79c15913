"""Plays the real game headless with the fixtures of the shops and the park: a note from the ATM
dropped at the till is paid in while the grocer says thank you; an article carried over the barcode
reader beeps once and shows a price; the scale's needle follows what lies on its tray."""
import sys

from characters_test import carry, visit
from sunny_driver import Game, binary_from_argv, component_of

CHECKOUT = "Indoor/Supermarket/Checkout"


def active(game, path):
    return game.inspect_path(path)["active"]


def parent_path(game, path):
    return game.ok("inspect", id=game.inspect_path(path)["parent"])["path"]


def hover(game, item, target, frames=40):
    """Carries the item over the target and holds it there, still pressed; returns the finger."""
    x, y = game.screen(f"{item}/TouchDetector")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    name = item.rsplit("/", 1)[-1]
    for _ in range(frames):
        goal = game.screen(target)
        seen = game.screen(game.find(name=name)[0]["path"])
        x += (goal[0] - seen[0]) * 0.3
        y += (goal[1] - seen[1]) * 0.3
        game.ok("move", x=x, y=y)
        game.ok("step", frames=1)
    return x, y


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
    x, y = hover(game, goods[0], f"{CHECKOUT}/Reader")
    game.ok("step", frames=20)
    clips = game.sound_clips()
    assert clips.count("barcodeReader") == 1, clips
    assert sum(active(game, p) for p in prices) == 1
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1)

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


def main():
    binary = binary_from_argv()
    with Game(binary, "--headless", "--seed", "5") as game:
        game.start_playing()
        visit(game, "Supermarket", 0)
        check_payment(game)
        check_reader_and_scale(game)
    print("fixtures: ok")


if __name__ == "__main__":
    main()
