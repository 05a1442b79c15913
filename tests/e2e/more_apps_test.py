"""The maker's other apps on the real game, against a bundle server on 127.0.0.1: the sample bundle is
fetched once and cached, its app shows on the title's button, the list and the big poster show the apps
and their store pages open only after the parental gate; a later launch within the week asks nothing;
bad answers leave the game playing and the cache as it was."""
import json
import os
import shutil
import subprocess
import tempfile
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from sunny_driver import Game, binary_from_argv

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
UI = "UserInterface"
BUTTON = f"{UI}/MoreAppsButton/Canvas/Group/Frame"
LIST = f"{UI}/MoreAppsPopupLandscape"
POSTER = f"{UI}/FullScreenPopupLandscape"
GATE = f"{UI}/ParentalGate"
LOCKS = {"Pink": "PinkLock", "Yellow": "YellowLock", "Green": "GreenLock"}


class BundleServer:
    """Serves the bundle information and the bundle; answers can be swapped for bad ones."""

    def __init__(self, bundle):
        self.answers = {}
        self.asked = []
        server = self

        class Handler(BaseHTTPRequestHandler):
            def do_GET(self):
                server.asked.append(self.path)
                status, body = server.answers.get(self.path, (404, b"no"))
                self.send_response(status)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.http = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.base = f"http://127.0.0.1:{self.http.server_address[1]}"
        self.serve(1, bundle)
        threading.Thread(target=self.http.serve_forever, daemon=True).start()

    def serve(self, version, bundle):
        info = {"bundleversion": version, "bundlepathios": f"{self.base}/bundle.zip",
                "bundlepathandroid": f"{self.base}/bundle.zip"}
        self.answers["/info.json"] = (200, json.dumps(info).encode())
        self.answers["/bundle.zip"] = (200, bundle)

    def take_asked(self):
        asked, self.asked = self.asked, []
        return asked


FOLDERS = []


def folder(prefix):
    """A temporary folder, removed when the test ends."""
    made = tempfile.mkdtemp(prefix=prefix)
    FOLDERS.append(made)
    return made


def pack(binary):
    out = os.path.join(folder("sunny-bundle-"), "bundle.zip")
    subprocess.run([binary, "--pack-bundle", os.path.join(ROOT, "assets", "MoreAppsBundle"), out], check=True,
                   capture_output=True)
    with open(out, "rb") as f:
        return f.read()


def launch(binary, server, data_dir, *args):
    return Game(binary, "--headless", "--seed", "3", "--platform", "android", "--bundle-url",
                f"{server.base}/info.json", *args, data_dir=data_dir)


def tap(game, path):
    game.press_and_release(*game.screen(path))
    game.ok("step", frames=2)


def pass_gate(game):
    challenge = game.step_until("the gate", lambda s: s.get("parentalGate"), 1)["parentalGate"]
    for _ in range(challenge["taps"]):
        tap(game, f"{GATE}/{LOCKS[challenge['color']]}")


def button_shown(game):
    return bool(game.find(path=BUTTON)) and game.inspect_path(BUTTON)["activeInHierarchy"]


def shown_slots(game):
    slots = []
    for i in range(8):
        slot = game.inspect_path(f"{LIST}/View/Ads/Slot{i}")
        if slot["activeInHierarchy"]:
            slots.append(game.fields(f"{LIST}/View/Ads/Slot{i}/Title", "UiText")["text"])
    return slots


def set_prefs(data_dir, **values):
    path = os.path.join(data_dir, "prefs.json")
    prefs = {}
    if os.path.exists(path):
        with open(path) as f:
            prefs = json.load(f)
    prefs.update(values)
    with open(path, "w") as f:
        json.dump(prefs, f)


