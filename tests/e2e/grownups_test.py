"""The grown-ups' side on the real game: the menu button opens the parental gate, a wrong lock starts
the count again, the right lock opens the parents' menu, whose switches and language answer at once and
whose links open only after the gate; the rate prompt on its launch sends five stars to the store page
behind the gate; the analytics file holds the events of all of it."""
import json
import os
import sys
import tempfile

from sunny_driver import Game, binary_from_argv

LOCKS = {"Pink": "PinkLock", "Yellow": "YellowLock", "Green": "GreenLock"}
GATE = "UserInterface/ParentalGate"
MENU = "UserInterface/ParentalControlLandscape"
RATE = "UserInterface/RateThisApp"


def gate_challenge(game):
    return game.step_until("the gate's challenge", lambda s: s.get("parentalGate"), 1)["parentalGate"]


def tap_lock(game, color, times=1):
    for _ in range(times):
        game.press_and_release(*game.screen(f"{GATE}/{LOCKS[color]}"))
        game.ok("step", frames=2)


def pass_gate(game):
    challenge = gate_challenge(game)
    tap_lock(game, challenge["color"], challenge["taps"])
    return challenge


def wrong_color(color):
    return next(c for c in LOCKS if c != color)


def tap(game, path):
    game.press_and_release(*game.screen(path))
    game.ok("step", frames=2)


def events(data_dir):
    with open(os.path.join(data_dir, "analytics.jsonl")) as f:
        return [json.loads(line) for line in f]


def parents_menu(binary):
    with Game(binary, "--headless", "--seed", "4", "--platform", "android") as game:
        game.start_playing()
        game.drain("urls")
        tap(game, "HUD/MenuButton/ParentsButton")
        challenge = gate_challenge(game)
        assert game.state()["actualPopup"] == "ParentalGate"
        instruction = game.fields(f"{GATE}/Instruction", "UiText")["text"]
        assert f"<color=#9f6cfa>{challenge['color'].lower()} lock {challenge['taps']} times</color>" in instruction

        # One right tap, then a wrong lock: the count starts again.
        tap_lock(game, challenge["color"])
        assert game.state()["parentalGate"]["remaining"] == challenge["taps"] - 1
        tap_lock(game, wrong_color(challenge["color"]))
        assert game.state()["parentalGate"]["remaining"] == challenge["taps"]
        tap_lock(game, challenge["color"], challenge["taps"])
        game.step_until("the menu", lambda s: s["actualPopup"] == "ParentalControl", 1.5)
        assert game.drain("urls") == [], "nothing opens on the way through the gate"

        # Music off and on: the kit's music channel follows at once, and so does the knob.
        tap(game, f"{MENU}/Music")
        assert game.state()["musicPreference"] is False
        game.ok("step", seconds=0.4)
        knob, switch = game.screen(f"{MENU}/Music/Switch/Knob"), game.screen(f"{MENU}/Music/Switch")
        assert knob[0] < switch[0] - 10, (knob, switch)
        tap(game, f"{MENU}/Music")
        assert game.state()["musicPreference"] is True

        tap(game, f"{MENU}/Sound")
        assert game.state()["soundPreference"] is False
        tap(game, f"{MENU}/Sound")
        assert game.state()["soundPreference"] is True

        # The language steps at once, and the labels follow.
        tap(game, f"{MENU}/Language")
        assert game.state()["language"] == "Spanish"
        assert game.fields(f"{MENU}/Title", "UiText")["text"] == "Para los adultos"
        tap(game, f"{MENU}/Help")
        tap(game, f"{MENU}/Rate")
        urls = [u["url"] for u in game.drain("urls")]
        assert urls == ["https://www.example.com/support/?lang=es", "market://details?id=com.example.sunnystreet"], urls

        tap(game, f"{MENU}/CloseButton")
        game.step_until("the menu closed", lambda s: s["actualPopup"] is None, 1)
        game.ok("step", seconds=0.5)

        # Closing the gate with its button: no menu, no link.
        tap(game, "HUD/MenuButton/ParentsButton")
        gate_challenge(game)
        tap(game, f"{GATE}/CloseButton")
        game.step_until("the gate closed", lambda s: s["actualPopup"] is None, 1)
        game.ok("step", seconds=1)
        assert game.state()["actualPopup"] is None
        data_dir = game.data_dir
    names = [e["event"] for e in events(data_dir)]
    for expected in ["ParentalGateSuccess", "ParentalControl_MusicButton", "ParentalControl_SoundButton",
                     "ParentalControl_LanguageButton", "ParentalControl_ContactButton",
                     "ParentalControl_RateButton", "ParentalGateClosedByUser"]:
        assert expected in names, (expected, names)
    success = next(e for e in events(data_dir) if e["event"] == "ParentalGateSuccess")
    assert success["data"] == {"GateReason": "ParentalControl"}, success


def rate_prompt(binary):
    data = tempfile.mkdtemp(prefix="sunny-rate-")
    with open(os.path.join(data, "prefs.json"), "w") as f:
        json.dump({"ApplicationSessions": 2, "LastPopupShowed": 0}, f)
    with Game(binary, "--headless", "--seed", "5", "--platform", "android", data_dir=data) as game:
        game.step_until("the rate prompt", lambda s: s["actualPopup"] == "RateThisApp", 8)
        game.ok("step", seconds=0.5)
        # Three stars, then five within the second: one rating of five.
        tap(game, f"{RATE}/Stars/Star3")
        tap(game, f"{RATE}/Stars/Star5")
        game.ok("step", seconds=4.5)
        assert game.ok("prefs")["prefs"]["LastPopupShowed"] == 1
        assert game.ok("prefs")["prefs"].get("LastRateVersion"), "the rating remembers the version"
        assert game.fields(f"{RATE}/ActionButton", "CanvasGroup")["interactable"] is True
        tap(game, f"{RATE}/ActionButton")
        assert game.state()["actualPopup"] == "ParentalGate"
        assert game.drain("urls") == []
        pass_gate(game)
        game.step_until("both popups closed", lambda s: s["actualPopup"] is None, 1.5)
        game.ok("step", seconds=0.3)
        urls = [u["url"] for u in game.drain("urls")]
        assert urls == ["market://details?id=com.example.sunnystreet"], urls
        assert not game.inspect_path(RATE)["active"]
    ratings = [e for e in events(data) if e["event"] == "RateThisAppPopup_RateButton"]
    assert [e["data"] for e in ratings] == [{"Rating": 5}], ratings
    gates = [e["data"] for e in events(data) if e["event"] == "ParentalGateSuccess"]
    assert gates == [{"GateReason": "RateApp_5_Stars"}], gates


def main():
    binary = binary_from_argv()
    parents_menu(binary)
    rate_prompt(binary)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
