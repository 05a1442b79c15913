"""Launches the real game three times on one data folder: launches are counted, travel is reported to
the analytics sink, and a Spanish device chooses Spanish on its first run."""
import json
import os
import sys
import tempfile

from sunny_driver import Game, binary_from_argv

TITLE_AND_CURTAIN = 7  # seconds: the logo, the title, the curtain opening and the launch count


def launch(binary, data_dir, env=None):
    return Game(binary, "--headless", "--seed", "1", data_dir=data_dir, env=env)


def main():
    binary = binary_from_argv()
    data = tempfile.mkdtemp(prefix="sunny-launches-")
    for _ in range(3):
        with launch(binary, data) as game:
            game.ok("step", seconds=TITLE_AND_CURTAIN)
            prefs = game.ok("prefs")["prefs"]
    assert prefs["ApplicationSessions"] == 3, prefs
    assert prefs["LanguagePreference"] == "English", prefs

    with launch(binary, data) as game:
        game.ok("step", seconds=TITLE_AND_CURTAIN)
        game.tap_object("HUD/Title/PlayButton")
        game.ok("step", seconds=7)  # the first Play's flight down to the street
        game.tap_object("HUD/RightArrow")
        game.ok("step", seconds=1.5)
        assert game.state()["actualRoom"] == 4
    with open(os.path.join(data, "analytics.jsonl")) as f:
        events = [json.loads(line) for line in f]
    moves = [e for e in events if e["event"] == "TimeSpentInRoom"]
    assert len(moves) == 1 and moves[0]["data"]["Location"] == "3-Outdoor", events
    assert isinstance(moves[0]["data"]["TimeSpent"], float)

    spanish = tempfile.mkdtemp(prefix="sunny-es-")
    with launch(binary, spanish, env={"LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": "", "LANG": "es_ES.UTF-8"}) as game:
        game.ok("step", frames=2)
        assert game.ok("prefs")["prefs"]["LanguagePreference"] == "Spanish"
        assert game.state()["language"] == "Spanish"
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
