"""Plays the dock on the real game, headless: opened with its handle in front of the kids' store, the
father, who waits at the cafe, shows on his button; one finger pulls him up out of it (his voice, a
puff of smoke) and carries him into the street; dropped back on the open dock he goes back onto his
button; a trip along the street closes the dock without a sound, and back at the cafe the mother, who
waited on her button meanwhile, stands where she stood before; the grocer, taken onto the dock before
anyone saw his shop, is behind his till when the child goes in."""
import sys

from sunny_driver import Game, at_depth, binary_from_argv, changing_location

DOCK = "MainCamera/CharacterDock"
HANDLE = f"{DOCK}/BottomAnchor/Slide/DockButton"
STRIP = f"{DOCK}/BottomAnchor/Slide/Frame/Strip"
LEFT_ARROW = f"{DOCK}/BottomAnchor/Slide/Frame/LeftArrow"
RIGHT_ARROW = f"{DOCK}/BottomAnchor/Slide/Frame/RightArrow"
BUTTON = f"{STRIP}/FatherButton"
STORE = "Outdoor/KidsStore"
CAST = 13


def father(game):
    return game.find_one(name="Father", component="Character")["path"]


def is_open(game):
    return game.fields(HANDLE, "CharacterSelectionDockSlider")["dockOpened"]


def listed_in(game, room):
    return [p.rsplit("/", 1)[-1] for p in game.fields(room, "RoomController")["RoomCharacters"] if p]


def button_on_screen(game):
    """Whether his face sits between the arrows, not pushed out at a side."""
    x = game.screen(f"{BUTTON}/View")[0]
    return game.screen(LEFT_ARROW)[0] < x < game.screen(RIGHT_ARROW)[0]


def scroll_to_his_button(game):
    """He is first in the row, out past the left arrow until the strip is scrolled his way; whether
    his face came between the arrows."""
    for _ in range(4):
        if button_on_screen(game):
            break
        game.tap_object(LEFT_ARROW)
        game.ok("step", seconds=0.6)
    return button_on_screen(game)


def pull_him_up(game):
    """Presses on his button and moves the finger straight up 140 pixels, still down: past 100 the
    finger holds the father himself. Returns where the finger went down."""
    x, y = game.touch_point(f"{BUTTON}/TouchDetector")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    for dy in range(20, 141, 20):
        game.ok("move", x=x, y=y + dy)
        game.ok("step", frames=1)
    return x, y


def open_with_the_handle(game):
    game.drain("sounds")
    game.tap_object(HANDLE)
    game.ok("step", seconds=0.8)
    assert is_open(game)
    assert "OpenWindow" in game.sound_clips()


def check_the_father_waits_on_his_button(game):
    assert father(game) == f"{BUTTON}/View/Father", father(game)
    shown = [o["path"] for o in game.find(component="CharacterSelectionButton", active=True)]
    # Everybody is somewhere else: the kids' store has no one in front of it.
    assert len(shown) == CAST, shown
    assert scroll_to_his_button(game)
    x0, y0, x1, y1 = game.inspect_path(f"{BUTTON}/TouchDetector")["touch"]
    face = game.screen(f"{BUTTON}/View/Father/HeadTouch")
    assert x0 < face[0] < x1 and 0 < face[1] < game.state()["screen"][1] * 0.25, (face, (x0, y0, x1, y1))
    # A tap on his face answers with a squash and a soft sound, and leaves him where he is.
    game.drain("sounds")
    game.tap_object(f"{BUTTON}/TouchDetector")
    game.ok("step", seconds=0.5)
    assert "OnTapSound" in game.sound_clips()
    assert father(game) == f"{BUTTON}/View/Father", father(game)


def check_the_dogs_face_is_on_its_slot(game):
    """The dog's head sits forward of its feet; on its button its face stands over the touch area's
    middle, as every other face does."""
    x0, _, x1, _ = game.inspect_path(f"{STRIP}/DogButton/TouchDetector")["touch"]
    face = game.screen(f"{STRIP}/DogButton/View/Dog/HeadTouch")[0]
    assert abs(face - (x0 + x1) / 2) < (x1 - x0) * 0.1, (face, x0, x1)


