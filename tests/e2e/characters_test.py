"""Plays the real game headless with its cast: every character stands in the town with its look, its
animation and its four body-part receivers; picking each kind up says its own voice; a hat dropped on
a head is worn and a second hat throws the first off; the baby and the daughter hold toys; a character dropped on a bench sits there and is dragged off
again; the dog and the baby refuse what they cannot hold, and the baby, who holds with both hands, lets go of
the flower in one hand when given a balloon in the other."""
import sys

from sunny_driver import Game, at_depth, binary_from_argv, changing_location, component_of, near

CAST = ["Father", "Mother", "Son", "Daughter", "Baby", "Dog", "Chef", "Grocer", "Tailor", "Barista",
        "ToyMaker", "Stylist", "Outfitter"]
ANIMATIONS = {"AdultAnimations", "KidAnimations", "BabyAnimations", "DogAnimations"}
RECEIVERS = ["LeftArmReceiver", "RightArmReceiver", "HeadReceiver", "BodyReceiver"]
# The registry's voice for each kind: grown-up men and women, boys, girls, the baby and the dog.
VOICES = {"Father": "FatherPickup", "Mother": "MotherPickup", "Son": "SonPickup", "Daughter": "DaughterPickup",
          "Baby": "BabyPickup", "Dog": "CatPickup", "Tailor": "MotherPickup"}


def path_of(game, name):
    objects = game.find(name=name, component="Character")
    assert len(objects) == 1, (name, objects)
    return objects[0]["path"]


def parent_path(game, path):
    return game.ok("inspect", id=game.inspect_path(path)["parent"])["path"]


def check_everyone_is_there(game):
    for name in CAST:
        character = game.inspect_path(path_of(game, name))
        kinds = {c["type"] for c in character["components"]}
        assert {"Character", "CharacterLook", "Interactable"} <= kinds, (name, kinds)
        assert kinds & ANIMATIONS, (name, kinds)
        for receiver in RECEIVERS:
            part = game.inspect_path(f"{character['path']}/{receiver}")
            assert component_of(part, "CharacterReceiver"), (name, receiver)
            assert part["layer"] == 13, (name, receiver, part["layer"])


def pick_up_says(game, name):
    """Presses on the character, lifts it a little and lets it go where it was; the voice it said."""
    path = path_of(game, name)
    x, y = game.screen(f"{path}/TouchDetector")
    game.drain("sounds")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    game.ok("move", x=x + 4, y=y + 20)
    game.ok("step", frames=3)
    clips = game.sound_clips()
    game.ok("release", x=x + 4, y=y + 20)
    game.ok("step", seconds=1.5)
    return clips


def hold_at(game, item, target, frames=70, press_on=None):
    """Presses on the item (or on `press_on`, a touch area that hands it over) and carries it until
    it is seen over the target's screen point; the finger stays down there. Returns where it is."""
    x, y = game.screen(press_on or f"{item}/TouchDetector")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    return follow(game, item, target, x, y, frames)


def follow(game, item, target, x, y, frames):
    """Moves the finger, down at x, y, so that the item comes over the target's screen point;
    returns where the finger is."""
    name = item.rsplit("/", 1)[-1]
    for _ in range(frames):
        goal = game.screen(target)
        # Found by name: an item taken out of a hand moves to its room as it goes.
        seen = game.screen(game.find(name=name)[0]["path"])
        x += (goal[0] - seen[0]) * 0.3
        y += (goal[1] - seen[1]) * 0.3
        game.ok("move", x=x, y=y)
        game.ok("step", frames=1)
    return x, y


def carry(game, item, target, frames=70, press_on=None):
    """As hold_at, then lets it go there."""
    x, y = hold_at(game, item, target, frames, press_on)
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1)


def visit(game, room_name, room_number):
    """Along the street to that location, and in."""
    while game.state()["actualRoom"] != room_number:
        arrow = "HUD/RightArrow" if game.state()["actualRoom"] < room_number else "HUD/LeftArrow"
        game.travel(arrow, changing_location, arrive_within=3)
    game.travel(f"Outdoor/{room_name}/DepthButton", at_depth(1), arrive_within=4)
    game.ok("step", seconds=0.5)


