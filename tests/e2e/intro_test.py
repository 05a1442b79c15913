"""The title and the first minute on the real game: the title pops in over the street while a passer-by
strolls behind it; the first Play flies the camera down to the café between letterbox bars while one parent
walks out through the swinging doors; play begins half a second after the bars close; Home and Play again go
straight back to play."""
from sunny_driver import Game, binary_from_argv, is_playing, near

TITLE = "HUD/Title"


def width(game, path):
    """On-screen width of a piece's rect, which follows its scale."""
    left, _, right, _ = game.inspect_path(path)["touch"]
    return right - left


def walker(game):
    """The passer-by on screen, if any."""
    for path in ["Pedestrians/MalePedestrian", "Pedestrians/FemalePedestrian"]:
        found = game.find(path=path, active=True)
        if found:
            return path
    return None


def title_and_passers_by(game):
    game.step_until("the title", lambda s: s["gameState"] == "GameTitle", 6)
    game.ok("step", seconds=0.1)
    assert width(game, f"{TITLE}/Logo/Word1") < 40, "it pops in from nothing"
    game.ok("step", seconds=1.5)
    assert width(game, f"{TITLE}/Logo/Word1") > 700
    ratio = width(game, f"{TITLE}/Logo/Bags/Bag2") / width(game, f"{TITLE}/Logo/Bags/Bag1")
    assert abs(ratio - 0.76) < 0.01, ratio
    # One passer-by at a time, walking along the pavement behind the title.
    seen = set()
    for _ in range(12):
        path = walker(game)
        if path:
            seen.add(path)
            first = game.position(path)
            game.ok("step", seconds=0.5)
            if walker(game) == path:
                assert game.position(path)[0] != first[0], "it walks"
        game.ok("step", seconds=0.5)
    assert seen, "nobody walked behind the title"


def first_play(game):
    family = {name: game.find(name=name, component="Character")[0]["path"] for name in ["Father", "Mother"]}
    game.tap_object(f"{TITLE}/PlayButton")
    game.step_until("the introduction", lambda s: s["gameState"] == "Intro", 1)
    assert game.find(path="HUD/GameIntroGroup/UpperBar", active=True), "letterbox bars frame the flight"
    game.ok("step", seconds=3.2)
    walked = [n for n, p in family.items() if game.find(path=p) and abs(game.position(p)[0] - 1.4) < 1e-3]
    assert walked, family
    playing = game.step_until("play", is_playing, 4)
    assert 6.3 <= playing["time"] - game_time_at_tap[0] <= 7.0, playing
    # Landed in the play pose over the café, where the grid's travel also puts it.
    assert near(game.position("MainCamera"), [0, 5, -17.2], 1e-3), game.position("MainCamera")
    # The passers-by are gone for good.
    game.ok("step", seconds=4)
    assert walker(game) is None


game_time_at_tap = [0]


def home_and_play_again(game):
    game.tap_object("HUD/MenuButton/HomeButton")
    game.step_until("the title again", lambda s: s["gameState"] == "GameTitle", 2)
    game.ok("step", seconds=1.5)
    assert walker(game) is None, "no passer-by comes back"
    game.tap_object(f"{TITLE}/PlayButton")
    game.step_until("straight to play", is_playing, 1)


def main():
    with Game(binary_from_argv(), "--headless", "--seed", "6") as game:
        title_and_passers_by(game)
        game_time_at_tap[0] = game.state()["time"]
        first_play(game)
        home_and_play_again(game)
    print("intro: ok")


if __name__ == "__main__":
    main()