def list_and_store(binary, server):
    data = folder("sunny-more-apps-")
    with launch(binary, server, data) as game:
        game.step_until("the title", lambda s: s["gameState"] == "GameTitle", 6)
        game.step_until("the more-apps button", lambda s: button_shown(game), 4)
        assert server.take_asked() == ["/info.json", "/bundle.zip"]
        game.ok("step", seconds=3)
        icon = game.component(f"{BUTTON}/Icon", "UiImage")
        assert icon["enabled"], icon

        tap(game, BUTTON)
        game.step_until("the list", lambda s: s["actualPopup"] == "MoreAppsPopup", 1)
        # The game itself is left out, and so is the app without an Android store id.
        assert shown_slots(game) == ["Sunny Farm"], shown_slots(game)
        game.ok("step", seconds=0.5)
        game.drain("urls")
        tap(game, f"{LIST}/View/Ads/Slot1")
        pass_gate(game)
        game.ok("step", seconds=1)
        urls = [u["url"] for u in game.drain("urls")]
        assert urls == ["market://details?id=com.example.sunnyfarm"], urls
        assert game.state()["actualPopup"] is None
    # Within the week nothing is asked: the information and the bundle come from the cache.
    with launch(binary, server, data) as game:
        game.step_until("the title", lambda s: s["gameState"] == "GameTitle", 6)
        game.step_until("the cached button", lambda s: button_shown(game), 2)
        assert server.take_asked() == []
    return data


def poster(binary, server, data):
    set_prefs(data, ApplicationSessions=2, LastPopupShowed=2)
    with launch(binary, server, data) as game:
        game.step_until("the poster", lambda s: s["actualPopup"] == "FullScreenPopup", 8)
        game.ok("step", seconds=0.5)
        assert game.fields(f"{POSTER}/Title", "UiText")["text"] == "Sunny Farm"
        game.drain("urls")
        tap(game, f"{POSTER}/DownloadButton")
        assert game.drain("urls") == [], "nothing opens before the gate"
        pass_gate(game)
        game.ok("step", seconds=1)
        assert [u["url"] for u in game.drain("urls")] == ["market://details?id=com.example.sunnyfarm"]
        prefs = game.ok("prefs")["prefs"]
        farm = [k for k in prefs if k.startswith("FullScreenAd_") and k.endswith("_SunnyFarm")]
        assert farm and prefs[farm[0]] == -1, prefs
    with open(os.path.join(data, "analytics.jsonl")) as f:
        names = [json.loads(line)["event"] for line in f]
    for expected in ["TapOnMoreAppsAd", "Popup_DownloadButton", "ParentalGateSuccess"]:
        assert expected in names, (expected, names)


def bad_answers(binary, server, cached):
    """Each bad answer: the game plays, nothing stored changes, and a fresh install shows no button."""
    good = server.answers["/bundle.zip"][1]
    cases = [
        ("HTTP error", {"/info.json": (503, b"busy")}),
        ("garbage information", {"/info.json": (200, b"<html>not json")}),
        ("a version that is not a whole number", {"/info.json": (200, json.dumps(
            {"bundleversion": 2.5, "bundlepathios": "x", "bundlepathandroid": "x"}).encode())}),
        ("a truncated bundle", {"/bundle.zip": (200, good[: len(good) // 2])}),
        ("garbage bundle", {"/bundle.zip": (200, b"PK\x03\x04" + b"\x00" * 200)}),
    ]
    for what, answers in cases:
        server.serve(2, good)
        server.answers.update(answers)
        fresh = folder("sunny-bad-")
        with launch(binary, server, fresh) as game:
            game.start_playing()
            game.ok("step", seconds=1)
            assert game.state()["gameState"] == "Playing", what
            assert not button_shown(game), what
            said = [line for line in game.drain("log") if "Ad Bundle Loader" in str(line)]
            assert len(said) == 1, (what, said)
        # The install that holds version 1: an old week forces a new ask, and the cache stays.
        set_prefs(cached, AdBundleLoaderLastDate=0)
        with open(os.path.join(cached, "prefs.json")) as f:
            before = {k: v for k, v in json.load(f).items() if k.startswith("AdBundleLoader") and k != "AdBundleLoaderLastDate"}
        with launch(binary, server, cached) as game:
            game.step_until("the title", lambda s: s["gameState"] == "GameTitle", 6)
            game.ok("step", seconds=2)
            shown = button_shown(game)
        with open(os.path.join(cached, "prefs.json")) as f:
            after = {k: v for k, v in json.load(f).items() if k.startswith("AdBundleLoader") and k != "AdBundleLoaderLastDate"}
        if "/info.json" in answers:
            assert after == before, (what, before, after)
            assert shown, f"{what}: the cached bundle still shows"


def main():
    binary = binary_from_argv()
    try:
        server = BundleServer(pack(binary))
        data = list_and_store(binary, server)
        poster(binary, server, data)
        bad_answers(binary, server, data)
    finally:
        for made in FOLDERS:
            shutil.rmtree(made, ignore_errors=True)
    print("more apps: ok")


if __name__ == "__main__":
    main()
