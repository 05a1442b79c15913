"""Plays the street headless: the toy train running behind the houses, the colliders of a location that was
left, litter showing up in front of the supermarket after some arrivals, litter thrown in a bin, and litter
dropped on the park's fountain thrown back out."""
import math
import sys

from sunny_driver import DriverError, Game, at_depth, binary_from_argv, in_room

LITTER = [f"Outdoor/Supermarket/Litter{i}" for i in range(3)]
SPOTS = [f"Litter/SupermarketFront/Spot{i}" for i in range(3)]
PARK_LITTER = [f"Indoor/Park/Litter{i}" for i in range(2)]


def collider_enabled(game, path):
    return game.component(path, "BoxCollider")["enabled"]


def lying_litter(game, pieces=LITTER):
    return [p for p in pieces if game.find(path=p, active=True)]


def check_train_runs_behind_the_street(game):
    # The first run goes left from x 40 along the ground far behind the frontages.
    x0, y, z = game.position("Environment/Train")
    game.ok("step", seconds=1)
    x1 = game.position("Environment/Train")[0]
    assert abs(y - 0.5) < 1e-3 and abs(z - 14) < 1e-3, (y, z)
    assert 4 < x0 - x1 < 6, (x0, x1)  # 106 units in 22 s
    # Running left, the engine leads and the carriages trail on its right.
    carriage = game.position("Environment/Train/View/CarriageA")
    assert carriage[0] > x1 + 2, (carriage, x1)
    # The drive bar circles the point between the big wheels, lifted with the enlarged picture.
    wheels = game.position("Environment/Train/View/Engine/Wheels")
    bar = game.position("Environment/Train/View/Engine/Wheels/Bar")
    radius = math.dist(bar, [wheels[0], wheels[1] + 0.4 * 1.6, wheels[2]])
    assert abs(radius - 0.2 * 1.6) < 0.02, (bar, wheels)
    assert bar[1] > 4, bar  # up on the hills, not hidden behind the houses


def check_colliders_of_the_location_left_go_off(game):
    walls = ["Walls/Front", "Walls/Left", "Walls/Right", "Bin"]
    assert all(collider_enabled(game, f"Outdoor/Supermarket/{w}") for w in walls)
    game.tap_object("HUD/RightArrow")
    game.step_until("the move to room 1", lambda s: s["actualRoom"] == 1, 1)
    game.ok("step", frames=1)
    # At the start of the move, while the supermarket is still on screen.
    assert game.find_one(path="Outdoor/Supermarket", active=True)
    assert not any(collider_enabled(game, f"Outdoor/Supermarket/{w}") for w in walls)
    assert all(collider_enabled(game, f"Outdoor/Restaurant/{w}") for w in walls)
    # The ground stays solid under whatever lies on it while the camera glides away.
    assert collider_enabled(game, "Outdoor/Supermarket/Walls/Pavement")
    game.step_until("arriving at room 1", lambda s: s["gameState"] == "Playing", 2)


def check_litter_shows_up_after_some_arrivals(game):
    # The arrivals on the way here from the starting place had their chances too.
    for _ in range(20):  # one chance in four per arrival
        game.travel("HUD/LeftArrow", in_room(0))
        if lying_litter(game):
            break
        game.travel("HUD/RightArrow", in_room(1))
    [piece] = lying_litter(game)
    game.ok("step", seconds=1.5)
    x, y, z = game.position(piece)
    spots = [game.position(s) for s in SPOTS]
    assert any(abs(x - sx) < 0.05 for sx, _, _ in spots), (x, spots)
    # At rest on the pavement; the street's ground lies at y = -3.
    assert -2.9 < y < -2.6 and -8 < z < -6.4, (x, y, z)

    # More arrivals never bring a second piece while one lies there, and it stays where it fell.
    for _ in range(4):
        game.travel("HUD/RightArrow", in_room(1))
        game.travel("HUD/LeftArrow", in_room(0))
    assert lying_litter(game) == [piece]
    assert math.dist(game.position(piece), [x, y, z]) < 0.05, (game.position(piece), (x, y, z))
    return piece


def drag(game, start, end, frames=24):
    (x0, y0), (x1, y1) = start, end
    game.ok("press", x=x0, y=y0)
    game.ok("step", frames=1)
    for i in range(1, frames + 1):
        t = i / frames
        game.ok("move", x=x0 + (x1 - x0) * t, y=y0 + (y1 - y0) * t)
        game.ok("step", frames=1)
    game.ok("step", frames=10)


