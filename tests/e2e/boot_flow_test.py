"""Plays the real boot and game scenes headless: the sun logo, the title, Play, a step along the street,
in and out of a shop, and the back key from play to the title and on to the quit question."""
import sys

from sunny_driver import Game, at_depth, binary_from_argv


def camera_position(game):
    # The camera is a root object, so its world position is its local one.
    return game.position("MainCamera")


def check_logo_hands_over_to_title(game):
    game.ok("step", seconds=0.5)
    assert game.state()["gameState"] == "Intro", game.state()
    assert game.find_one(path="LogoIntro", active=True)
    assert not any(s["channel"] == "SFX_CHANNEL" for s in game.drain("sounds"))

    # The logo waits a second, then its clip runs about 2.5 s and ends in the title.
    title = game.step_until("the title", lambda s: s["gameState"] == "GameTitle", 5)
    assert 3.2 <= title["time"] <= 4.2, title
    assert game.find(path="LogoIntro", active=True) == []
    # The jingle, named by whichever registry field shares its clip.
    sounds = game.drain("sounds")
    assert [s["channel"] for s in sounds].count("SFX_CHANNEL") == 1, sounds

    # The game scene came alive behind the logo: the title pose high over the open-fronted cafe (the first
    # Play flies down to the play pose), title showing.
    game.ok("step", seconds=1)
    assert game.state()["actualRoom"] == 3 and game.state()["actualDepth"] == 0
    x, y, z = camera_position(game)
    assert abs(x) < 1e-3 and abs(y - 8.5) < 1e-3 and abs(z + 14.5) < 1e-3, (x, y, z)
    assert game.find_one(path="HUD/Title", active=True)

    # The curtain covered all of this; it opens two seconds after the title, in 0.8 s.
    assert game.find(path="UserInterface/Curtain/RootGroup", active=True)
    game.ok("step", seconds=2)
    assert not game.find(path="UserInterface/Curtain/RootGroup", active=True)
    assert game.state()["colorIndex"] == 0


def check_play_starts_after_the_bars(game):
    game.tap_object("HUD/Title/PlayButton")
    playing, seen = game.step_until("play", lambda s: s["gameState"] == "Playing", 8, keep_states=True)
    states = [s["gameState"] for s in seen]
    # The first Play runs the in-game introduction (the camera's flight), whose bars close before play begins.
    assert "Intro" in states and states.index("Intro") < len(states) - 1, states
    assert playing["showingBlurCount"] == 0, playing
    assert game.find(path="HUD/Title", active=True) == []


def check_right_arrow_glides_to_the_next_location(game):
    game.ok("step", seconds=0.5)
    game.drain("messages")
    game.tap_object("HUD/RightArrow")
    moving = game.step_until("the move to room 4", lambda s: s["actualRoom"] == 4, 1)
    assert moving["gameState"] == "Paused" and moving["isChangingLocation"], moving
    start_x = camera_position(game)[0]
    assert start_x < 0.1, start_x

    game.ok("step", frames=56)
    assert 0.1 < camera_position(game)[0] < 13.99, camera_position(game)
    game.ok("step", frames=6)
    x, _, z = camera_position(game)
    assert abs(x - 14) < 1e-3 and abs(z + 17.2) < 1e-3, (x, z)
    arrived = game.state()
    assert arrived["gameState"] == "Playing" and not arrived["isChangingLocation"], arrived
    assert game.drain("messages") == [50001, 50002]


def check_depth_buttons_go_in_and_out(game):
    game.ok("step", seconds=1)
    game.drain("sounds")
    game.tap_object("Outdoor/KidsStore/DepthButton")
    going_in = game.step_until("going in", lambda s: s["actualDepth"] == 1, 1)
    assert going_in["gameState"] == "Paused", going_in
    game.step_until("arriving inside", lambda s: s["gameState"] == "Playing", 2)
    assert abs(camera_position(game)[2] + 9.7) < 1e-3, camera_position(game)
    # Indoors only the kids' store's inside is on.
    assert game.find_one(path="Indoor/KidsStore", active=True)
    assert game.find(path="Outdoor/KidsStore", active=True) == []
    clips = [(s["clip"], s["channel"]) for s in game.drain("sounds")]
    assert ("ChangeRoom", "SFX_CHANNEL") in clips and ("enterStore", "SFX_CHANNEL") in clips, clips
    game.ok("step", seconds=1)  # the music mix takes two seconds: full music, no ambiance inside
    mix = game.state()
    assert abs(mix["musicVolume"] - 1) < 1e-3 and abs(mix["ambianceVolume"]) < 1e-3, mix

    game.ok("step", seconds=1)
    back_out = game.travel("Indoor/KidsStore/DepthButton", at_depth(0))
    assert back_out["actualRoom"] == 4, back_out
    assert abs(camera_position(game)[2] + 17.2) < 1e-3, camera_position(game)
    assert ("closeStoreDoor", "SFX_CHANNEL") in [(s["clip"], s["channel"]) for s in game.drain("sounds")]
    game.ok("step", seconds=1)
    mix = game.state()
    assert abs(mix["musicVolume"] - 0.5) < 1e-3 and abs(mix["ambianceVolume"] - 0.3) < 1e-3, mix


def check_back_key_goes_to_title_then_asks_to_quit(game):
    game.ok("step", seconds=1)
    game.ok("key", key="back")
    game.ok("step", frames=2)
    assert game.state()["gameState"] == "GameTitle", game.state()
    assert game.state()["actualPopup"] is None, game.state()
    assert game.find_one(path="HUD/Title", active=True)

    game.ok("key", key="back")
    game.ok("step", seconds=0.5)
    assert game.state()["actualPopup"] == "InfoWindow", game.state()
    title = game.fields("UserInterface/InfoWindow/Title", "UiText")["text"]
    assert title == "Leaving so soon?", title

    # The left button keeps the child in the game.
    game.tap_object("UserInterface/InfoWindow/NeutralButton")
    game.ok("step", seconds=1)
    assert game.state()["actualPopup"] is None, game.state()
    assert game.proc.poll() is None


def main():
    with Game(binary_from_argv(), "--headless", "--seed", "3", "--scene", "scenes/Boot") as game:
        check_logo_hands_over_to_title(game)
        check_play_starts_after_the_bars(game)
        check_right_arrow_glides_to_the_next_location(game)
        check_depth_buttons_go_in_and_out(game)
        check_back_key_goes_to_title_then_asks_to_quit(game)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