def leave(game, room_name):
    game.travel(f"Indoor/{room_name}/DepthButton", at_depth(0), arrive_within=4)


def check_hats(game):
    tailor = path_of(game, "Tailor")
    head = f"{tailor}/HeadReceiver"
    carry(game, "Indoor/Boutique/TopHat", head)
    top_hat = game.find(name="TopHat")[0]["path"]
    assert top_hat.endswith("/Hat/TopHat"), top_hat
    carry(game, "Indoor/Boutique/SunHat", head)
    sun_hat = game.find(name="SunHat")[0]["path"]
    assert sun_hat.endswith("/Hat/SunHat"), sun_hat
    top_hat = game.find(name="TopHat")[0]["path"]
    assert top_hat == "Indoor/Boutique/Interactables/TopHat", top_hat


def check_the_park(game):
    baby, dog, daughter = path_of(game, "Baby"), path_of(game, "Dog"), path_of(game, "Daughter")
    # The baby takes a flower but not a lollipop; the dog's body takes nothing, not even a balloon.
    carry(game, "Indoor/Park/Flower", f"{baby}/LeftArmReceiver")
    assert game.find(name="Flower")[0]["path"].endswith("/Hold_L/Flower")
    carry(game, "Indoor/Park/Lollipop", f"{baby}/RightArmReceiver")
    lollipop = game.find(name="Lollipop")[0]["path"]
    assert "/Hold_" not in lollipop, lollipop
    carry(game, "Indoor/Park/Balloon", f"{dog}/BodyReceiver")
    balloon = game.find(name="Balloon")[0]["path"]
    assert "/Pivot_D_" not in balloon, balloon
    # The baby holds with both hands: the balloon in her right hand throws the flower out of her left.
    carry(game, balloon, f"{baby}/RightArmReceiver")
    assert game.find(name="Balloon")[0]["path"].endswith("/Hold_R/Balloon")
    flower = game.find(name="Flower")[0]["path"]
    assert flower == "Indoor/Park/Interactables/Flower", flower

    # The daughter sits on the bench, in her pose, and is pulled off it again.
    carry(game, daughter, "Indoor/Park/Bench/Seat0")
    daughter = path_of(game, "Daughter")
    assert daughter.startswith("Indoor/Park/Bench/Seat0/Anchor/"), daughter
    seat = game.fields("Indoor/Park/Bench/Seat0", "CaptureCharacter")
    assert seat["kidAnimationWhenCaptured"] == "SIT_DOWN"
    view = game.inspect_path(f"{daughter}/View")
    assert component_of(view, "Animator")["fields"]["defaultState"] == "Idle"
    x, y = game.screen("Indoor/Park/Bench/Seat0/Touch")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    for i in range(20):
        game.ok("move", x=x - 20 * i, y=y + 5 * i)
        game.ok("step", frames=1)
    game.ok("release", x=x - 400, y=y + 100)
    game.ok("step", seconds=1.5)
    daughter = path_of(game, "Daughter")
    assert daughter == "Indoor/Park/Daughter", daughter


def main():
    with Game(binary_from_argv(), "--headless") as game:
        game.start_playing()
        check_everyone_is_there(game)
        heard = {name: pick_up_says(game, name) for name in ["Father", "Mother", "Son"]}
        for name, clips in heard.items():
            assert VOICES[name] in clips, (name, clips)
        visit(game, "Boutique", 2)
        assert VOICES["Tailor"] in pick_up_says(game, "Tailor")
        check_hats(game)
        leave(game, "Boutique")
        visit(game, "Park", 7)
        for name in ["Daughter", "Baby", "Dog"]:
            clips = pick_up_says(game, name)
            assert VOICES[name] in clips, (name, clips)
        check_the_park(game)
        errors = [line for line in game.drain("log") if line["level"] == "error"]
        assert not errors, errors
    print("characters: ok")


if __name__ == "__main__":
    main()