def check_litter_thrown_in_the_bin_is_gone_for_good(game, piece):
    game.drain("sounds")
    lid_x, lid_y = game.screen("Outdoor/Supermarket/Bin/Lid")
    # The carried thing rides above the fingertip, so the finger stops below the lid.
    drag(game, game.screen(piece), (lid_x + 40, lid_y - 60))
    opened = game.sound_clips()
    assert "openMetalicBin" in opened and "closeMetalicBin" not in opened, opened
    game.ok("release", x=lid_x + 40, y=lid_y - 60)
    game.ok("step", frames=2)
    closed = game.sound_clips()
    assert "closeMetalicBin" in closed, closed
    assert lying_litter(game) == []

    # Gone for good: no growing back, and no sign of it on later arrivals until a new piece is drawn.
    game.ok("step", seconds=3)
    assert lying_litter(game) == []
    for _ in range(20):
        game.travel("HUD/RightArrow", in_room(1))
        game.travel("HUD/LeftArrow", in_room(0))
        if lying_litter(game):
            break
    assert len(lying_litter(game)) == 1, "a later arrival brings a new piece once the last one is thrown away"


def check_the_fountain_throws_litter_back_out(game):
    for room in range(1, 8):
        game.travel("HUD/RightArrow", in_room(room))
    for _ in range(20):
        game.travel("Outdoor/Park/DepthButton", at_depth(1))
        if lying_litter(game, PARK_LITTER):
            break
        game.travel("Indoor/Park/DepthButton", at_depth(0))
    [piece] = lying_litter(game, PARK_LITTER)
    game.ok("step", seconds=1.5)
    fountain_x = game.position("Indoor/Park/Fountain")[0]
    x, y = game.screen("Indoor/Park/Fountain")
    game.drain("sounds")
    drag(game, game.screen(piece), (x, y + 60))
    game.ok("release", x=x, y=y + 60)
    game.ok("step", seconds=3)
    # Refused and thrown clear of the basin to the right, where it lies on the floor to be picked up again.
    assert lying_litter(game, PARK_LITTER) == [piece]
    px, py, pz = game.position(piece)
    assert px > fountain_x + 1.4 and abs(py - 1.275) < 0.05 and -3.5 < pz < -0.5, (px, py, pz, fountain_x)
    assert not any("Bin" in s["clip"] for s in game.drain("sounds"))

    # The park's own bin takes it.
    lid_x, lid_y = game.screen("Indoor/Park/Bin/Lid")
    drag(game, game.screen(piece), (lid_x + 40, lid_y - 60))
    game.ok("release", x=lid_x + 40, y=lid_y - 60)
    game.ok("step", frames=2)
    sounds = game.sound_clips()
    assert "openMetalicBin" in sounds and "closeMetalicBin" in sounds, sounds
    assert lying_litter(game, PARK_LITTER) == []


def check_later_runs_face_the_way_they_go(game):
    # Later runs start from either end at random; the engine leads both ways.
    seen = set()
    for _ in range(600):
        x0 = game.position("Environment/Train")[0]
        game.ok("step", seconds=0.5)
        x1 = game.position("Environment/Train")[0]
        if not (-63 < x0 < 79 and -63 < x1 < 79):
            continue  # at an end: arriving, waiting or about to leave
        assert abs(abs(x1 - x0) - 148 / 30 / 2) < 0.05, (x0, x1)
        going = 1 if x1 > x0 else -1
        carriage = game.position("Environment/Train/View/CarriageA")[0]
        assert (x1 - carriage) * going > 2, (x1, carriage, going)
        seen.add(going)
        if len(seen) == 2:
            return
    raise DriverError(f"the train ran only {seen}")


def main():
    with Game(binary_from_argv(), "--headless", "--seed", "7", "--scene", "scenes/Boot") as game:
        game.start_playing(curtain_seconds=3.5)
        check_train_runs_behind_the_street(game)
        game.go_to_room(0)
        check_colliders_of_the_location_left_go_off(game)
        piece = check_litter_shows_up_after_some_arrivals(game)
        check_litter_thrown_in_the_bin_is_gone_for_good(game, piece)
        check_the_fountain_throws_litter_back_out(game)
        check_later_runs_face_the_way_they_go(game)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
