"""Drives the demo scene headless through the game driver: find, inspect, press, drag, sounds, step."""
import sys

from sunny_driver import Game, binary_from_argv, component_of


def main():
    with Game(binary_from_argv(), "--headless", "--seed", "7", "--scene", "scenes/Demo") as game:
        game.ok("step", frames=5)
        sounds = game.drain("sounds")
        assert {"clip": "music_loop", "channel": "Street/Music", "loop": True} in sounds, sounds

        balloon = game.inspect_path("Street/Balloon")
        home = balloon["position"]
        x, y = balloon["screen"]
        toy = component_of(balloon, "DemoToy")
        assert toy["fields"]["tapClip"] == "sounds/tap", toy

        # A tap a little above the balloon's foot bounces it with its sound.
        game.press_and_release(x, y + 80)
        game.ok("step", frames=2)
        clips = game.sound_clips()
        assert clips == ["tap"], clips

        # A drag carries it away; letting go hops it home.
        game.ok("drag", path=[[x, y + 80], [x - 200, y + 150], [x - 400, y + 200]], seconds=0.5)
        moved = game.position("Street/Balloon")
        assert moved[0] < home[0] - 2, (moved, home)
        game.ok("step", seconds=1)
        back = game.position("Street/Balloon")
        assert all(abs(a - b) < 1e-3 for a, b in zip(back, home)), (back, home)
        assert game.sound_clips() == ["tap", "drop"]

        # The help button opens the popup and blurs the street.
        game.tap_object("Canvas/HelpButton")
        game.ok("step", frames=30)
        popup = game.find_one(path="Canvas/Popup", active=True)
        camera = game.ok("inspect", id=game.find_one(component="Camera", where={"isMain": True})["id"])
        assert camera["path"] == "StreetCamera"
        assert component_of(camera, "Camera")["fields"]["blur"] is True
        assert popup

        shot = game.ask("screenshot", file="/tmp/never.png")
        assert not shot["ok"] and "headless" in shot["error"], shot
        assert not game.ask("inspect", id=1)["ok"]
        assert game.state()["frame"] > 60
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