def pull_him_up_into(game, room):
    """Pulls him up out of his button into the room shown, checking his pick-up voice and the puff
    of smoke under the finger; returns where the finger went down, still pressed."""
    game.drain("sounds")
    x, y = pull_him_up(game)
    assert father(game) == f"{room}/Father", father(game)
    assert "FatherPickup" in game.sound_clips()
    puffs = [o["path"] for o in game.find(component="ParticleSystem", active=True) if "/Dust/" in o["path"]]
    assert any(near_point(game.screen(p), (x, y + 120), 80) for p in puffs), puffs
    return x, y


def pull_out_and_carry_into_the_street(game):
    x, y = pull_him_up_into(game, STORE)
    width, height = game.state()["screen"]
    # Then on with the same finger to the middle of the street.
    for step in range(1, 31):
        game.ok("move", x=x + (width / 2 - x) * step / 30, y=y + 140 + (height * 0.45 - y - 140) * step / 30)
        game.ok("step", frames=1)
    game.ok("release", x=width / 2, y=height * 0.45)
    game.ok("step", seconds=1.5)
    assert "Father" in listed_in(game, STORE), listed_in(game, STORE)
    assert game.fields(father(game), "Character")["ActualRoomNumber"] == 4
    assert not game.find(path=BUTTON, active=True)


def carry_him_onto_the_dock(game):
    """Carries the father from where he stands to the open dock, lets go there, and checks he went
    back onto his button."""
    x, y = game.touch_point(f"{father(game)}/TouchDetector")
    width, height = game.state()["screen"]
    goal_x, goal_y = width * 0.4, height * 0.06
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    for step in range(1, 41):
        game.ok("move", x=x + (goal_x - x) * step / 40, y=y + (goal_y - y) * step / 40)
        game.ok("step", frames=1)
    game.ok("release", x=goal_x, y=goal_y)
    game.ok("step", seconds=1)
    assert father(game) == f"{BUTTON}/View/Father", father(game)


def drop_back_on_the_dock(game):
    game.drain("sounds")
    carry_him_onto_the_dock(game)
    assert "CloseWindow" in game.sound_clips()
    assert "Father" not in listed_in(game, STORE)
    assert game.find(path=BUTTON, active=True)


def travel_closes_it_silently(game, mother_stood_at):
    assert game.find_one(name="Mother", component="Character")["path"].endswith("/MotherButton/View/Mother")
    game.drain("sounds")
    game.travel("HUD/LeftArrow", changing_location, arrive_within=3)
    assert not is_open(game)
    assert "ParentalGateWrongButton" not in game.sound_clips()
    # The cafe takes back the people it lists, each to where it stood.
    mother = game.find_one(name="Mother", component="Character")["path"]
    assert mother == "Outdoor/Cafe/Mother", mother
    assert all(abs(a - b) < 1e-3 for a, b in zip(game.position(mother), mother_stood_at))


def the_grocer_takes_his_seat_in_his_shop(game):
    assert game.find_one(name="Grocer", component="Character")["path"].endswith("/GrocerButton/View/Grocer")
    game.go_to_room(0)
    game.travel("Outdoor/Supermarket/DepthButton", at_depth(1), arrive_within=4)
    grocer = game.find_one(name="Grocer", component="Character")["path"]
    assert grocer.startswith("Indoor/Supermarket/Checkout/CashierPlace/Anchor/"), grocer


def near_point(a, b, tolerance):
    return abs(a[0] - b[0]) <= tolerance and abs(a[1] - b[1]) <= tolerance


def main():
    # A seed whose first Play leaves the mother standing in front of the café.
    with Game(binary_from_argv(), "--headless", "--size", "1280x720", "--seed", "2") as game:
        game.start_playing()
        game.travel("HUD/RightArrow", changing_location, arrive_within=3)
        assert game.state()["actualRoom"] == 4
        mother_stood_at = game.position("Outdoor/Cafe/Mother")
        open_with_the_handle(game)
        check_the_dogs_face_is_on_its_slot(game)
        check_the_father_waits_on_his_button(game)
        pull_out_and_carry_into_the_street(game)
        drop_back_on_the_dock(game)
        travel_closes_it_silently(game, mother_stood_at)
        the_grocer_takes_his_seat_in_his_shop(game)
        errors = [line for line in game.drain("log") if line["level"] == "error"]
        assert not errors, errors
    print("dock: ok")


if __name__ == "__main__":
    sys.exit(main())
