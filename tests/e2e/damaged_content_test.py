"""Runs the real game on content from --assets folders: the folder is read before the built-in
assets, a damaged logo clip costs only its animation, and a damaged game scene stops the game with
its file and line instead of leaving a title whose Play button does nothing."""
import os
import subprocess
import sys
import tempfile

from sunny_driver import DriverError, Game, binary_from_argv

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def folder_with(files):
    """A content folder holding {resource path: text}."""
    root = tempfile.mkdtemp(prefix="sunny-assets-")
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            f.write(text)
    return root


def check_the_folder_comes_first(binary):
    root = folder_with({"scenes/Tiny.scene": '{"objects": [{"name": "OnlyInTheFolder"}]}'})
    with Game(binary, "--headless", "--assets", root, "--scene", "scenes/Tiny") as game:
        game.ok("step", frames=1)
        assert game.find_one(path="OnlyInTheFolder")
    missing = subprocess.run([binary, "--headless", "--assets", os.path.join(root, "nowhere")],
                             capture_output=True, text=True, timeout=30)
    assert missing.returncode == 2 and "--assets takes a folder" in missing.stderr, missing


def check_a_damaged_logo_clip_still_reaches_the_title(binary):
    root = folder_with({"animations/IntroAnimation.anim": '{"name": "IntroAnimation",\n "loop": "yes"}'})
    clip = os.path.join(root, "animations", "IntroAnimation.anim")
    with tempfile.TemporaryFile("w+") as log:
        with Game(binary, "--headless", "--seed", "1", "--assets", root, stderr=log) as game:
            game.step_until("the title", lambda s: s["gameState"] == "GameTitle", 3)
        log.seek(0)
        errors = log.read()
    assert f"LogoIntro: \"states\" on Animator: {clip}:2: loop must be true or false" in errors, errors
    check = subprocess.run([binary, "--check", clip], capture_output=True, text=True, timeout=30)
    assert check.returncode == 1 and check.stdout == clip + ":2: loop must be true or false\n", check


def check_a_damaged_game_scene_stops_the_game_naming_its_line(binary):
    with open(os.path.join(SOURCE, "scenes", "Game.scene")) as f:
        lines = f.read().split("\n")
    damaged = next(i for i, line in enumerate(lines) if '"name": "MainCamera"' in line)
    lines[damaged] = lines[damaged].replace('"name"', '"colour": 1, "name"')
    root = folder_with({"scenes/Game.scene": "\n".join(lines)})
    where = f'{os.path.join(root, "scenes", "Game.scene")}:{damaged + 1}: MainCamera: unknown key "colour"'
    game = Game(binary, "--headless", "--seed", "1", "--assets", root)
    try:
        # The street is built behind the logo a slice a frame; it fails once built, before the title.
        for _ in range(300):
            game.ok("step", frames=1)
        raise AssertionError("the game played on without its street")
    except DriverError as stopped:
        assert where in str(stopped), stopped
    assert game.proc.wait(timeout=30) == 1


def main():
    binary = binary_from_argv()
    check_the_folder_comes_first(binary)
    check_a_damaged_logo_clip_still_reaches_the_title(binary)
    check_a_damaged_game_scene_stops_the_game_naming_its_line(binary)
    print("3 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
