"""Plays one event all the way through on the real game, headless: inside the café, where the father is
not, the dock is opened with its handle and shows him on his button; one finger pulls him up out of it
(his voice, a puff of smoke) and drops him by a chair, where he sits, posed and held by the seat; a
doughnut held at his face opens his mouth with his voice, and let go there it flies into his mouth while
he chews, and comes back on its table; after a trip into the kids' store and back he sits in the
same chair."""
import sys

from characters_test import follow, hold_at, leave, visit
from dock_test import (BUTTON, HANDLE, father, is_open, listed_in, open_with_the_handle, pull_him_up_into,
                       scroll_to_his_button)
from eating_test import sprite_of
from sunny_driver import Game, binary_from_argv, near

CAFE = "Indoor/Cafe"
CHAIR = f"{CAFE}/ChairLeft/Seat"
DONUT = f"{CAFE}/Furnishing/CakeTable/Donut"


def check_he_waits_on_his_button(game):
    # Seed 2 seats him on the terrace outside, so inside he can only come from the dock.
    assert "Father" not in listed_in(game, CAFE), listed_in(game, CAFE)
    assert father(game) == f"{BUTTON}/View/Father", father(game)
    assert scroll_to_his_button(game)


def pull_him_up_and_drop_him_by_the_chair(game):
    x, y = pull_him_up_into(game, CAFE)
    # The same finger, never lifted, carries him over the chair; aimed at its upper half, since a
    # finger let go low down over the open dock would put him back on his button.
    x, y = follow(game, father(game), f"{CHAIR}/Touch", x, y + 140, 60)
    game.drain("sounds")
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1)
    assert "OnCharacterCaptured" in game.sound_clips()


def check_he_sits(game):
    path = father(game)
    assert path == f"{CHAIR}/Anchor/Father", path
    assert "Father" in listed_in(game, CAFE), listed_in(game, CAFE)
    seat = game.fields(CHAIR, "CaptureCharacter")
    anchor = game.position(f"{CHAIR}/Anchor")
    pose = [a + b for a, b in zip(anchor, seat["adultPositionWhenCaptured"])]
    assert near(game.position(path), pose, 1e-3), (game.position(path), pose)
    # Held still by the seat: no falling, no catching what is dropped on him.
    body = game.fields(path, "RigidBody")
    assert body["isKinematic"] and not body["useGravity"], body
    assert not game.fields(path, "Character")["CanCatchInteractables"]
    # Only the seat's touch area picks him up now.
    assert not game.component(f"{path}/TouchDetector", "BoxCollider2D")["enabled"]
    assert game.component(f"{CHAIR}/Touch", "BoxCollider2D")["enabled"]


def face(game):
    """Which of his eyes show, and whether his mouth does."""
    head = f"{father(game)}/View/Pivot_Body/Pivot_Head"
    eyes = [e for e in ("Pivot_Eyes_Normal", "Eyes_Smile", "Eyes_Surprise")
            if game.inspect_path(f"{head}/{e}")["activeInHierarchy"]]
    return eyes, game.inspect_path(f"{head}/Mouth")["activeInHierarchy"]


def close_the_dock(game):
    # Open, it covers the foot of the screen and the cakes on their table with it.
    game.tap_object(HANDLE)
    game.ok("step", seconds=0.8)
    assert not is_open(game)


def feed_him_a_doughnut(game):
    path = father(game)
    home = game.position(DONUT)
    whole = sprite_of(game, DONUT)
    game.drain("sounds")
    x, y = hold_at(game, DONUT, f"{path}/HeadReceiver")
    assert "FatherOpenMouth" in game.sound_clips()
    game.drain("sounds")
    game.ok("release", x=x, y=y)
    mouth = game.position(f"{path}/View/Pivot_Body/Pivot_Head/MouthPoint")
    flight, pictures, busy, faces = [], [], [], []
    for frame in range(110):
        game.ok("step", frames=1)
        faces.append(face(game))
        if frame < 40:
            flight.append(game.position(f"{DONUT}/View"))
            busy.append(game.fields(DONUT, "Interactable")["isBusy"])
            picture = sprite_of(game, DONUT)
            if not pictures or pictures[-1] != picture:
                pictures.append(picture)
    clips = game.sound_clips()
    assert "CharacterEating" in clips, clips
    # Into his mouth, a little in front of it, while it is eaten in bites.
    goal = [mouth[0], mouth[1] + 0.2, mouth[2] - 0.35]
    assert any(near(p, goal, 0.05) for p in flight), (flight, goal)
    assert all(busy), busy
    assert pictures[:3] == [whole, "food/donut_bite1", "food/donut_bite2"], pictures
    # He chews smiling, his mouth opening and shutting, and looks as ever once it is down.
    chewing = faces[:80]
    assert all(eyes == ["Eyes_Smile"] for eyes, _ in chewing), chewing
    opened = sum(1 for (_, a), (_, b) in zip(chewing, chewing[1:]) if b and not a)
    assert opened >= 3, chewing
    assert faces[-1] == (["Pivot_Eyes_Normal"], False), faces[-1]
    game.ok("step", seconds=2)
    assert near(game.position(DONUT), home, 0.1), (game.position(DONUT), home)
    assert not game.fields(DONUT, "Interactable")["isBusy"]
    assert sprite_of(game, DONUT) == whole
    # He ate it sitting, and sits on.
    assert father(game) == f"{CHAIR}/Anchor/Father", father(game)


def main():
    with Game(binary_from_argv(), "--headless", "--size", "1280x720", "--seed", "2") as game:
        game.start_playing()
        assert father(game).startswith("Outdoor/Cafe/"), father(game)
        visit(game, "Cafe", 3)
        open_with_the_handle(game)
        check_he_waits_on_his_button(game)
        pull_him_up_and_drop_him_by_the_chair(game)
        check_he_sits(game)
        assert face(game) == (["Eyes_Smile"], True), face(game)
        close_the_dock(game)
        feed_him_a_doughnut(game)
        looked = face(game)
        # Out to the street, along to the kids' store, back and in again.
        leave(game, "Cafe")
        visit(game, "KidsStore", 4)
        leave(game, "KidsStore")
        visit(game, "Cafe", 3)
        check_he_sits(game)
        assert face(game) == looked, (face(game), looked)
        errors = [line for line in game.drain("log") if line["level"] == "error"]
        assert not errors, errors
    print("event road: ok")


if __name__ == "__main__":
    sys.exit(main())
